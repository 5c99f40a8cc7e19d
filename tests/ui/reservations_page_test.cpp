// The reservations page and the document preview in the real window, offscreen.

#include "common/futures.h"
#include "documents/hotel_documents.h"
#include "documents/method_channel.h"
#include "store/hotel_data.h"
#include "ui/shared/document_output.h"
#include "ui/shared/document_preview.h"
#include "ui/shared/delete_menu.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/shell/hotel_app.h"
#include "ui/pages/reservations/reservations_page.h"
#include "ui_fixture.h"

#include <QAccessible>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace rivanta::test {
namespace {

class ReservationsPageTest : public UiFixture {
protected:
    void TearDown() override { MethodChannel::setHandler(HotelDocumentService::documentsChannel, {}); }

    void seed(int stays, const char *hotelName = "فندق النخيل")
    {
        Json rooms = Json::array({roomJson(101, "101", 1, 60000, "available", "", 2),
                                  roomJson(102, "102", 1, 50000, "available", "", 3)});
        Json list = Json::array();
        for (int i = 1; i <= stays; ++i) {
            Json r = stayJson(i, "101", "2025-03-01T10:00:00.000", i == stays ? nullptr : "2025-03-02T10:00:00.000");
            r["guest"] = i % 2 ? "Sara Ahmed" : "علي حسن";
            list.push_back(std::move(r));
        }
        if (stays > 0)
            rooms[0]["status"] = "occupied";
        writeHotel(std::move(rooms), std::move(list), hotelName);
    }

    // The preferences file of a one-floor hotel with these rooms and stays, light theme.
    void writeHotel(Json rooms, Json stays, const char *hotelName = "فندق النخيل")
    {
        QFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            Json{{"rivanta_data_v2",
                  hotelText(Json::array({floorJson(1, 1)}), std::move(rooms), std::move(stays), hotelName)},
                 {"rivanta_theme", "light"}}
                .dump()));
    }

    HotelApp &app() const { return *hotelAppOf(*view); }
    // Rows built, top to bottom.
    QStringList rowsShown() const
    {
        QStringList names =
            namesUnder(view->contentItem(), "booking-row-").filter(QRegularExpression("^booking-row-\\d+$"));
        std::sort(names.begin(), names.end(), [this](const QString &a, const QString &b) {
            return find(a)->mapToScene({0, 0}).y() < find(b)->mapToScene({0, 0}).y();
        });
        return names;
    }

    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(view.get(), c.toLatin1());
        settlePopups(*view);
    }
};

TEST_F(ReservationsPageTest, OnlyTheRowsOnScreenExistAtTenYearsOfStays)
{
    seed(35000);
    start(1280, 800);
    home->navigate(1);
    settlePopups(*view);
    EXPECT_EQ(app().reservations()->rows()->count(), 35000);
    const QStringList shown = rowsShown();
    EXPECT_GT(shown.size(), 5);
    EXPECT_LT(shown.size(), 100);
    EXPECT_EQ(shown.first(), "booking-row-35000");  // newest first
}

// The table is built while the dashboard shows, then kept: leaving and coming back builds no row
// again, a booking made meanwhile is on top, and a stay deleted meanwhile is gone from it; while
// hidden it is left as it was.
TEST_F(ReservationsPageTest, TheKeptTableShowsWhatChangedWhileAwayAndBuildsNothingAgain)
{
    seed(3);
    start(1280, 800);
    waitUntil([&] { return find("reservations-page") != nullptr; });
    const QPointer<QQuickItem> table = find("reservations-page");
    ASSERT_NE(table, nullptr);  // before the first visit
    EXPECT_FALSE(table->isVisible());

    home->navigate(1);
    settlePopups(*view);
    EXPECT_EQ(find("reservations-page"), table);
    EXPECT_EQ(rowsShown(), (QStringList{"booking-row-3", "booking-row-2", "booking-row-1"}));
    const QPointer<QQuickItem> kept = find("booking-row-2");
    const QVariant newestBefore = app().reservations()->rows()->value(0, "guest");

    home->navigate(2);
    ASSERT_TRUE(waitFor(store->book(QStringLiteral("Omar"), QStringLiteral("9"), QStringLiteral("0771"),
                                    QStringLiteral("102"))));
    ASSERT_TRUE(waitFor(store->deleteGuest(store->reservations()[0])));
    // Hidden, the table does no work for them.
    EXPECT_EQ(app().reservations()->rows()->value(0, "guest"), newestBefore);
    home->navigate(1);
    settlePopups(*view);
    EXPECT_EQ(find("reservations-page"), table);
    EXPECT_EQ(app().reservations()->rows()->value(0, "guest"), "Omar");
    const QStringList shown = rowsShown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.mid(1), (QStringList{"booking-row-3", "booking-row-2"}));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(find("booking-row-2"), kept);
}

TEST_F(ReservationsPageTest, TypingSearchesAndTheTableScrollsSidewaysWhenNarrow)
{
    seed(4);
    start(1280, 800);
    home->navigate(1);
    settlePopups(*view);
    EXPECT_FALSE(find("table-scrollbar")->isVisible());
    click("search");
    type("SARA");
    EXPECT_EQ(view->activeFocusItem() ? view->activeFocusItem()->objectName() : QString(), "search");
    EXPECT_TRUE(home->bookingSearched());
    EXPECT_EQ(home->bookingQuery(), "sara");
    EXPECT_EQ(rowsShown(), (QStringList{"booking-row-1", "booking-row-3"}));

    // Erased: every stay, oldest first, with the identity column.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Backspace);
    EXPECT_EQ(rowsShown().first(), "booking-row-1");
    EXPECT_TRUE(app().reservations()->identity());

    resize(700);
    QQuickItem *bar = find("table-scrollbar");
    ASSERT_TRUE(bar->isVisible());
    // Right to left: the table starts at its right edge, the scroll bar at its end.
    EXPECT_NEAR(bar->property("position").toDouble() + bar->property("size").toDouble(), 1.0, 0.01);
    // A short table keeps its scroll bar just under its last row, not at the window's bottom.
    QQuickItem *last = find(rowsShown().last());
    EXPECT_NEAR(bar->mapToScene({0, 0}).y(), last->mapToScene({0, last->height()}).y() + 4, 2);
    EXPECT_LT(bar->mapToScene({0, bar->height()}).y(), view->height() - 100);

    // Scrolled towards its end, the table starts again from the guest's side at a new width.
    QQuickItem *page = find("reservations-page");
    page->setProperty("offset", 150);
    EXPECT_LT(bar->property("position").toDouble() + bar->property("size").toDouble(), 0.99);
    resize(650);
    EXPECT_EQ(page->property("offset").toDouble(), 0);
    EXPECT_NEAR(bar->property("position").toDouble() + bar->property("size").toDouble(), 1.0, 0.01);
}

// The text item under `item` showing exactly `text`, or null.
QQuickItem *textUnder(QQuickItem *item, const QString &text)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && child->property("text").toString() == text && child->property("truncated").isValid())
            return child;
        if (QQuickItem *found = textUnder(child, text))
            return found;
    }
    return nullptr;
}

// What a desk reads in a row shows whole at 1280 wide: a name of 24 letters, a 14-character
// phone and the widest amount below ten million, before a search and after it (identity shown),
// on the reservations page and the dashboard.
TEST_F(ReservationsPageTest, LongNamesPhonesAndAmountsShowWhole)
{
    const char *names[] = {"Abdulrahman Mohammed Saleh", "عبدالرحمن مصطفى عبدالكريمي"};
    Json list = Json::array();
    for (int i = 0; i < 2; ++i) {
        // Two days at the room's price: 9,999,000 owed.
        Json r = stayJson(i + 1, "101", "2025-03-01T10:00:00.000", "2025-03-02T10:00:00.000");
        r["guest"] = names[i];
        r["phone"] = "+9647701234567";
        r["idno"] = "199012345678";
        list.push_back(std::move(r));
    }
    writeHotel(Json::array({roomJson(101, "101", 1, 4999500, "available", "", 2)}), std::move(list));
    start(1280, 800);

    const auto expectWhole = [&](const QString &rowPrefix, bool identity) {
        for (int id = 1; id <= 2; ++id) {
            SCOPED_TRACE(testing::Message() << rowPrefix.toStdString() << id << (identity ? " identity" : ""));
            // Rows are built on the next frames after the list changed.
            ASSERT_TRUE(waitUntil([&] { return find(rowPrefix + QString::number(id)) != nullptr; }, 3000));
            QQuickItem *row = find(rowPrefix + QString::number(id));
            QQuickItem *cells = row->parentItem()->parentItem();
            QStringList texts{names[id - 1], "+9647701234567", "9,999 ألف دينار عراقي"};
            if (identity)
                texts << "199012345678";
            for (const QString &text : texts) {
                QQuickItem *cell = textUnder(cells, text);
                ASSERT_NE(cell, nullptr) << text.toStdString();
                EXPECT_FALSE(cell->property("truncated").toBool()) << text.toStdString();
            }
        }
    };

    const auto expectTitlesWhole = [&] {
        for (const QString &title : app().reservations()->columnTitles()) {
            if (title.isEmpty())
                continue;
            QQuickItem *text = textUnder(view->contentItem(), title);
            ASSERT_NE(text, nullptr) << title.toStdString();
            EXPECT_FALSE(text->property("truncated").toBool()) << title.toStdString();
        }
    };

    home->navigate(1);
    settlePopups(*view);
    ASSERT_EQ(app().reservations()->rows()->value(0, "remaining").toString(), "9,999 ألف دينار عراقي");
    expectWhole("booking-row-", false);
    expectTitlesWhole();
    EXPECT_FALSE(find("table-scrollbar")->isVisible());

    click("search");
    type("a");
    key(Qt::Key_Backspace);
    ASSERT_TRUE(app().reservations()->identity());
    expectWhole("booking-row-", true);
    // With the identity column the table needs more than 1280 leaves it, and scrolls; at 1366 not.
    EXPECT_TRUE(find("table-scrollbar")->isVisible());
    resize(1366);
    EXPECT_FALSE(find("table-scrollbar")->isVisible());
    expectWhole("booking-row-", true);
    expectTitlesWhole();

    resize(1280);
    home->navigate(0);
    settlePopups(*view);
    expectWhole("booking-row-", false);
}

// The columns are as wide as the texts they hold (a spaced phone, an amount in the tens of
// millions) at 1280 wide and more; the name takes the rest and, cut, shows whole on hover and to
// a screen reader; the details header gives it two lines.
TEST_F(ReservationsPageTest, ColumnsFitTheirTextsAndACutNameShowsWhole)
{
    const QString longName = "عبدالرحمن مصطفى عبدالكريمي الحسيني البغدادي ابن خالد الأعظمي";
    Json list = Json::array();
    for (int i = 0; i < 2; ++i) {
        // Two days at 36,850,000: 73,700 thousand owed.
        Json r = stayJson(i + 1, "1012", "2025-03-01T10:00:00.000", "2025-03-02T10:00:00.000");
        r["guest"] = i == 0 ? longName.toStdString() : "Sara";
        r["phone"] = "+964 750 111 2222";
        r["idno"] = "199012345678";
        list.push_back(std::move(r));
    }
    writeHotel(Json::array({roomJson(101, "1012", 1, 36850000, "available", "", 2)}), std::move(list));
    start(1366, 768);
    home->navigate(1);
    settle(*view);
    click("search");
    type("a");
    key(Qt::Key_Backspace);
    ASSERT_TRUE(app().reservations()->identity());

    const QStringList whole{"+964 750 111 2222", "1012", "01/03/2025", "73,700 ألف دينار عراقي", "199012345678"};
    for (const int width : {1366, 1280, 1920}) {
        SCOPED_TRACE(width);
        resize(width, 768);
        settle(*view);
        // The name makes room for them: from 1366 up the table fits without scrolling sideways.
        EXPECT_EQ(find("table-scrollbar")->isVisible(), width < 1366);
        for (const int id : {1, 2}) {
            ASSERT_TRUE(waitUntil([&] { return find("booking-row-" + QString::number(id)) != nullptr; }, 3000));
            QQuickItem *cells = find("booking-row-" + QString::number(id))->parentItem()->parentItem();
            for (const QString &text : whole) {
                QQuickItem *cell = textUnder(cells, text);
                ASSERT_NE(cell, nullptr) << text.toStdString();
                EXPECT_FALSE(cell->property("truncated").toBool()) << text.toStdString();
            }
        }
    }

    resize(1366, 768);
    settle(*view);
    QQuickItem *name = find("guest-name-1");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->property("truncated").toBool());
    EXPECT_FALSE(find("guest-name-2")->property("truncated").toBool());
    // Another text than the cell's own shows the whole name while the pointer rests on it.
    const auto tipShown = [&] {
        std::function<bool(QQuickItem *)> shows = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child != name && child->property("text").toString() == longName)
                    return true;
                if (shows(child))
                    return true;
            }
            return false;
        };
        return shows(view->contentItem());
    };
    EXPECT_FALSE(tipShown());
    QTest::mouseMove(view.get(), name->mapToScene(QPointF(name->width() / 2, name->height() / 2)).toPoint());
    EXPECT_TRUE(waitUntil(tipShown, 3000));
    QTest::mouseMove(view.get(), QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return !tipShown(); }, 3000));

    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(find("booking-row-1"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), longName);
    for (const QString &text : whole)
        EXPECT_TRUE(row->text(QAccessible::Description).contains(text)) << text.toStdString();

    resize(700, 768);
    app().reservationDialogs()->openDetails("1");
    settlePopups(*view);
    QQuickItem *header = find("details-guest");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("lineCount").toInt(), 2);
    EXPECT_FALSE(header->property("truncated").toBool());
}

TEST_F(ReservationsPageTest, BookingByMouseAndKeyboardPutsTheGuestOnTop)
{
    seed(1);
    start(1280, 800);
    home->navigate(1);
    settlePopups(*view);
    click("new-booking");
    ASSERT_TRUE(app().form()->isOpen());
    click("booking-capacity-3");
    EXPECT_EQ(app().reservations()->chosenRoom(), "102");
    click("اسم النزيل");
    type("Omar");
    click("رقم الهوية");
    type("123");
    click("رقم الهاتف");
    type("0770");
    click("form-submit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app().form()->isOpen(); }));
    waitUntil([&] { return !rowsShown().isEmpty() && rowsShown().first() != "booking-row-1"; });
    const QString newest = rowsShown().first();
    EXPECT_EQ(app().reservations()->rows()->value(0, "guest"), "Omar");
    EXPECT_EQ(store->reservations().back()->json()["room"], "102");
    EXPECT_NE(newest, "booking-row-1");
}

TEST_F(ReservationsPageTest, AStoreChangeOrTheMinuteTickKeepsTheRowsItems)
{
    seed(3);
    start(1280, 800);
    home->navigate(1);
    settlePopups(*view);
    QQuickItem *row = find("booking-row-3");
    ASSERT_NE(row, nullptr);
    const QList<QQuickItem *> before = row->parentItem()->parentItem()->findChildren<QQuickItem *>();
    const QFuture<void> paid = store->setDayPaid(store->reservations().back(), 1, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paid.isFinished(); }));
    emit home->clockTickChanged();
    settlePopups(*view);
    EXPECT_EQ(find("booking-row-3"), row);
    EXPECT_EQ(row->parentItem()->parentItem()->findChildren<QQuickItem *>(), before);
}

TEST_F(ReservationsPageTest, ARowOffersDeletionFromItsGuestCell)
{
    seed(2);
    start(1280, 800);
    home->navigate(1);
    settlePopups(*view);
    QQuickItem *region = find("guest-delete-region-2");
    ASSERT_NE(region, nullptr);
    QTest::mouseClick(view.get(), Qt::RightButton, {},
                      region->mapToScene(QPointF(region->width() / 2, region->height() / 2)).toPoint());
    settle(*view);
    EXPECT_TRUE(app().deleteMenu()->isOpen());
}

// A secondary click anywhere on a row, its check-out link included, offers only deletion: it
// neither opens the stay nor checks it out. A plain click still opens the stay.
TEST_F(ReservationsPageTest, ASecondaryClickOnARowOnlyOffersDeletion)
{
    seed(2);
    start(1280, 800);
    home->navigate(1);
    settlePopups(*view);
    ReservationDialogs &dialogs = *app().reservationDialogs();
    QQuickItem *row = find("booking-row-2");
    ASSERT_NE(row, nullptr);
    // The link's label stands on the line of the row's other texts.
    const auto middle = [](QQuickItem *item) { return item->mapToScene({0, item->height() / 2}).y(); };
    QQuickItem *label = find("checkout-2")->property("contentItem").value<QQuickItem *>();
    QQuickItem *room = textUnder(row->parentItem()->parentItem(), "101");
    ASSERT_TRUE(label && room);
    EXPECT_NEAR(middle(label), middle(room), 0.5);
    const struct {
        const char *where;
        QPoint point;
    } cases[] = {
        {"guest cell", find("guest-delete-region-2")->mapToScene({20, 20}).toPoint()},
        {"middle of the row", row->mapToScene({row->width() / 2, row->height() / 2}).toPoint()},
        {"check-out link", find("checkout-2")->mapToScene({10, 8}).toPoint()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        QTest::mouseClick(view.get(), Qt::RightButton, {}, c.point);
        settle(*view);
        EXPECT_TRUE(app().deleteMenu()->isOpen());
        EXPECT_FALSE(dialogs.detailsOpen());
        EXPECT_FALSE(dialogs.checkoutOpen());
        key(Qt::Key_Escape);
        ASSERT_FALSE(app().deleteMenu()->isOpen());
    }
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, cases[1].point);
    settle(*view);
    EXPECT_TRUE(dialogs.detailsOpen());
    EXPECT_FALSE(app().deleteMenu()->isOpen());
}

// Shown nodes of `role` whose name starts with `name`.
int countNodes(QAccessibleInterface *node, QAccessible::Role role, const QString &name)
{
    int n = node->role() == role && node->text(QAccessible::Name).startsWith(name) && !node->state().invisible ? 1 : 0;
    for (int i = 0; i < node->childCount(); ++i)
        n += node->child(i) ? countNodes(node->child(i), role, name) : 0;
    return n;
}

// A screen reader is offered "تسجيل خروج" (with the guest's name) for the guests still in the hotel only: the hidden link
// of a stay that is over is out of the tree.
TEST_F(ReservationsPageTest, OnlyGuestsInTheHotelOfferCheckOutToAScreenReader)
{
    seed(3);  // stays 1 and 2 are over
    start(1280, 800);
    QAccessible::setActive(true);
    home->navigate(1);
    settlePopups(*view);
    EXPECT_EQ(countNodes(QAccessible::queryAccessibleInterface(view.get()), QAccessible::Button, "تسجيل خروج"), 1);
    QAccessible::setActive(false);
}

class FakeOpener : public FileOpener {
public:
    QFuture<bool> open(const QString &path) override
    {
        opened << path;
        return readyFuture(answer);
    }
    QStringList opened;
    bool answer = true;  // false: the desktop has no program for the file
};

TEST_F(ReservationsPageTest, PreviewShowsTheDocumentAndReportsEachSaveOutcome)
{
    seed(1);
    start(1280, 800);
    DocumentPreview &documents = *app().documents();
    QTemporaryDir shared;
    ShareFolder folder(shared.path());
    FakeOpener opener;
    documents.setSharing(&folder, &opener);
    QStringList printed;
    documents.setPrinter([&](const QByteArray &bytes, const QString &name) {
        printed << name;
        EXPECT_TRUE(bytes.startsWith("%PDF"));
    });

    const QFuture<void> shown = documents.openHotelDocument(store->reservations().front(), "receipt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return documents.isOpen(); }, 10000));
    // The preview opens at once and says the page is on its way; its actions wait for the bytes.
    EXPECT_FALSE(documents.isReady());
    EXPECT_TRUE(find("document-building")->isVisible());
    EXPECT_FALSE(find("document-save")->property("actionable").toBool());
    EXPECT_TRUE(documents.bytes().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return documents.isReady() && !find("document-building")->isVisible(); }, 10000));
    EXPECT_TRUE(find("document-save")->property("actionable").toBool());
    settlePopups(*view);
    EXPECT_TRUE(find("document-page")->isVisible());
    EXPECT_EQ(textOf("document-number"), documents.number());
    EXPECT_TRUE(documents.number().startsWith("R-"));
    const QString fileName = "Rivanta-Guest-Checkin-" + documents.number() + ".pdf";

    const struct {
        std::function<MethodReply()> reply;
        const char *toast;
    } cases[] = {
        {[] { return MethodReply::success("/tmp/x.pdf"); }, "تم حفظ ملف PDF"},
        {[] { return MethodReply::success(); }, "-"},
        {[] { return MethodReply::success(QString()); }, "-"},
        {[] { return MethodReply::error("SAVE_FAILED", "Unable to write the complete PDF file"); }, "تعذر حفظ ملف PDF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.toast);
        QString asked;
        MethodChannel::setHandler(HotelDocumentService::documentsChannel,
                                  [&](const QString &, const QVariant &arguments, const MethodChannel::Reply &reply) {
                                      asked = arguments.toMap()["fileName"].toString();
                                      reply(c.reply());
                                  });
        toast->show("-");
        click("document-save");
        waitUntil([&] { return asked == fileName && toast->message() == c.toast; });
        EXPECT_EQ(asked, fileName);
        EXPECT_EQ(toast->message(), c.toast);
        EXPECT_TRUE(documents.isOpen());  // the preview stays after every action
    }

    click("document-print");
    EXPECT_EQ(printed, QStringList{fileName});
    toast->show("-");
    click("document-share");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].endsWith("/" + fileName));
    EXPECT_EQ(toast->message(), "-");
    opener.answer = false;
    click("document-share");
    EXPECT_EQ(opener.opened.size(), 2);
    EXPECT_TRUE(waitUntil([&] { return toast->message() == "تعذر فتح الملف"; }));

    // Zoom for a small window: Ctrl with plus or minus, the buttons, back to the fitted page.
    QQuickItem *page = find("document-page");
    const qreal fitted = page->width();
    EXPECT_EQ(documents.zoom(), 1);
    key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(documents.zoom(), 1.25);
    EXPECT_FALSE(find("document-building")->isVisible());  // the page drawn before stays up meanwhile
    EXPECT_NEAR(page->width(), fitted * 1.25, 1);
    key(Qt::Key_Minus, Qt::ControlModifier);
    key(Qt::Key_Minus, Qt::ControlModifier);  // never below the fitted page
    EXPECT_EQ(documents.zoom(), 1);
    for (int i = 0; i < 10; ++i)
        click("document-zoom-in");
    EXPECT_NEAR(documents.zoom(), std::pow(1.25, DocumentPreview::kZoomSteps), 1e-9);
    click("document-fit");
    EXPECT_EQ(documents.zoom(), 1);
    EXPECT_NEAR(page->width(), fitted, 1);

    click("close-document-preview");
    EXPECT_FALSE(documents.isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isFinished(); }));
}

TEST_F(ReservationsPageTest, NoPreviewWhileTheHotelHasNoName)
{
    seed(1, "اسم الفندق");
    start(1280, 800);
    const QFuture<void> done = app().documents()->openHotelDocument(store->reservations().front(), "receipt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }));
    EXPECT_FALSE(app().documents()->isOpen());
    EXPECT_EQ(toast->message(), "أكمل معلومات الفندق من صفحة الإعدادات أولاً");
    EXPECT_EQ(store->nextReceiptNumber(), 1);
}

}  // namespace
}  // namespace rivanta::test
