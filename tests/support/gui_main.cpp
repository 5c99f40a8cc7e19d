#include <QApplication>

#include <gtest/gtest.h>

// Interface tests drive the real QML offscreen; the application object must be the real kind.
int main(int argc, char **argv)
{
    // Offscreen and drawn in software unless told otherwise, so no display or GPU is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rivanta"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
