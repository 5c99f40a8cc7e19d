// The rivanta program: the application object and its window, handed to the library's entry point.

#include "save_pdf.h"
#include "ui/app_main.h"

#include <QApplication>
#include <QQuickView>

#include <cstdio>

int main(int argc, char **argv)
{
    // Widgets, not only GUI: the Save As and print dialogs are widgets.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rivanta"));
    QApplication::setOrganizationName(QString());

    QQuickView window;
    if (!window.engine()) {
        std::fprintf(stderr, "rivanta: the user-interface engine could not be created\n");
        return 1;
    }
    window.setTitle(QStringLiteral("Rivanta"));
    window.setPosition(10, 10);
    window.resize(1280, 720);  // the size it returns to when restored
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QObject::connect(&window, &QQuickWindow::sceneGraphError, [](QQuickWindow::SceneGraphError, const QString &message) {
        std::fprintf(stderr, "rivanta: the window cannot be drawn: %s\n", qPrintable(message));
        QCoreApplication::exit(1);
    });

    // Lives as long as the program: the channel stays registered to the end.
    rivanta::QtFileChooser fileChooser(&window);
    rivanta::registerSavePdfChannel(fileChooser);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (!rivanta::appMain(window, arguments))
        return 1;

    // The content is built by now, so the first frame shown is already the application.
    window.showMaximized();
    return QApplication::exec();
}
