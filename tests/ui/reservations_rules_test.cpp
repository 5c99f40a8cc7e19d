// The reservations page's rules without a window: the search, the rows and their order, the
// table model's changes, the booking dialog's chips and rooms, and deletion's outcomes.

#include "store/hotel_data.h"
#include "store/store_error.h"
#include "store/store_fixture.h"
#include "ui/shared/booking_rows_model.h"
#include "ui/shared/delete_menu.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/confirm_service.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/shared/toast_service.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/pages/reservations/reservations_page.h"

#include <QSignalSpy>

namespace rivanta::test {
namespace {

Json stay(std::int64_t id, const char *guest, const char *idno, const char *phone, bool out = false,
          Json documents = Json::object())
{
    Json r = stayJson(id, "101", "2025-03-01T10:00:00.000", out ? "2025-03-03T10:00:00.000" : nullptr);
    r["guest"] = guest;
    r["idno"] = idno;
    r["phone"] = phone;
    r["bookingNumber"] = "B-2025-000000" + std::to_string(id);
    r["documents"] = std::move(documents);
    return r;
}

Json numbered(const char *type, const char *number) { return Json{{type, {{"type", type}, {"number", number}}}}; }

class ReservationsFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        openAndLoad(hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}),
                              Json::array({roomJson(101, "101", 1, 60000, "occupied", "Sara Ahmed", 3),
                                           roomJson(102, "102", 1, 50000, "available", "", 1),
                                           roomJson(103, "103", 1, 70000, "maintenance", "", 2),
                                           roomJson(201, "201", 2, 80000, "available", "", 3)}),
                              Json::array({stay(1, "Sara Ahmed", "A1234567", "0770111", false,
                                                numbered("receipt", "R-2025-00001")),
                                           stay(2, "علي حسن", "99887766", "0780222", true,
                                                numbered("invoice", "I-2025-00007")),
                                           stay(3, "SARAH Ali", "b555", "0790333")})));
        toast = std::make_unique<ToastService>();
        confirm = std::make_unique<ConfirmService>(*toast);
        home = std::make_unique<HotelHomeState>(*store, *toast);
        form = std::make_unique<FormDialogState>(*toast);
        menu = std::make_unique<DeleteMenuState>(*confirm);
        dialogs = std::make_unique<ReservationDialogs>(*store, *home, *toast, *menu);
        page = std::make_unique<ReservationsPage>(*store, *home, *toast, *form, *dialogs);
        home->navigate(1);
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (int i = 0; i < page->rows()->count(); ++i)
            ids << page->rows()->value(i, "reservationId").toString();
        return ids;
    }

    std::unique_ptr<ToastService> toast;
    std::unique_ptr<ConfirmService> confirm;
    std::unique_ptr<HotelHomeState> home;
    std::unique_ptr<FormDialogState> form;
    std::unique_ptr<DeleteMenuState> menu;
    std::unique_ptr<ReservationDialogs> dialogs;
    std::unique_ptr<ReservationsPage> page;
};

TEST_F(ReservationsFixture, SearchFindsEachFieldInAnyLetterCaseAndListsOldestFirst)
{
    const struct {
        const char *typed;
        QStringList ids;
    } cases[] = {
        {"sara", {"1", "3"}},        // guest names, whatever their case
        {"SARAH", {"3"}},
        {"A1234567", {"1"}},          // an identity number's letters in upper case...
        {"b555", {"3"}},              // ...or lower case
        {"B555", {"3"}},
        {"0780", {"2"}},              // phone
        {"b-2025-0000002", {"2"}},    // booking number
        {"r-2025-00001", {"1"}},      // receipt number, though the hint does not name it
        {"I-2025-00007", {"2"}},      // invoice number
        {"  علي ", {"2"}},            // trimmed
        {"0770111b", {}},             // no match runs from one field into the next
        {"nobody", {}},
        {"", {"1", "2", "3"}},        // erased: every stay, oldest first
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        home->setBookingSearchText(QString("x") + c.typed);  // each case is a fresh edit
        home->setBookingSearchText(c.typed);
        EXPECT_EQ(shownIds(), c.ids);
        EXPECT_TRUE(page->identity());
        EXPECT_EQ(page->emptyTitle(), "لا توجد نتائج مطابقة");
    }
}

TEST_F(ReservationsFixture, NewestFirstUntilSearchedAndCurrentGuestsAlone)
{
    EXPECT_EQ(shownIds(), (QStringList{"3", "2", "1"}));
    EXPECT_FALSE(page->identity());
    EXPECT_EQ(page->emptyTitle(), "لا توجد حجوزات بعد");
    EXPECT_EQ(page->columnTitles().size(), 9);
    EXPECT_EQ(bookingColumnTitles(true).value(1), "رقم الهوية");
    EXPECT_EQ(bookingColumnTitles(true).size(), 10);

    home->setCurrentGuestsOnly(true);
    EXPECT_EQ(shownIds(), (QStringList{"3", "1"}));
    page->showAll();
    EXPECT_FALSE(home->currentGuestsOnly());

    // Moving away and back clears the search without marking the page as searched again.
    home->setBookingSearchText("sara");
    home->navigate(0);
    home->navigate(1);
    EXPECT_FALSE(home->bookingSearched());
    EXPECT_EQ(home->bookingSearchText(), "");
    EXPECT_EQ(shownIds(), (QStringList{"3", "2", "1"}));
}

TEST_F(ReservationsFixture, RowsFollowTheStoreWithoutAReset)
{
    BookingRowsModel &rows = *page->rows();
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);

    ASSERT_TRUE(waitFor(store->book("ضيف", "1", "2", "102")));
    ASSERT_EQ(inserted.size(), 1);  // at the top only
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    EXPECT_EQ(rows.value(0, "guest"), "ضيف");
    EXPECT_EQ(rows.value(0, "checkedIn"), true);
    EXPECT_EQ(rows.value(0, "receipt"), "");

    ASSERT_TRUE(waitFor(store->deleteGuest(store->reservations()[1])));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 2);  // stay 2, third from the top
    EXPECT_EQ(rows.count(), 3);

    // Narrowing and widening the search: removals, then insertions, never a reset.
    home->setBookingSearchText("s");
    home->setBookingSearchText("sara");
    home->setBookingSearchText("s");
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(rows.value(0, "receipt"), "R-2025-00001");
}

// The search reads its kept text again where the stays changed: a document issued to a stay, a
// booking and a deletion each show in the next search, and the rows that did not change stay.
TEST_F(ReservationsFixture, ASearchAfterAChangeFindsWhatChanged)
{
    auto search = [this](const QString &typed) {
        home->setBookingSearchText(QString("x") + typed);
        home->setBookingSearchText(typed);
        return shownIds();
    };
    EXPECT_EQ(search("r-2025"), (QStringList{"1"}));
    const RecordPtr third = store->reservations()[2];
    ASSERT_TRUE(waitFor(store->issueDocument(third, "receipt")));
    EXPECT_EQ(search("r-2025"), (QStringList{"1", "3"}));

    ASSERT_TRUE(waitFor(store->book("Sara Noor", "n1", "0750444", "102")));
    const QString booked = QString::fromStdString(std::to_string((*store->reservations().back())["id"].get<std::int64_t>()));
    EXPECT_EQ(search("sara"), (QStringList{"1", "3", booked}));
    ASSERT_TRUE(waitFor(store->deleteGuest(store->reservations().front())));
    EXPECT_EQ(search("sara"), (QStringList{"3", booked}));
    EXPECT_EQ(search("0790333"), (QStringList{"3"}));
    EXPECT_EQ(search("علي"), (QStringList{"2"}));
}

TEST_F(ReservationsFixture, BookingChipsChooseTheFirstRoomOfTheirClass)
{
    // Rooms 102 (capacity 1) and 201 (capacity 3) are free; 101 is taken, 103 under maintenance.
    ASSERT_TRUE(waitFor(store->saveRoom(nullptr, "202", 3, 65000, 2)));
    page->bookingDialog();
    ASSERT_TRUE(form->isOpen());
    EXPECT_EQ(form->extra(), "booking");
    QStringList chips;
    for (const QVariant &chip : page->capacityChips())
        chips << chip.toMap()["key"].toString() + ":" + chip.toMap()["label"].toString() + ":" +
                     (chip.toMap()["chosen"].toBool() ? "on" : "off");
    EXPECT_EQ(chips, (QStringList{"all:كل السعات:on", "1:شخص واحد:off", "3:3 أشخاص:off"}));
    EXPECT_EQ(page->chosenRoom(), "102");
    ASSERT_EQ(page->roomOptions().size(), 3);
    EXPECT_EQ(page->roomOptions()[1].toList()[1].toString(),
              "غرفة 201 · الطابق 2 · 3 أشخاص · 80 ألف دينار عراقي / ليلة");

    page->chooseCapacity("3");
    EXPECT_EQ(page->chosenRoom(), "201");
    EXPECT_EQ(page->roomOptions().size(), 2);
    page->chooseRoom("202");
    page->chooseCapacity("3");  // the chosen chip again still resets the room
    EXPECT_EQ(page->chosenRoom(), "201");
    page->chooseCapacity("all");
    EXPECT_EQ(page->chosenRoom(), "102");

    // A field limit keeps a name to what the verification link can carry.
    EXPECT_EQ(form->fields()[0].toMap()["maxLength"], ReservationsPage::kGuestMax);

    form->submit({"", "1", "2"});
    ASSERT_TRUE(waitUntil([&] { return !form->saving(); }));
    EXPECT_EQ(form->errorText(), "يرجى إكمال البيانات: اسم النزيل");
    page->chooseRoom("202");
    form->submit({"  نزيل  ", "77", "0750"});
    ASSERT_TRUE(waitUntil([&] { return !form->isOpen(); }));
    EXPECT_EQ(toast->message(), "تم الحفظ بنجاح");
    EXPECT_EQ(store->reservations().back()->json()["room"], "202");
    EXPECT_EQ(page->rows()->value(0, "guest"), "نزيل");
}

TEST_F(ReservationsFixture, NoFreeRoomOnlyToasts)
{
    for (const RecordPtr &room : store->rooms())
        ASSERT_TRUE(waitFor(store->changeStatus(room, "maintenance")));
    page->bookingDialog();
    EXPECT_FALSE(form->isOpen());
    EXPECT_EQ(toast->message(), "لا توجد غرف متاحة حالياً");
}

TEST_F(ReservationsFixture, DeletionConfirmsAndAFailedWriteStillCloses)
{
    for (bool writeFails : {false, true}) {
        SCOPED_TRACE(writeFails);
        const QString id = page->rows()->value(0, "reservationId").toString();
        page->askDelete(id, {20, 20});
        menu->choose();
        ASSERT_TRUE(confirm->isOpen());
        EXPECT_EQ(confirm->title(), "حذف النزيل");
        EXPECT_TRUE(confirm->message().startsWith("هل تريد حذف "));
        if (writeFails)
            prefs->failNextWrite();
        confirm->accept();
        ASSERT_TRUE(waitUntil([&] { return !confirm->isOpen(); }));
        EXPECT_EQ(toast->message(), writeFails ? "تعذر حفظ البيانات" : "تم حذف النزيل ومعلوماته");
        EXPECT_FALSE(shownIds().contains(id));
    }
}

// Column widths by what the columns hold: each at least what it needs, the guest widest, the
// rest shared out by need, and the table's own width exactly used.
TEST(BookingColumns, WidthsFollowWhatTheColumnsHold)
{
    enum { Guest, Phone, Room, Checkin, Days, Status, Amount, Receipt, Link };
    for (const bool identity : {false, true}) {
        const qreal minimum = bookingTableMinimum(identity);
        for (const qreal width : {minimum, 972.0, 1058.0, 1600.0, 3000.0}) {
            if (width < minimum)
                continue;
            SCOPED_TRACE(testing::Message() << "identity " << identity << ", width " << width);
            const QList<qreal> edges = bookingColumnEdges(width, identity);
            ASSERT_EQ(edges.size(), bookingColumnTitles(identity).size() + 1);
            EXPECT_EQ(edges.front(), 0);
            EXPECT_EQ(edges.back(), width);
            QList<qreal> w;
            for (int i = 0; i + 1 < edges.size(); ++i)
                w << edges[i + 1] - edges[i];
            if (identity) {
                // Read as if it were not there, but it must sit between phone and dates in size.
                EXPECT_LT(w.takeAt(1), w[Phone]);
            }
            EXPECT_GE(w[Guest], 236);
            EXPECT_GE(w[Phone], 118);
            EXPECT_GE(w[Amount], 132);
            EXPECT_GT(w[Guest], w[Amount]);
            EXPECT_GT(w[Amount], w[Phone]);
            for (const int small : {Room, Checkin, Days})
                EXPECT_LT(w[small], w[Phone]) << small;
            for (const qreal column : w)
                EXPECT_GT(column, 0);
        }
    }
    // Without the identity column the table keeps its old least width; with it, it needs more.
    EXPECT_EQ(bookingTableMinimum(false), 960);
    EXPECT_GT(bookingTableMinimum(true), 960);
    EXPECT_LE(bookingTableMinimum(true), 1366 - 242 - 64);  // whole at 1366 wide, beside the sidebar

    // Squeezed below its least width (a caller's mistake), every column shrinks alike.
    const QList<qreal> edges = bookingColumnEdges(480, false), full = bookingColumnEdges(960, false);
    EXPECT_EQ(edges.back(), 480);
    for (int i = 0; i + 1 < edges.size(); ++i)
        EXPECT_NEAR(edges[i + 1] - edges[i], (full[i + 1] - full[i]) / 2, 2) << i;
}

// A column holding wider texts than its usual need (a spaced phone, tens of millions owed) is
// that much wider; narrower ones change nothing; the guest gives up what they took, down to its
// floor, and takes what is left.
TEST(BookingColumnsRule, TheWidestTextsWidenTheirColumnsAtTheGuestsExpense)
{
    enum { Guest, Identity, Phone, Room, Checkin, Days, Status, Amount };
    const struct {
        const char *name;
        qreal phone, amount, identity;
        bool shown;
        qreal guest, minimum;  // the guest's need and the table's
    } cases[] = {
        {"usual texts", 80, 100, 0, false, 236, 960},
        {"wider phone and amount", 119.2, 122, 0, false, 236 - 32 - 20, 960},
        {"down to the floor", 149.2, 170, 0, false, 170, 954 + 62 + 68 - 66},
        {"a wide identity, not shown", 80, 100, 200, false, 236, 960},
        {"a wide identity, shown", 80, 100, 126, true, 236 - 50, 1060},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<qreal> texts(10, 0);
        texts[Identity] = c.identity;
        texts[Phone] = c.phone;
        texts[Amount] = c.amount;
        texts[Room] = 10;  // below the room's own need
        EXPECT_EQ(bookingTableMinimum(c.shown, texts), c.minimum);
        const QList<qreal> edges = bookingColumnEdges(bookingTableMinimum(c.shown, texts), c.shown, texts);
        const int phone = c.shown ? Phone : Phone - 1, amount = c.shown ? Amount : Amount - 1;
        EXPECT_GE(edges[phone + 1] - edges[phone], std::ceil(c.phone) + 30);
        EXPECT_GE(edges[amount + 1] - edges[amount], c.amount + 30);
        EXPECT_GE(edges[1] - edges[0], c.guest);
        // Wider, the rest goes mostly to the guest.
        const QList<qreal> wide = bookingColumnEdges(1600, c.shown, texts);
        EXPECT_GT(wide[1] - wide[0], wide[amount + 1] - wide[amount]);
    }
}

}  // namespace
}  // namespace rivanta::test

namespace rivanta::test {
namespace {

TEST(NamingEmptyFields, AnIncompleteBookingNamesEachEmptyField)
{
    const QStringList labels{"اسم النزيل", "رقم الهوية", "رقم الهاتف"};
    const struct {
        QStringList texts;
        const char *message, *shown;
    } cases[] = {
        {{"", "1", "0770"}, "يرجى إكمال البيانات", "يرجى إكمال البيانات: اسم النزيل"},
        {{"سارة", "  ", ""}, "يرجى إكمال البيانات", "يرجى إكمال البيانات: رقم الهوية، رقم الهاتف"},
        {{"سارة"}, "يرجى إكمال البيانات", "يرجى إكمال البيانات: رقم الهوية، رقم الهاتف"},
        // Nothing empty here (the store trims otherwise), and other refusals, stay as they are.
        {{"سارة", "1", "0770"}, "يرجى إكمال البيانات", "يرجى إكمال البيانات"},
        {{"", "", ""}, "الغرفة غير متاحة", "الغرفة غير متاحة"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(namingEmptyFields(c.message, labels, c.texts), QString(c.shown));
    }
}

}  // namespace
}  // namespace rivanta::test
