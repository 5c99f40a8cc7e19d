#pragma once

#include <QString>
#include <QStringList>

class QQuickView;

namespace rivanta {

inline constexpr const char *kLoadErrorMessage = "تعذر قراءة البيانات المحفوظة. لم يتم تغيير بياناتك.";

struct StartOptions {
    // The preferences file; empty means the user's own (<AppDataLocation>/preferences.json).
    QString preferencesPath;
};

// The library's entry point: opens the preferences, creates and loads the store and shows the
// frame in `view`, or the bare error page when the saved data cannot be read. The arguments are
// the host's command line, which the application does not use. Returns false when the engine
// could not build either page.
bool appMain(QQuickView &view, const QStringList &arguments);
// The folder whose preferences file appMain opens (the user's own); the host keeps one running
// copy per folder.
QString dataFolder();
bool startApp(QQuickView &view, const StartOptions &options);

class HotelHomeState;
class HotelStore;
class RoomsPage;
class HotelApp;
// The running application's home-screen state and store in `view`, or null (error page shown).
HotelHomeState *homeStateOf(const QQuickView &view);
HotelStore *storeOf(const QQuickView &view);
RoomsPage *roomsPageOf(const QQuickView &view);
// The application object, or null before the frame was built.
HotelApp *hotelAppOf(const QQuickView &view);

// Fonts and Qt's own Arabic texts; safe to call more than once.
void registerAppResources();

}  // namespace rivanta
