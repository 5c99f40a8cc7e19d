// One running copy per data folder on Windows: the lock file and the named pipe between two
// processes, a lock left by a copy that was killed, a folder spelt in other letters or named in
// Arabic.

#include "single_instance.h"
#include "support/qt_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace rivanta::test {
namespace {

QString copyProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("win32_single_instance_copy.exe"));
}

// A copy of the program started on `folder`; ends it at the end of the test if it still runs.
class Copy {
public:
    explicit Copy(const QString &folder)
    {
        m_process.setProgram(copyProgram());
        m_process.setArguments({folder});
        m_process.start();
    }
    ~Copy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    Copy(const Copy &) = delete;
    Copy &operator=(const Copy &) = delete;

    // Waits for a line the copy writes, keeping this process's event loop turning.
    bool says(const QByteArray &line)
    {
        return waitUntil(
            [&] {
                m_output += m_process.readAllStandardOutput();
                return m_output.split('\n').contains(line) || m_output.split('\n').contains(line + '\r');
            },
            20000);
    }
    bool ends()
    {
        return waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 20000);
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

class SingleInstanceOnWindows : public ::testing::TestWithParam<const char *> {
protected:
    QString folder() const { return dir.filePath(QString::fromUtf8(GetParam())); }
    QTemporaryDir dir;
};

TEST_P(SingleInstanceOnWindows, ASecondCopyAsksTheFirstOverThePipeAndLeaves)
{
    Copy first(folder());
    ASSERT_TRUE(first.says("first"));
    Copy second(folder());
    EXPECT_TRUE(second.says("second"));
    ASSERT_TRUE(second.ends());
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);  // answered
    EXPECT_TRUE(first.says("raised"));
    ASSERT_TRUE(first.ends());
    EXPECT_EQ(first.process().exitCode(), 0);
}

TEST_P(SingleInstanceOnWindows, TheFirstCopyAnswersThisProcessToo)
{
    SingleInstance first(folder());
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    Copy second(folder());
    EXPECT_TRUE(second.says("second"));
    ASSERT_TRUE(second.ends());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return raised == 1; }));
}

TEST_P(SingleInstanceOnWindows, ALockLeftByAKilledCopyIsTakenOver)
{
    {
        Copy killed(folder());
        ASSERT_TRUE(killed.says("first"));
        killed.process().kill();  // TerminateProcess: no clean-up of its own
        ASSERT_TRUE(killed.ends());
    }
    SingleInstance next(folder());
    ASSERT_TRUE(QFile::exists(next.lockFilePath()));  // left behind
    EXPECT_EQ(next.claim(), SingleInstance::Role::First);
    // And it answers the start after it.
    int raised = 0;
    QObject::connect(&next, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    Copy after(folder());
    EXPECT_TRUE(after.says("second"));
    ASSERT_TRUE(after.ends());
    EXPECT_EQ(after.process().exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return raised == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Folders, SingleInstanceOnWindows, ::testing::Values("Rivanta", "بيانات الفندق/Rivanta"),
                         [](const auto &info) { return info.index == 0 ? "Latin" : "Arabic"; });

// File names are not case-sensitive there: a folder spelt in other letters is the same folder,
// with the same lock and the same pipe.
TEST(SingleInstanceOnWindowsCase, AFolderSpeltInOtherLettersReachesTheFirstCopy)
{
    QTemporaryDir dir;
    SingleInstance first(dir.filePath(QStringLiteral("Hotel/Rivanta")));
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    Copy second(dir.filePath(QStringLiteral("HOTEL/rivanta")));
    EXPECT_TRUE(second.says("second"));
    ASSERT_TRUE(second.ends());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return raised == 1; }));
}

}  // namespace
}  // namespace rivanta::test
