#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QQuickView;

namespace rivanta {

inline constexpr const char *kLoadErrorMessage = "تعذر قراءة البيانات المحفوظة. لم يتم تغيير بياناتك.";
// The interface itself could not be built (a QML module missing, a QML error): not the data's fault.
inline constexpr const char *kInterfaceErrorMessage = "تعذر تشغيل الواجهة: أحد مكونات البرنامج غير مثبت.";

class HotelApp;
class HotelStore;

struct StartOptions {
    // The preferences file; empty means the user's own (<AppDataLocation>/preferences.json).
    // Automatic copies go, until the hotel chooses a folder, to "Rivanta backups" in the user's
    // Documents, or beside a file given here: a test's or a tool's run never writes there.
    QString preferencesPath;
    // Builds the application over the loaded store; empty means the real one. Tests make it fail.
    std::function<std::unique_ptr<HotelApp>(HotelStore &)> makeApp = {};
};

// The library's entry point: opens the preferences, creates and loads the store and shows the
// frame in `view`, or a bare error page when the saved data cannot be read or the interface cannot
// be built (what failed goes to standard error). The arguments are the host's command line, which
// the application does not use. Returns false when the engine could not build either page.
// With the logging rule "rivanta.start.info=true" it reports on standard error which page it
// showed once the first frame is drawn.
bool appMain(QQuickView &view, const QStringList &arguments);
// The folder whose preferences file appMain opens (the user's own); the host keeps one running
// copy per folder.
QString dataFolder();
bool startApp(QQuickView &view, const StartOptions &options);

// The host's window between runs, kept in the preferences file under a key of its own, never in
// the hotel's data. Read and written only while the application runs in `view` (not on an error
// page); the write waits in the store's queue, so it lands in call order with the data's.
inline constexpr const char *kWindowKey = "rivanta_window";
std::optional<std::string> storedWindowState(const QQuickView &view);
void storeWindowState(const QQuickView &view, const std::string &state);
// Returns once every write queued so far has finished, running events meanwhile; the host calls
// it after its event loop ends, so a change made just before the close is not lost.
void finishWrites(const QQuickView &view);
// A backup copy was still hanging on its device when the application closed; the process should
// end without waiting for it.
bool workLeftUnfinished();

// The application object, or null before the frame was built.
HotelApp *hotelAppOf(const QQuickView &view);

// Fonts and Qt's own Arabic texts; safe to call more than once.
void registerAppResources();

}  // namespace rivanta
