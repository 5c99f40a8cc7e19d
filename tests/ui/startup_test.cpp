/*
 * Starts the application in a window on a preferences file in a temporary folder, then compares
 * what the window shows with what the file holds afterwards. Most of the tests write the file
 * first, start the program through start() or through startApp with options of their own, and look
 * items up by name below the root object. Where the file must stay as it was, the view is
 * destroyed before the file is read again, so a write made while closing would be noticed too.
 * Messages meant for standard error are caught by redirecting the process's descriptor for as long
 * as the capture lasts.
 */
#include "store/hotel_data.h"
#include "support/qt_test_support.h"
#include "ui/pages/settings/data_files.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/shell/app_main.h"
#include "ui/shell/app_test_support.h"
#include "ui/shell/hotel_app.h"
#include "ui_waits.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rivanta::test {
namespace {

// What the program writes to standard error while this lives.
class StderrCapture {
public:
    StderrCapture() : m_file(std::tmpfile())
    {
        // Text still buffered for the real standard error has to leave before descriptor 2 changes
        // its target, or it would land in the capture.
        std::fflush(stderr);
        // Keeps a way back to the real standard error, because the dup2 below closes what
        // descriptor 2 referred to. Redirecting the descriptor also catches code that writes to it
        // directly, without going through stderr.
        m_saved = ::dup(2);
        ::dup2(::fileno(m_file), 2);
    }
    ~StderrCapture()
    {
        // Needed when a test leaves early on a failed ASSERT: text() may not have run, and
        // descriptor 2 would go on pointing at the temporary file for the rest of the process.
        restore();
        std::fclose(m_file);
    }
    // Ends the capture: whatever is printed after this call goes to the real standard error again.
    // A second call gives the same text.
    std::string text()
    {
        restore();
        std::string out;
        // Descriptor 2 was a duplicate of this file's own and shared its offset, so after the
        // writes the position is at the end and reading has to go back to the start.
        std::rewind(m_file);
        // An int, because EOF must stay distinct from every byte value.
        for (int c; (c = std::fgetc(m_file)) != EOF;)
            out += char(c);
        return out;
    }

private:
    void restore()
    {
        // Runs twice when text() was called, once there and once in the destructor; -1 marks the
        // descriptor as already given back, so it is not closed again.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    std::FILE *m_file;
    int m_saved = -1;
};

// Qt's QML modules as installed, but one: links to all the others in a folder of its own.
void linkModulesBut(const QString &from, const QString &to, const QString &left)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (left == name)
            continue;
        // With "QtQuick/Shapes" left out, the entry "QtQuick" becomes a real folder and the call
        // for it gets "Shapes", which is then skipped while its neighbours are linked. One link to
        // the whole of QtQuick would bring Shapes along. The added slash limits this to an entry
        // that is a full step of the path.
        if (left.startsWith(name + '/'))
            linkModulesBut(entry.filePath(), to + '/' + name, left.mid(name.size() + 1));
        else
            QFile::link(entry.filePath(), to + '/' + name);
    }
}

class StartupTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("preferences.json"); }

    void writePreferences(const QByteArray &bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A file that cannot be opened reads as empty, so a comparison with the bytes written earlier
    // fails if the file has gone, and a polling wait just tries again.
    QByteArray readPreferences() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Starts the application on the preferences file, as the host does.
    void start()
    {
        view = std::make_unique<QQuickView>();
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 800);
        // True is expected for unreadable data as well: showing the error page counts as having
        // started.
        ASSERT_TRUE(startApp(*view, {path()}));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Searches all descendants of the root and gives null when none has the name, which tests use
    // to show that something is absent. The view must have a root object by then.
    QQuickItem *find(const char *name) const { return view->rootObject()->findChild<QQuickItem *>(name); }

    // Declared before the view and so destroyed after it: a view left over by a failed ASSERT
    // still has its folder while it closes.
    QTemporaryDir dir;
    std::unique_ptr<QQuickView> view;
};

TEST_F(StartupTest, UnreadableDataShowsOnlyTheErrorAndIsNeverWritten)
{
    // The hotel data is JSON text inside a string of the outer JSON object, hence the escaped
    // quotes. A case can therefore break the inner text while the outer object still parses.
    const QByteArray cases[] = {
        // The data text is not JSON.
        R"({"rivanta_data_v2":"{not json","rivanta_theme":"dark"})",
        // The data lacks its rooms.
        R"({"rivanta_data_v2":"{\"reservations\":[]}"})",
        // The preferences file itself is corrupt.
        R"({"rivanta_data_v2":"{\"rooms\":[],)",
        // A key given twice, in the file or in the data: one of the two would go unseen.
        R"({"rivanta_data_v2":"{\"rooms\":[],\"reservations\":[]}","rivanta_data_v2":"{\"rooms\":[],\"reservations\":[]}"})",
        R"({"rivanta_data_v2":"{\"rooms\":[],\"reservations\":[{\"id\":1}],\"reservations\":[]}"})",
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        writePreferences(bytes);
        start();
        QQuickItem *message = find("load-error");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->property("text").toString(), QString::fromUtf8(kLoadErrorMessage));
        // The theme button belongs to the normal frame, so its absence shows that the error page
        // stands alone.
        EXPECT_EQ(find("theme-toggle"), nullptr);
        EXPECT_NE(view->title(), QString("Rivanta — نظام إدارة الفندق"));
        settlePopups(*view);
        view.reset();
        EXPECT_EQ(readPreferences(), bytes);
    }
}

// Building the application over data that loaded is still part of starting: a failure there shows
// the same page and writes nothing.
TEST_F(StartupTest, AFailureWhileBuildingTheApplicationShowsTheErrorPage)
{
    // Both lists are present, though empty, so the data loads and the only failure is the one
    // thrown by the builder below.
    const QByteArray stored = R"({"rivanta_data_v2":"{\"rooms\":[],\"reservations\":[]}","rivanta_theme":"dark"})";
    writePreferences(stored);
    view = std::make_unique<QQuickView>();
    view->resize(800, 600);
    StartOptions options{path(), [](HotelStore &) -> std::unique_ptr<HotelApp> {
                             throw std::runtime_error("no memory for the pages");
                         }};
    StderrCapture errors;
    ASSERT_TRUE(startApp(*view, options));
    EXPECT_NE(errors.text().find("no memory for the pages"), std::string::npos);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QQuickItem *message = find("load-error");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), QString::fromUtf8(kLoadErrorMessage));
    EXPECT_EQ(homeStateOf(*view), nullptr);
    settlePopups(*view);
    view.reset();
    EXPECT_EQ(readPreferences(), stored);
}

// A machine that lacks one of the QML modules the interface imports: the interface's own error
// page, the module named on standard error, and the data file as it was.
TEST_F(StartupTest, AMissingQmlModuleShowsTheInterfaceErrorAndLeavesTheData)
{
    // Once loaded, a module stays registered in the process whatever the import path says.
    if (::dlopen("libQt6QuickShapes.so.6", RTLD_LAZY | RTLD_NOLOAD))
        GTEST_SKIP() << "QtQuick.Shapes was loaded by an earlier test in this process";
    QTemporaryDir imports;
    linkModulesBut(QLibraryInfo::path(QLibraryInfo::QmlImportsPath), imports.path(), "QtQuick/Shapes");
    const QByteArray stored = R"({"rivanta_data_v2":"{\"rooms\":[],\"reservations\":[]}","rivanta_theme":"dark"})";
    writePreferences(stored);

    view = std::make_unique<QQuickView>();
    // Replaces the engine's whole list, default folders included, or the installed module would
    // still be found. It has to happen before startApp loads any QML.
    view->engine()->setImportPathList({imports.path()});
    StderrCapture errors;
    ASSERT_TRUE(startApp(*view, {path()}));
    const std::string printed = errors.text();
    EXPECT_NE(printed.find("QtQuick.Shapes"), std::string::npos) << printed;
    // A missing module must not be reported as a fault in the data.
    EXPECT_EQ(printed.find("saved data"), std::string::npos) << printed;
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QQuickItem *message = find("load-error");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), QString::fromUtf8(kInterfaceErrorMessage));
    EXPECT_EQ(homeStateOf(*view), nullptr);
    settlePopups(*view);
    view.reset();
    EXPECT_EQ(readPreferences(), stored);
}

// With no preferences file beforehand the program comes up in the light theme without an error,
// and since nothing was changed it must not create the file.
TEST_F(StartupTest, FirstStartShowsTheFrameAndWritesNothing)
{
    start();
    EXPECT_EQ(view->title(), QString("Rivanta — نظام إدارة الفندق"));
    EXPECT_EQ(find("load-error"), nullptr);
    ASSERT_NE(find("theme-toggle"), nullptr);
    EXPECT_EQ(view->rootObject()->property("theme").value<QObject *>()->property("dark"), false);
    finishWrites(*view);  // what the start queued has landed
    view.reset();
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(StartupTest, TheStoredThemeIsThereAtOnceAndTheSwitchWritesIt)
{
    writePreferences(R"({"rivanta_theme":"dark"})");
    start();
    QObject *theme = view->rootObject()->property("theme").value<QObject *>();
    EXPECT_EQ(theme->property("dark"), true);
    EXPECT_EQ(theme->property("pageBackground").value<QColor>(), QColor("#08090B"));

    QQuickItem *toggle = find("theme-toggle");
    ASSERT_NE(toggle, nullptr);
    // The click is given in window coordinates, so the button's centre is mapped out of its own.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, toggle->mapToScene(toggle->boundingRect().center()).toPoint());
    // Read from the root again, so the check holds whether the switch changed the same object or
    // put another in its place.
    theme = view->rootObject()->property("theme").value<QObject *>();
    EXPECT_EQ(theme->property("dark"), false);
    EXPECT_EQ(theme->property("pageBackground").value<QColor>(), QColor("#F5F6F8"));

    // The write lands some time after the click, so the file is polled.
    ASSERT_TRUE(waitUntil([&] { return readPreferences().contains(R"("rivanta_theme":"light")"); }));
    const auto stored = nlohmann::json::parse(readPreferences().toStdString());
    EXPECT_FALSE(stored.contains("rivanta_data_v2"));
    struct stat info {};
    ASSERT_EQ(::stat(path().toLocal8Bit().constData(), &info), 0);
    // The mask drops the file-type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Save As answered with one path, for the settings page's files.
class SavePathDialogs : public DataFileDialogs {
public:
    explicit SavePathDialogs(QString path) : m_path(std::move(path)) {}
    std::optional<QString> chooseSaveFile(const QString &, const QString &, const QString &) override { return m_path; }
    std::optional<QString> chooseOpenFile(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &) override { return std::nullopt; }

private:
    QString m_path;
};

// The window closed while a backup or an export is still being written on its worker, or just
// after one: the program ends without touching what it has destroyed, and a file is either whole
// or not there.
TEST_F(StartupTest, ClosingWhileOrAfterAFileIsWrittenEndsCleanly)
{
    // With 6000 stays the worker has enough to do that closing at once can fall in the middle of
    // its work.
    Json stays = Json::array();
    for (int i = 1; i <= 6000; ++i)
        stays.push_back(stayJson(i, "101", "2025-03-01T12:00:00.000", "2025-03-03T12:00:00.000", Json::array({1, 2})));
    const std::string data = hotelText(Json::array({floorJson(1, 1)}), Json::array({roomJson(101, "101", 1)}), stays);
    writePreferences(QByteArray::fromStdString(Json{{"rivanta_data_v2", data}}.dump()));

    const struct {
        const char *name;
        QFuture<void> (SettingsPage::*run)();
        bool waitForTheFile;
    } cases[] = {
        {"backup, closed at once", &SettingsPage::backup, false},
        {"export, closed at once", &SettingsPage::exportReservations, false},
        {"backup, closed after", &SettingsPage::backup, true},
        {"export, closed after", &SettingsPage::exportReservations, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag prints as 0 or 1, so the passes use out-0.json, out-0.csv, out-1.json and
        // out-1.csv.
        const QString out = dir.filePath(QStringLiteral("out-%1.%2")
                                             .arg(c.waitForTheFile)
                                             .arg(c.run == &SettingsPage::backup ? "json" : "csv"));
        QFile::remove(out);
        start();
        // Lent to the page by pointer; it lives to the end of the pass, after the view has gone.
        SavePathDialogs dialogs(out);
        SettingsPage *settings = hotelAppOf(*view)->settings();
        settings->setFileDialogs(&dialogs);
        const QFuture<void> written = (settings->*c.run)();
        if (c.waitForTheFile) {
            ASSERT_TRUE(waitFor(written));
        }
        finishWrites(*view);
        view.reset();
        // The worker can outlast the view. Once it is done, the events it posted are delivered
        // below, which is when a call into a destroyed object would show itself.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(20000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QFile file(out);
        // When closed at once, a missing file is a valid result; one that exists must be complete.
        if (c.waitForTheFile || file.exists()) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            // All 6000 stays must be in the backup; the export has 6001 line ends, one more than
            // the stays.
            if (c.run == &SettingsPage::backup)
                EXPECT_EQ(nlohmann::json::parse(text.toStdString())["reservations"].size(), 6000u);
            else
                EXPECT_EQ(text.count("\r\n"), 6001);
        }
    }
}

}  // namespace
}  // namespace rivanta::test
