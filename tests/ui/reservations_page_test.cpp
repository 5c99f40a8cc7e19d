// The reservations page and the document preview in the real window, offscreen.

#include "documents/hotel_documents.h"
#include "documents/method_channel.h"
#include "store/hotel_data.h"
#include "ui/shared/document_output.h"
#include "ui/shared/document_preview.h"
#include "ui/shared/form_dialog.h"
#include "ui/shell/hotel_app.h"
#include "ui/pages/reservations/reservations_page.h"
#include "ui_fixture.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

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
        QFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            Json{{"rivanta_data_v2", hotelText(Json::array({floorJson(1, 1)}), rooms, list, hotelName)},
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
        QTest::qWait(20);
    }
};

TEST_F(ReservationsPageTest, OnlyTheRowsOnScreenExistAtTenYearsOfStays)
{
    seed(35000);
    start(1280, 800);
    home->navigate(1);
    QTest::qWait(50);
    EXPECT_EQ(app().reservations()->rows()->count(), 35000);
    const QStringList shown = rowsShown();
    EXPECT_GT(shown.size(), 5);
    EXPECT_LT(shown.size(), 100);
    EXPECT_EQ(shown.first(), "booking-row-35000");  // newest first
}

// The table is built while the dashboard shows, then kept: leaving and coming back builds no row
// again, a booking made meanwhile is on top, and a stay deleted meanwhile is gone from it.
TEST_F(ReservationsPageTest, TheKeptTableShowsWhatChangedWhileAwayAndBuildsNothingAgain)
{
    seed(3);
    start(1280, 800);
    QTest::qWait(300);
    const QPointer<QQuickItem> table = find("reservations-page");
    ASSERT_NE(table, nullptr);  // before the first visit
    EXPECT_FALSE(table->isVisible());

    home->navigate(1);
    QTest::qWait(50);
    EXPECT_EQ(find("reservations-page"), table);
    EXPECT_EQ(rowsShown(), (QStringList{"booking-row-3", "booking-row-2", "booking-row-1"}));
    const QPointer<QQuickItem> kept = find("booking-row-2");

    home->navigate(2);
    ASSERT_TRUE(waitFor(store->book(QStringLiteral("Omar"), QStringLiteral("9"), QStringLiteral("0771"),
                                    QStringLiteral("102"))));
    ASSERT_TRUE(waitFor(store->deleteGuest(store->reservations()[0])));
    home->navigate(1);
    QTest::qWait(50);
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
    QTest::qWait(50);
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
    QTest::qWait(50);
    QQuickItem *bar = find("table-scrollbar");
    ASSERT_TRUE(bar->isVisible());
    // Right to left: the table starts at its right edge, the scroll bar at its end.
    EXPECT_NEAR(bar->property("position").toDouble() + bar->property("size").toDouble(), 1.0, 0.01);
}

TEST_F(ReservationsPageTest, BookingByMouseAndKeyboardPutsTheGuestOnTop)
{
    seed(1);
    start(1280, 800);
    home->navigate(1);
    QTest::qWait(50);
    click("new-booking");
    QTest::qWait(200);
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
    QTest::qWait(50);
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
    QTest::qWait(50);
    QQuickItem *row = find("booking-row-3");
    ASSERT_NE(row, nullptr);
    const QList<QQuickItem *> before = row->parentItem()->parentItem()->findChildren<QQuickItem *>();
    const QFuture<void> paid = store->setDayPaid(store->reservations().back(), 1, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paid.isFinished(); }));
    emit home->clockTickChanged();
    QTest::qWait(50);
    EXPECT_EQ(find("booking-row-3"), row);
    EXPECT_EQ(row->parentItem()->parentItem()->findChildren<QQuickItem *>(), before);
}

TEST_F(ReservationsPageTest, ARowOffersDeletionFromItsGuestCell)
{
    seed(2);
    start(1280, 800);
    home->navigate(1);
    QTest::qWait(50);
    QQuickItem *region = find("guest-delete-region-2");
    ASSERT_NE(region, nullptr);
    QTest::mouseClick(view.get(), Qt::RightButton, {},
                      region->mapToScene(QPointF(region->width() / 2, region->height() / 2)).toPoint());
    QTest::qWait(300);
    EXPECT_TRUE(app().deleteMenu()->isOpen());
}

class FakeOpener : public FileOpener {
public:
    bool open(const QString &path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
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
    QTest::qWait(200);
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
        home->toast("-");
        click("document-save");
        QTest::qWait(50);
        EXPECT_EQ(asked, fileName);
        EXPECT_EQ(home->toastMessage(), c.toast);
        EXPECT_TRUE(documents.isOpen());  // the preview stays after every action
    }

    click("document-print");
    EXPECT_EQ(printed, QStringList{fileName});
    click("document-share");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].endsWith("/" + fileName));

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
    EXPECT_EQ(home->toastMessage(), "أكمل معلومات الفندق من صفحة الإعدادات أولاً");
    EXPECT_EQ(store->nextReceiptNumber(), 1);
}

}  // namespace
}  // namespace rivanta::test
