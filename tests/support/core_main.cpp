#include <QCoreApplication>

#include <gtest/gtest.h>

// Store tests need an event loop for write completions, but no display.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
