// Bookings ahead in the window: the booking-ahead dialog, and check-in and cancelling from a
// booked stay's details, offscreen with real clicks over a store whose clock the test holds.

#include "store/hotel_data.h"
#include "store/memory_preferences.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/reservations/reservations_page.h"
#include "ui/pages/settings/data_files.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/booking_rows_model.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/shell/hotel_app.h"
#include "ui_fixture.h"

#include <QSignalSpy>

// Runs a whole hotel app over an in-memory store and checks both what the window says (summaries,
// error lines, toasts) and what the stay and room records hold afterwards. Each window test first
// calls startApp, which sets the clock, loads the hotel text into the store, builds the app on it
// and shows the window. The test then types, presses or calls the app's objects directly, and
// waits for the outcome before reading the store. Early, late and past are all judged against the
// held clock, so moving it changes what a check-in or booking is told. The date test alone needs
// no window.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace rivanta::test {
namespace {

// The day comes first and the year needs four digits, so 7/1/27 and the year-first 2027-01-07 are
// both refused. Slashes, dashes, dots and stray spaces are accepted, as are Arabic-Indic and
// Persian digits.
TEST(TypedDateTest, DayMonthYearInEitherDigits)
{
    // An invalid QDate() marks text that must be refused. The two 29 February rows differ only in
    // the year: 2028 is a leap year and 2027 is not, so a day has to exist in its own month and
    // year.
    const struct {
        const char *typed;
        QDate date;
    } cases[] = {
        {"07/01/2027", QDate(2027, 1, 7)},
        {"7/1/2027", QDate(2027, 1, 7)},
        {" 7 - 1 - 2027 ", QDate(2027, 1, 7)},
        {"07.01.2027", QDate(2027, 1, 7)},
        {"٠٧/٠١/٢٠٢٧", QDate(2027, 1, 7)},
        {"۷/۱/۲۰۲۷", QDate(2027, 1, 7)},
        {"29/02/2028", QDate(2028, 2, 29)},
        {"29/02/2027", QDate()},
        {"2027-01-07", QDate()},
        {"7/1/27", QDate()},
        {"13/13/2027", QDate()},
        {"", QDate()},
        {"غداً", QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parseTypedDate(QString::fromUtf8(c.typed)).value_or(QDate()), c.date);
    }
    // Arabic counts change the noun: one and two nights are words with no numeral, 3 takes the
    // plural, and 14 takes the singular form after the numeral.
    EXPECT_EQ(nightsLabel(1), "ليلة واحدة");
    EXPECT_EQ(nightsLabel(2), "ليلتان");
    EXPECT_EQ(nightsLabel(3), "3 ليالٍ");
    EXPECT_EQ(nightsLabel(14), "14 ليلة");
}

class BookingsAheadTest : public UiFixture {
protected:
    void TearDown() override
    {
        // The window goes first, then the app it shows, then the store the app was built on. The
        // view is inherited, so left to the destructors it would outlive the app and store, which
        // are members of this class.
        view.reset();
        app.reset();
        owned.reset();
    }

    // Today is 2025-03-05. Rooms 101 and 102 at 60,000; 101 booked for [10, 13) by سعاد, who
    // gave no identity number; 102 booked for today by منى, who did.
    void startApp(Json more = Json::array(), int width = 1280, int height = 1100)  // tall enough for no dialog to scroll
    {
        // The time is set before the store loads and the app is built, so nothing is worked out
        // from another day.
        clock.set(at("2025-03-05T10:00"));
        // Built as an ordinary stay and then turned into a booking: no check-in time, status
        // reserved, and an arrival and departure day. The departure day is not a night of the
        // stay, so [10, 13) holds the nights of the 10th, 11th and 12th.
        Json booked = stayJson(20, "101", "2025-03-05T10:00:00.000", nullptr, Json::array(), Json::object(), 60000,
                               1, "سعاد");
        booked["checkin"] = nullptr;
        booked["idno"] = "";
        booked["status"] = "reserved";
        booked["arrival"] = "2025-03-10";
        booked["departure"] = "2025-03-13";
        // A copy of the first booking, so whatever is not set again below, such as the null
        // check-in and the reserved status, is shared by both.
        Json today = booked;
        today["id"] = 21;
        today["guest"] = "منى";
        today["idno"] = "B7";
        today["room"] = "102";
        today["arrival"] = "2025-03-05";
        today["departure"] = "2025-03-07";
        // The order matters: 20, then 21, then the caller's stays. The export test finds its lines
        // by this position.
        Json stays = Json::array({booked, today});
        for (const Json &stay : more)
            stays.push_back(stay);
        prefs = std::make_unique<MemoryPreferences>(std::map<std::string, std::string>{
            {kDataKey, hotelText(Json::array({floorJson(1, 1)}),
                                 Json::array({roomJson(1, "101", 1), roomJson(2, "102", 1), roomJson(3, "103", 1),
                                              roomJson(4, "104", 1, 60000, "occupied", "علي حسن"),
                                              roomJson(5, "105", 1, 60000, "occupied", "علي حسن"),
                                              roomJson(6, "106", 1, 60000, "occupied", "علي حسن")}),
                                 stays)},
            {kThemeKey, "light"}});
        registerAppResources();
        // The store is given the preferences and the clock by reference, so both must live as long
        // as it does. It is loaded before the app is built on it.
        owned = std::make_unique<HotelStore>(*prefs, clock);
        owned->load();
        store = owned.get();
        app = std::make_unique<HotelApp>(*owned);
        home = app->home();
        toast = app->toast();
        confirm = app->confirm();
        // A failed ASSERT returns only from the function it stands in. This wrapper makes a
        // failure inside showAppFrame end startApp as well.
        ASSERT_NO_FATAL_FAILURE(showAppFrame(view, width, height));
    }

    RecordPtr stay(std::int64_t id) const
    {
        // Searches the store afresh at each call, so a check made after an action reads what the
        // store holds by then. An unknown id gives null, and callers dereference the result at
        // once, so they must pass an id that was seeded.
        for (const RecordPtr &r : store->reservations()) {
            if ((*r)["id"] == id)
                return r;
        }
        return nullptr;
    }

    void type(const QString &field, const QString &text)
    {
        QQuickItem *item = find(field);
        ASSERT_NE(item, nullptr) << field.toStdString();
        // The spy is attached before the redraw is asked for. Otherwise the frame could be swapped
        // unseen and the wait would run its full second.
        QSignalSpy drawn(view.get(), &QQuickWindow::frameSwapped);
        view->update();
        drawn.wait(1000);
        item->forceActiveFocus();
        ASSERT_TRUE(waitUntil([&] { return item->hasActiveFocus(); }, 1000)) << field.toStdString();
        // Selects what the field already holds, so the first character typed replaces it and the
        // rest follow.
        key(Qt::Key_A, Qt::ControlModifier);
        // Each character travels as the event's text with no key code, which lets Arabic digits be
        // typed the same way as Latin ones.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        // The result of the wait is ignored on purpose: the comparison that follows fails with
        // both texts printed, which tells more than a timeout.
        waitUntil([&] { return item->property("text").toString() == text; }, 1000);
        ASSERT_EQ(item->property("text").toString(), text);
    }

    // A click once the window has laid out and drawn what changed, as a person would see it.
    void press(const QString &name)
    {
        QSignalSpy drawn(view.get(), &QQuickWindow::frameSwapped);
        view->update();
        drawn.wait(1000);
        click(name);
    }

    bool toastSays(const QString &message)
    {
        // Visibility and text must hold together, so the right message in a hidden toast does not
        // pass. Waiting here also holds the test back until the action has reported its outcome.
        return waitUntil([&] { return toast->isVisible() && toast->message() == message; }, 3000);
    }

    QStringList optionValues() const
    {
        // An option is a list with the room number at 0 and the label shown at 1. Reading through
        // value() gives an empty string for a short list instead of failing.
        QStringList values;
        for (const QVariant &option : app->bookingAhead()->roomOptions())
            values << option.toList().value(0).toString();
        return values;
    }

    // Declared in order of dependence. Members are destroyed in reverse, so the clock and
    // preferences outlast the store, and the store outlasts the app.
    ManualClock clock;
    std::unique_ptr<MemoryPreferences> prefs;
    std::unique_ptr<HotelStore> owned;
    std::unique_ptr<HotelApp> app;
};

TEST_F(BookingsAheadTest, TheDialogBooksFreeRoomsForTheTypedDates)
{
    startApp();
    app->bookingAhead()->open("101", "2025-03-08");
    ASSERT_TRUE(waitUntil([&] { return find("ahead-arrival") && find("ahead-arrival")->isVisible(); }, 2000));
    // Opened: the name field has taken the focus.
    waitUntil([&] { return find("اسم النزيل") && find("اسم النزيل")->hasActiveFocus(); });
    // The dialog is opened with a year-first date but shows day first. The departure starts one
    // day after the arrival, giving one night at 60,000.
    EXPECT_EQ(textOf("ahead-arrival"), "08/03/2025");
    EXPECT_EQ(textOf("ahead-departure"), "09/03/2025");
    EXPECT_EQ(app->bookingAhead()->chosenRoom(), "101");
    EXPECT_EQ(textOf("ahead-summary"), "ليلة واحدة · المجموع 60 ألف دينار عراقي");

    // Two more nights reach سعاد's booking: 101 stays chosen, said to be taken, and the store
    // refuses it; busy rooms not chosen are not offered.
    type("ahead-departure", "١١/٠٣/٢٠٢٥");
    // The stay is now [8, 11) and meets [10, 13) on the night of the 10th. 101 is still listed
    // because it is the chosen room. 102 is free, since its own booking ends on the 7th.
    EXPECT_EQ(optionValues(), QStringList({"101", "102", "103", "104", "105", "106"}));
    EXPECT_EQ(app->bookingAhead()->chosenRoom(), "101");
    EXPECT_EQ(textOf("ahead-summary"), "3 ليالٍ · الغرفة محجوزة في هذه الفترة");
    EXPECT_TRUE(app->bookingAhead()->roomOptions().value(0).toList().value(1).toString().endsWith(
        " · محجوزة في هذه الفترة"));
    find("اسم النزيل")->setProperty("text", "ليلى");
    find("رقم الهاتف")->setProperty("text", "0790");
    press("form-submit");
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "الغرفة محجوزة في هذه الفترة"; }, 2000));
    app->bookingAhead()->chooseRoom("102");
    // With 102 chosen, 101 has lost its reason to be listed and drops out. Three nights at 60,000
    // make 180,000.
    EXPECT_EQ(optionValues(), QStringList({"102", "103", "104", "105", "106"}));
    EXPECT_EQ(textOf("ahead-summary"), "3 ليالٍ · المجموع 180 ألف دينار عراقي");
    // The day buttons step the departure; the arrival moves it on when it would pass it.
    press("ahead-departure-earlier");
    // One step back from the 11th leaves [8, 10), two nights. Moving the arrival to the 12th then
    // passes the departure, which lands on the 14th, so the stay is still two nights long.
    EXPECT_EQ(textOf("ahead-departure"), "10/03/2025");
    type("ahead-arrival", "12/03/2025");
    EXPECT_EQ(textOf("ahead-departure"), "14/03/2025");

    // The store's refusals show in the red line and keep the dialog open.
    find("رقم الهاتف")->setProperty("text", "");
    press("form-submit");
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "يرجى إكمال البيانات"; }, 2000));
    // The phone number is put back first, so that the next refusal is about the date and not about
    // missing details. No identity number is entered anywhere in this test, and the booking is
    // still accepted at the end.
    find("رقم الهاتف")->setProperty("text", "0790");
    BookingAhead *ahead = app->bookingAhead();
    ahead->setArrivalText("01/03/2025");
    press("form-submit");
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "لا يمكن الحجز في تاريخ مضى"; }, 2000))
        << textOf("form-error").toStdString();
    ahead->setArrivalText("05/03/2025");
    ahead->setDepartureText("05/03/2025");
    // A departure typed on the arrival day would mean zero nights. Unlike a change of arrival, it
    // is not moved on but reported in the summary.
    EXPECT_EQ(textOf("ahead-summary"), "تاريخ المغادرة يجب أن يكون بعد تاريخ الوصول");
    ahead->setDepartureText("08/03/2025");
    EXPECT_EQ(textOf("ahead-departure"), "08/03/2025");
    EXPECT_EQ(textOf("ahead-summary"), "3 ليالٍ · الغرفة محجوزة في هذه الفترة");  // 102 is منى's from today
    ahead->chooseRoom("103");
    press("form-submit");
    ASSERT_TRUE(toastSays("تم حفظ الحجز"));
    // The new booking is the last record in the store, with its dates kept year first whatever way
    // they were typed.
    const RecordPtr made = store->reservations().back();
    EXPECT_EQ((*made)["guest"], "ليلى");
    EXPECT_EQ((*made)["room"], "103");
    EXPECT_EQ((*made)["arrival"], "2025-03-05");
    EXPECT_EQ((*made)["departure"], "2025-03-08");
    EXPECT_FALSE(app->form()->isOpen());
}

TEST_F(BookingsAheadTest, ADetailsDialogChecksInAndCancels)
{
    startApp();
    // منى arrives today with her identity number given: one click.
    app->reservationDialogs()->openDetails("21");
    ASSERT_TRUE(waitUntil([&] { return find("booking-check-in") && find("booking-check-in")->isVisible(); }, 2000));
    EXPECT_EQ(app->reservationDialogs()->shownTileLabels().value(6), "عدد الليالي");
    // From the 5th to the 7th is two nights. The value is read at the same index, 6, as the label
    // above.
    EXPECT_EQ(app->reservationDialogs()->tileValues().value(6), "ليلتان");
    EXPECT_EQ(app->reservationDialogs()->headerLine(), "الغرفة 102 · محجوز");
    EXPECT_FALSE(app->reservationDialogs()->documentCards().value(0).toMap().value("enabled").toBool());
    settlePopups(*view);  // the dialog's way in
    press("booking-check-in");
    ASSERT_TRUE(toastSays("تم تسجيل الوصول")) << toast->message().toStdString();
    // Checking in changes two records: the stay becomes checked in, and its room, second in the
    // list, becomes occupied under the guest's name.
    EXPECT_EQ(HotelStore::status(*stay(21)), StayStatus::CheckedIn);
    EXPECT_EQ((*store->rooms()[1])["status"], "occupied");
    EXPECT_EQ((*store->rooms()[1])["guest"], "منى");

    // سعاد is five days early and gave no number: the number is asked for, and said why.
    app->reservationDialogs()->openDetails("20");
    ASSERT_TRUE(waitUntil([&] { return find("booking-check-in") && find("booking-check-in")->isVisible(); }, 2000));
    press("booking-check-in");
    ASSERT_TRUE(waitUntil([&] { return app->form()->isOpen(); }, 2000));
    EXPECT_EQ(app->form()->key(), "checkin-identity-dialog");
    // The two escapes are Unicode direction isolates around the name. They keep a name written in
    // another direction from reordering the date beside it, and they are part of the text
    // compared.
    EXPECT_TRUE(app->form()->note().startsWith(QStringLiteral("موعد وصول \u2068سعاد\u2069 هو 10/03/2025.")))
        << app->form()->note().toStdString();
    settlePopups(*view);
    press("form-submit");
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "يرجى إكمال البيانات"; }, 2000));
    // Closing the form leaves the booking as it was, which the cancelling below depends on. The
    // closing is waited out before the next dialog is opened.
    app->form()->close();
    ASSERT_TRUE(waitUntil([&] { return !app->form()->isOpen(); }, 2000));
    settlePopups(*view);

    // Cancelling asks first.
    app->reservationDialogs()->openDetails("20");
    ASSERT_TRUE(waitUntil([&] { return find("booking-cancel") && find("booking-cancel")->isVisible(); }, 2000));
    press("booking-cancel");
    ASSERT_TRUE(waitUntil([&] { return confirm->isOpen(); }, 2000));
    EXPECT_EQ(confirm->message(), "هل تريد إلغاء هذا الحجز؟");
    settlePopups(*view);
    press("confirm-action");
    ASSERT_TRUE(toastSays("تم إلغاء الحجز"));
    // A cancelled booking stays in the store with a new status and a cancelledAt entry, so it can
    // still be looked up by its id.
    EXPECT_EQ(HotelStore::status(*stay(20)), StayStatus::Cancelled);
    EXPECT_TRUE((*stay(20)).has("cancelledAt"));
}

TEST_F(BookingsAheadTest, AnEarlyCheckInAsksFirst)
{
    startApp();
    // The clock goes back to the evening before the arrival, after the app has started. The
    // identity number is already known, so a yes-or-no question is enough and no form opens.
    clock.set(at("2025-03-04T18:00"));
    stay(21)->edit([](Json &r) { r["arrival"] = "2025-03-05"; });
    app->bookingAhead()->checkIn(QStringLiteral("21"));
    ASSERT_TRUE(waitUntil([&] { return confirm->isOpen(); }, 2000));
    EXPECT_EQ(confirm->title(), "تسجيل الوصول قبل موعده");
    // The stay must still be reserved while the question is open. The change comes only with the
    // acceptance.
    EXPECT_EQ(HotelStore::status(*stay(21)), StayStatus::Reserved);
    confirm->accept();
    ASSERT_TRUE(toastSays("تم تسجيل الوصول"));
    EXPECT_EQ(HotelStore::status(*stay(21)), StayStatus::CheckedIn);
}

TEST_F(BookingsAheadTest, AWalkInSeesTheNextArrivalAndMayGiveADeparture)
{
    startApp();
    app->reservations()->bookingDialog();
    ASSERT_TRUE(waitUntil([&] { return app->form()->isOpen(); }, 2000));
    QString label101;
    // The label is looked up by room number, not by position. If 101 were not offered, the label
    // would stay empty and the check below would fail.
    for (const QVariant &option : app->reservations()->roomOptions()) {
        if (option.toList().value(0).toString() == "101")
            label101 = option.toList().value(1).toString();
    }
    EXPECT_TRUE(label101.endsWith(" · محجوزة من 10/03/2025")) << label101.toStdString();
    app->reservations()->chooseRoom("101");
    settlePopups(*view);
    find("اسم النزيل")->setProperty("text", "هدى");
    find("رقم الهوية")->setProperty("text", "C1");
    find("رقم الهاتف")->setProperty("text", "0750");
    press("form-submit");
    // With no departure given, a stay starting today has no end and so runs into the booking from
    // the 10th.
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "الغرفة محجوزة في هذه الفترة"; }, 2000))
        << textOf("form-error").toStdString();
    // Leaving on the 10th makes the stay [5, 10), which touches [10, 13) without sharing a night,
    // so the same room is now accepted.
    find("booking-departure")->setProperty("text", "10/03/2025");
    press("form-submit");
    ASSERT_TRUE(toastSays("تم الحفظ بنجاح"));
    EXPECT_EQ((*store->reservations().back())["departure"], "2025-03-10");
}

// 104's guest leaves today, 105's should have left yesterday, 106's leaves tomorrow; a guest due
// yesterday (in 103) has not come yet; one cancelled booking for today.
Json comingsAndGoings()
{
    // These guests are already in the hotel, and their departure is a day they are expected to
    // leave, not a checkout that has taken place.
    auto leaving = [](std::int64_t id, const char *room, const char *departure) {
        Json stay = stayJson(id, room, "2025-03-01T10:00:00.000");
        stay["departure"] = departure;
        return stay;
    };
    Json late = stayJson(32, "103", "2025-03-01T10:00:00.000", nullptr, Json::array(), Json::object(), 60000, 1,
                         "رنا");
    late["checkin"] = nullptr;
    late["status"] = "reserved";
    late["arrival"] = "2025-03-04";
    late["departure"] = "2025-03-07";
    // Copied once the late booking is complete, so it keeps that room and departure. Its arrival
    // is today, so its status is all that keeps it off the list of arrivals.
    Json cancelled = late;
    cancelled["id"] = 33;
    cancelled["status"] = "cancelled";
    cancelled["arrival"] = "2025-03-05";
    return Json::array({leaving(30, "104", "2025-03-05"), leaving(31, "105", "2025-03-04"),
                        leaving(34, "106", "2025-03-06"), late, cancelled});
}

TEST_F(BookingsAheadTest, TheDashboardListsTodaysArrivalsAndDeparturesAndChecksIn)
{
    startApp(comingsAndGoings());
    const TodayStays stays = todayStays(*store);
    auto ids = [](const std::vector<TodayStay> &list) {
        QStringList out;
        for (const TodayStay &s : list)
            out << s.id;
        return out;
    };
    EXPECT_EQ(ids(stays.arrivals), QStringList({"32", "21"}));  // the late one first
    // Earliest day first, not store order: 31 was due out on the 4th and 30 on the 5th, though 30
    // is stored before 31. 34 leaves tomorrow and is not listed.
    EXPECT_EQ(ids(stays.departures), QStringList({"31", "30"}));
    DashboardPage *dashboard = app->dashboard();
    EXPECT_EQ(dashboard->arrivals().value(0).toMap().value("line").toString(), "الغرفة 103 · كان موعده 04/03/2025");
    EXPECT_EQ(dashboard->arrivals().value(1).toMap().value("line").toString(), "الغرفة 102");

    // منى checks in from the dashboard, and leaves its list.
    ASSERT_TRUE(waitUntil([&] { return find("arrival-21") && find("arrival-21")->isVisible(); }, 2000));
    press("arrival-21");
    ASSERT_TRUE(toastSays("تم تسجيل الوصول"));
    EXPECT_EQ(HotelStore::status(*stay(21)), StayStatus::CheckedIn);
    // The page's list follows the store at once, leaving only the late booking, 32. The stays
    // taken at the top of the test are an earlier snapshot.
    EXPECT_EQ(dashboard->arrivals().size(), 1);
    // Pressing a departure opens the checkout dialog and does not check the guest out by itself.
    press("departure-30");
    ASSERT_TRUE(waitUntil([&] { return app->reservationDialogs()->checkoutOpen(); }, 2000));
}

TEST_F(BookingsAheadTest, AGuestInTheHotelIsToldHerExpectedDepartureFromHerDetails)
{
    startApp(comingsAndGoings());
    app->reservationDialogs()->openDetails("30");
    ASSERT_TRUE(waitUntil([&] { return find("booking-expected-departure") && find("booking-expected-departure")->isVisible(); }, 2000));
    // The button exists for a guest already in the hotel but is hidden, so its visibility is
    // tested and not its absence.
    EXPECT_FALSE(find("booking-check-in")->isVisible());
    EXPECT_EQ(app->reservationDialogs()->tileValues().value(5), "متوقعة 05/03/2025");
    settlePopups(*view);
    press("booking-expected-departure");
    ASSERT_TRUE(waitUntil([&] { return app->form()->isOpen(); }, 2000));
    EXPECT_EQ(app->form()->key(), "expected-departure-dialog");
    settlePopups(*view);
    EXPECT_EQ(textOf("تاريخ المغادرة المتوقع"), "05/03/2025");
    find("تاريخ المغادرة المتوقع")->setProperty("text", "٠٧/٠٣/٢٠٢٥");
    press("form-submit");
    ASSERT_TRUE(toastSays("تم حفظ تاريخ المغادرة"));
    // The day was entered in Arabic digits and day first, and is stored in Latin digits and year
    // first, like the other dates.
    EXPECT_EQ((*stay(30))["departure"], "2025-03-07");
}

TEST_F(BookingsAheadTest, TheTableShowsBookingsAheadAndTheExportsCarryTheirDays)
{
    startApp(comingsAndGoings());
    home->navigate(pageNumber(Page::Reservations));
    BookingRowsModel *rows = app->reservations()->rows();
    // Two stays from startApp and five from comingsAndGoings, with the cancelled one counted too.
    ASSERT_TRUE(waitUntil([&] { return rows->count() == 7; }, 2000));
    // Finds a row by its stay's id, so the checks do not depend on how the table is sorted. It
    // gives -1 when there is no such row.
    auto rowOf = [&](const char *id) {
        for (int i = 0; i < rows->count(); ++i) {
            if (rows->value(i, "reservationId") == id)
                return i;
        }
        return -1;
    };
    const int booked = rowOf("20"), cancelled = rowOf("33"), in = rowOf("30");
    EXPECT_EQ(rows->value(booked, "statusLabel"), "محجوز");
    EXPECT_EQ(rows->value(booked, "statusKind"), "reserved");
    // A booking has no check-in time yet, so this column shows the planned arrival, and the days
    // are the nights from the 10th to the 13th.
    EXPECT_EQ(rows->value(booked, "checkin"), "10/03/2025");  // the arrival
    EXPECT_EQ(rows->value(booked, "days"), 3);                // nights
    EXPECT_FALSE(rows->value(booked, "checkedIn").toBool());
    EXPECT_TRUE(rows->value(booked, "summary").toString().contains("الوصول 10/03/2025"));
    EXPECT_EQ(rows->value(cancelled, "statusLabel"), "ملغى");
    EXPECT_EQ(rows->value(in, "statusLabel"), "داخل الفندق");

    // The search finds a booking ahead; the current guests are those in the hotel only.
    BookingSearch search;
    const RecordList found = bookingRows(store->reservations(), search, "سعاد", true, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ((*found[0])["id"], 20);
    for (const RecordPtr &r : bookingRows(store->reservations(), search, "", false, true))
        EXPECT_EQ(HotelStore::status(*r), StayStatus::CheckedIn);

    const QStringList lines = QString::fromUtf8(reservationsCsv(*store)).split("\r\n");
    EXPECT_TRUE(lines[0].endsWith("\"تاريخ الوصول\",\"المغادرة المتوقعة\""));
    EXPECT_TRUE(lines[1].contains("\"محجوز\""));
    EXPECT_TRUE(lines[1].endsWith("\"2025-03-10\",\"2025-03-13\"")) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].endsWith("\"\",\"2025-03-05\"")) << lines[3].toStdString();  // a walk-in's expected day
    EXPECT_TRUE(lines[7].contains("\"ملغى\""));
}

}  // namespace
}  // namespace rivanta::test
