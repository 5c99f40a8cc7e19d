#include "desktop_opener.h"

#include "common/futures.h"

#include <QDesktopServices>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace rivanta {

namespace {

// xdg-open waits for the program it starts on some desktops; one that has run this long found a
// program for the link.
constexpr int kStillOpeningMs = 15000;

}  // namespace

QFuture<bool> openOnDesktop(const QUrl &link)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Qt only says whether xdg-open started, not whether it found a program, so run it here.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        auto tell = [promise](bool opened) {
            if (promise->future().isFinished())
                return;
            promise->addResult(opened);
            promise->finish();
        };
        // Never deleted while running: deleting a QProcess kills the program it started, and a
        // browser xdg-open waits for must outlive us.
        auto *process = new QProcess;
        process->setProgram(opener);
        process->setArguments({link.isLocalFile() ? link.toLocalFile() : link.toString(QUrl::FullyEncoded)});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process, [process, tell](int code, QProcess::ExitStatus status) {
            tell(status == QProcess::NormalExit && code == 0);
            process->deleteLater();
        });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;  // a crash is told by finished
            tell(false);
            process->deleteLater();
        });
        QTimer::singleShot(kStillOpeningMs, process, [tell] { tell(true); });
        process->start();
        return promise->future();
    }
#endif
    return readyFuture(QDesktopServices::openUrl(link));
}

}  // namespace rivanta
