// The backup card of the settings page, in the running window.

#include "store/json.h"
#include "ui/shell/hotel_app.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTimer>

namespace rivanta::test {
namespace {

class SettingsViewTest : public UiFixture {};

TEST_F(SettingsViewTest, TheBackupCardShowsTheFolderTheLastCopyAndTheDailySwitch)
{
    ASSERT_NO_FATAL_FAILURE(start(1280, 1700));
    home->navigate(3);
    settlePopups(*view);
    const QString folder = dir.filePath("Rivanta backups");
    EXPECT_EQ(textOf("backup-folder"), QChar(0x2066) + folder + QChar(0x2069));
    EXPECT_EQ(textOf("backup-last-copy"), "لم تُحفظ نسخة بعد");
    ASSERT_NE(find("backup-failure"), nullptr);
    EXPECT_FALSE(find("backup-failure")->isVisible());
    ASSERT_NE(find("backup-daily"), nullptr);
    EXPECT_TRUE(find("backup-daily")->property("checked").toBool());

    // The day's first change leaves its copy, and the card says when.
    ASSERT_TRUE(waitFor(store->updateHotelInfo("فندق الجسر", "", "", "", "")));
    ASSERT_TRUE(waitUntil([&] { return textOf("backup-last-copy").startsWith("آخر نسخة: "); }));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QFile copy(QDir(folder).filePath("Rivanta-backup-" + today + ".json"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll().toStdString(), store->documentText());
    EXPECT_TRUE(textOf("backup-last-copy").contains(QDate::currentDate().toString("dd/MM/yyyy")));

    // The box shows the setting, which is written beside the data.
    SettingsPage *settings = hotelAppOf(*view)->settings();
    click("backup-daily");
    EXPECT_FALSE(settings->dailyBackup());
    EXPECT_FALSE(find("backup-daily")->property("checked").toBool());
    ASSERT_TRUE(waitFor(store->_enqueueWrite([] { return QtFuture::makeReadyFuture(true); })));
    QFile preferences(dir.filePath("preferences.json"));
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    const Json stored = Json::parse(preferences.readAll().toStdString());
    EXPECT_EQ(Json::parse(stored["rivanta_backup"].get<std::string>())["daily"], false);
    click("backup-daily");
    EXPECT_TRUE(settings->dailyBackup());
    EXPECT_TRUE(find("backup-daily")->property("checked").toBool());
}

// The window's back keys are shortcuts of the whole application; pressed in a file dialog they
// close the dialog and leave the page where it was (going back would destroy the button that
// waits for the dialog).
TEST_F(SettingsViewTest, BackKeysInTheFolderChooserOnlyCloseIt)
{
    ASSERT_NO_FATAL_FAILURE(start(1280, 1700));
    home->navigate(3);
    settlePopups(*view);
    const QString shown = textOf("backup-folder");
    int answered = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            ++answered;
            QTest::keyClick(dialog, Qt::Key_Left, Qt::AltModifier);
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    answer.start(50);
    click("backup-change-folder");
    answer.stop();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(home->page(), 3);
    EXPECT_EQ(textOf("backup-folder"), shown);
}

}  // namespace
}  // namespace rivanta::test
