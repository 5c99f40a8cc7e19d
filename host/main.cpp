// The rivanta program: the application object and its window, handed to the library's entry point.

#include "app_icon.h"
#include "save_pdf.h"
#include "single_instance.h"
#include "ui/shell/app_main.h"
#include "window_state.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QThreadPool>
#include <QQuickView>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include "win32_console.h"
#include "win32_title_bar.h"

#include <QAbstractNativeEventFilter>

namespace {

// Puts the dark title bar back after anything that may have repainted the caption, once Qt has
// handled that message itself (Qt may set the frame's dark mode after the system theme).
class TitleBarKeeper : public QAbstractNativeEventFilter {
public:
    explicit TitleBarKeeper(QWindow &window) : m_window(window) {}
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "windows_generic_MSG" && rivanta::win32::resetsTitleBar(message))
            QMetaObject::invokeMethod(
                &m_window, [this] { rivanta::win32::applyDarkTitleBar(reinterpret_cast<void *>(m_window.winId())); },
                Qt::QueuedConnection);
        return false;
    }

private:
    QWindow &m_window;
};

}  // namespace
#endif

namespace {

// Lets the program end when its window has closed, whatever a worker is still doing: a backup,
// restore or export hung on a slow or dead device would otherwise keep the process, and the data
// folder's lock, alive for good. By then the data's own writes have finished with the window, and a
// worker's file is renamed into place only once complete, so leaving it unfinished loses nothing.
struct WorkersAtExit {
    int exitCode = 0;
    ~WorkersAtExit()
    {
        if (QThreadPool::globalInstance()->waitForDone(3000) && !rivanta::workLeftUnfinished())
            return;
        std::fprintf(stderr, "rivanta: leaving a file operation unfinished\n");
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
};

}  // namespace

int main(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // Before anything prints, so that Qt's own messages reach the console too.
    rivanta::win32::attachConsole();
#endif
    // Widgets, not only GUI: the Save As and print dialogs are widgets.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rivanta"));
    QApplication::setOrganizationName(QString());
    QGuiApplication::setDesktopFileName(QLatin1String(rivanta::kDesktopId));
    QGuiApplication::setWindowIcon(rivanta::applicationIcon());

    // Settled before the data is opened: a second copy must neither read nor write it.
    rivanta::SingleInstance instance(rivanta::dataFolder());
    const rivanta::SingleInstance::Role role = instance.claim();
    if (role == rivanta::SingleInstance::Role::Second) {
        if (instance.askFirstToRaise()) {
            std::fprintf(stderr, "rivanta: already running on this data; its window was brought to the front\n");
            return 0;
        }
        // Hung, or still ending (a copy to a dead drive): without a word the user would see nothing happen.
        std::fprintf(stderr, "rivanta: already running on this data, but it did not answer\n");
        rivanta::registerAppResources();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Rivanta"),
                        QStringLiteral("البرنامج يعمل على هذه البيانات لكنه لا يستجيب. انتظر قليلاً ثم أعد التشغيل، "
                                       "أو أغلق النسخة العالقة من مدير المهام."),
                        QMessageBox::Ok);
        box.setInformativeText(QDir::toNativeSeparators(rivanta::dataFolder()));
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
        return 1;
    }
    if (role == rivanta::SingleInstance::Role::Blocked) {
        std::fprintf(stderr, "rivanta: %s\n", qPrintable(instance.blockedDetail()));
        rivanta::registerAppResources();  // Qt's own button texts in Arabic
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Rivanta"), instance.blockedReason(), QMessageBox::Ok);
        box.setInformativeText(QDir::toNativeSeparators(instance.lockFilePath()));
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
        return 1;
    }
    if (role == rivanta::SingleInstance::Role::Unguarded)
        std::fprintf(stderr, "rivanta: cannot lock %s; not guarding against a second copy\n",
                     qPrintable(instance.lockFilePath()));

    WorkersAtExit workers;  // after the window in destruction order, before the application
    QQuickView window;
    if (!window.engine()) {
        std::fprintf(stderr, "rivanta: the user-interface engine could not be created\n");
        return 1;
    }
    window.setTitle(QStringLiteral("Rivanta"));
    window.setPosition(10, 10);
    window.resize(1280, 720);  // the size it returns to when restored, until the user picks another
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QObject::connect(&window, &QQuickWindow::sceneGraphError,
                     [](QQuickWindow::SceneGraphError, const QString &message) {
                         std::fprintf(stderr, "rivanta: the window cannot be drawn: %s\n", qPrintable(message));
                         QCoreApplication::exit(1);
                     });
    rivanta::WindowKeeper keeper(window);
    QObject::connect(&instance, &rivanta::SingleInstance::raiseRequested, &keeper, &rivanta::WindowKeeper::bringToFront);

#ifdef Q_OS_WIN
    rivanta::win32::applyDarkTitleBar(reinterpret_cast<void *>(window.winId()));
    TitleBarKeeper titleBarKeeper(window);
    application.installNativeEventFilter(&titleBarKeeper);
#endif

    // Lives as long as the program: the channel stays registered to the end.
    rivanta::QtFileChooser fileChooser(&window);
    rivanta::registerSavePdfChannel(fileChooser);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (!rivanta::appMain(window, arguments))
        return 1;

    // Remembered at the close, whichever way it comes (the close button, Ctrl+Q).
    QObject::connect(&keeper, &rivanta::WindowKeeper::closing, &keeper,
                     [&window, &keeper] { rivanta::storeWindowState(window, keeper.placement().toText()); });
    // The content is built by now, so the first frame shown is already the application: where and
    // as the window was left, maximised at the first start.
    keeper.show(rivanta::storedWindowState(window));
    workers.exitCode = QApplication::exec();
    rivanta::finishWrites(window);
    return workers.exitCode;
}
