// The backup card of the settings page, in the running window.

#include "store/json.h"
#include "ui/shell/hotel_app.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QComboBox>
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

// The receipt note is three lines high however long it gets; beyond them it scrolls, keeping the
// line being typed in view.
TEST_F(SettingsViewTest, TheNoteFieldStaysThreeLinesHighAndScrolls)
{
    ASSERT_NO_FATAL_FAILURE(start(1280, 1700));
    home->navigate(3);
    QQuickItem *note = find("settings-note");
    QQuickItem *scroller = find("settings-note-frame");
    ASSERT_NE(note, nullptr);
    ASSERT_NE(scroller, nullptr);
    ASSERT_TRUE(waitUntil([&] { return scroller->height() > 0; }));
    const qreal threeLines = scroller->height();
    click("settings-note");
    for (int line = 1; line <= 8; ++line) {
        for (const char c : QByteArray("line ") + QByteArray::number(line))
            QTest::keyClick(view.get(), c);
        if (line < 8)
            QTest::keyClick(view.get(), Qt::Key_Return);
    }
    ASSERT_TRUE(waitUntil([&] { return note->property("lineCount").toInt() == 8; }));
    EXPECT_EQ(scroller->height(), threeLines);
    // The last line, where the cursor is, lies inside the visible part.
    const QRectF cursor = note->property("cursorRectangle").toRectF();
    const QPointF inScroller = note->mapToItem(scroller, cursor.bottomLeft());
    EXPECT_GT(inScroller.y(), 0);
    EXPECT_LE(inScroller.y(), scroller->height());
    EXPECT_TRUE(home->hotelForm().value(4).endsWith("line 8"));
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

// The same with a pop-up of the dialog open: Escape in the file-type list closes the list, the next
// one the dialog, and the page stays.
TEST_F(SettingsViewTest, EscapeInAFileDialogsDropDownOnlyClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(start(1280, 1700));
    home->navigate(2);
    home->navigate(3);
    settle(*view);
    int listsClosed = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (QWidget *list = QApplication::activePopupWidget()) {
            QTest::keyClick(list, Qt::Key_Escape);
            listsClosed += QApplication::activePopupWidget() == nullptr;
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (auto *types = dialog->findChild<QComboBox *>("fileTypeCombo")) {
            types->showPopup();
        }
    });
    answer.start(50);
    click("export-reservations");
    answer.stop();
    EXPECT_EQ(listsClosed, 1);
    EXPECT_EQ(home->page(), 3);
}

}  // namespace
}  // namespace rivanta::test
