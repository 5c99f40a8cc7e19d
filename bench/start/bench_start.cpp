// Starts the real program on an empty data folder and on ten years of stays (35 000, a 55-62 MB
// file), alternately, and prints for each the time from the process's start to its first drawn
// frame and its peak resident memory, then the ratios. The program reports its first frame on
// standard error (the "rivanta.start" logging category); it is ended once that line came.
//
//   bench_start [--rounds N] [--program PATH] [--keep-running MS] [--write-data FILE]
//
// --write-data writes the 35 000-stay preferences file to FILE and starts nothing, for profiling
// the program by hand on the same data.
//
// Offscreen with the software renderer unless QT_QPA_PLATFORM / QT_QUICK_BACKEND say otherwise.

#include "hotel_generator.h"

#include "store/json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Start {
    double firstFrameMs = -1;
    long peakKiB = 0;
};

// One start of `program` with its data under `home`; it runs on for `keepMs` after the first
// frame (what it does once shown, such as building the other pages, counts in the peak).
Start startOnce(const std::string &program, const QString &home, int keepMs)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
            entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("QT_LOGGING_RULES=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + home.toStdString());
    env.push_back("XDG_DATA_HOME=" + (home + "/data").toStdString());
    env.push_back("XDG_CONFIG_HOME=" + (home + "/config").toStdString());
    env.push_back("QT_LOGGING_RULES=rivanta.start.info=true");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        env.emplace_back("QT_QUICK_BACKEND=software");
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string programArg = program;
    char *argv[] = {programArg.data(), nullptr};

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        std::fprintf(stderr, "bench_start: cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        return {};
    }

    Start result;
    std::string seen;
    char buffer[4096];
    for (;;) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (::poll(&fd, 1, 60000) <= 0)
            break;
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        seen.append(buffer, std::size_t(got));
        if (seen.find("shown: ") != std::string::npos) {
            result.firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            break;
        }
    }
    if (result.firstFrameMs < 0)
        std::fprintf(stderr, "bench_start: no first frame reported; the program said:\n%s\n", seen.c_str());
    ::usleep(useconds_t(keepMs) * 1000);
    // The program's own high-water mark: the child's rusage would also count this process's
    // memory, which the child shared until it became the program.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                result.peakKiB = line.mid(6).trimmed().split(' ').first().toLong();
    }
    ::kill(pid, SIGTERM);
    // Whatever else it prints is not read; the pipe closes with it.
    ::close(pipeFds[0]);
    ::waitpid(pid, nullptr, 0);
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    int rounds = 3, keepMs = 1500;
    QString writeData;
    std::string program = (QCoreApplication::applicationDirPath() + "/rivanta").toStdString();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--program")
            program = argv[i + 1];
        else if (option == "--keep-running")
            keepMs = std::max(0, std::atoi(argv[i + 1]));
        else if (option == "--write-data")
            writeData = QString::fromLocal8Bit(argv[i + 1]);
    }

    QTemporaryDir empty, full;
    QDir(full.path()).mkpath("data/Rivanta");
    {
        QFile file(writeData.isEmpty() ? full.filePath("data/Rivanta/preferences.json") : writeData);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        const rivanta::Json prefs{{"rivanta_data_v2", rivanta::bench::generateHotel(35000)}};
        file.write(QByteArray::fromStdString(prefs.dump()));
        std::printf("data file: %.1f MB\n", double(file.size()) / 1e6);
        if (!writeData.isEmpty())
            return 0;
    }
    const QByteArray original = [&] {
        QFile file(full.filePath("data/Rivanta/preferences.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    std::vector<double> emptyMs, fullMs, emptyMB, fullMB;
    for (int round = 0; round < rounds; ++round) {
        // The empty start writes nothing; the full one is given its file back as it was.
        QDir(empty.path()).removeRecursively();
        QDir().mkpath(empty.path());
        const Start a = startOnce(program, empty.path(), keepMs);
        QFile file(full.filePath("data/Rivanta/preferences.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(original);
        file.close();
        const Start b = startOnce(program, full.path(), keepMs);
        if (a.firstFrameMs < 0 || b.firstFrameMs < 0)
            return 1;
        std::printf("round %d: empty %.0f ms, %.0f MB peak; 35 000 stays %.0f ms, %.0f MB peak\n", round + 1,
                    a.firstFrameMs, a.peakKiB / 1024.0, b.firstFrameMs, b.peakKiB / 1024.0);
        emptyMs.push_back(a.firstFrameMs);
        fullMs.push_back(b.firstFrameMs);
        emptyMB.push_back(a.peakKiB / 1024.0);
        fullMB.push_back(b.peakKiB / 1024.0);
    }
    const double dataMB = double(original.size()) / (1024.0 * 1024.0);
    std::printf("median: first frame empty %.0f ms, 35 000 stays %.0f ms, ratio %.2f\n", median(emptyMs),
                median(fullMs), median(fullMs) / median(emptyMs));
    std::printf("median: peak memory empty %.0f MB, 35 000 stays %.0f MB, difference %.0f MB = %.2f x the data file\n",
                median(emptyMB), median(fullMB), median(fullMB) - median(emptyMB),
                (median(fullMB) - median(emptyMB)) / dataMB);
    return 0;
}
