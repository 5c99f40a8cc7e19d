#include <QCoreApplication>

#include <gtest/gtest.h>

#include "support/qt_test_support.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstdio>
#endif

// Store tests need an event loop for write completions, but no display.
int main(int argc, char **argv)
{
    rivanta::test::takeTestZoneFromEnvironment();
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
#ifdef Q_OS_WIN
    // GoogleTest watches the threads that used its assertions from a thread of its own, which the
    // exit ends while it holds its lock; its static destructors then wait for that lock for ever
    // (seen under Wine). Nothing is left to do but to report the result.
    std::fflush(nullptr);
    ::TerminateProcess(::GetCurrentProcess(), UINT(result));
#endif
    return result;
}
