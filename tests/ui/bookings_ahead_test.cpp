// Bookings ahead in the window: the booking-ahead dialog, and check-in and cancelling from a
// booked stay's details, offscreen with real clicks over a store whose clock the test holds.

#include "store/hotel_data.h"
#include "store/memory_preferences.h"
#include "ui/shared/booking_ahead.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/shell/hotel_app.h"
#include "ui_fixture.h"

#include <QSignalSpy>

static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace rivanta::test {
namespace {

TEST(TypedDateTest, DayMonthYearInEitherDigits)
{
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
    EXPECT_EQ(nightsLabel(1), "ليلة واحدة");
    EXPECT_EQ(nightsLabel(2), "ليلتان");
    EXPECT_EQ(nightsLabel(3), "3 ليالٍ");
    EXPECT_EQ(nightsLabel(14), "14 ليلة");
}

class BookingsAheadTest : public UiFixture {
protected:
    void TearDown() override
    {
        view.reset();
        app.reset();
        owned.reset();
    }

    // Today is 2025-03-05. Rooms 101 and 102 at 60,000; 101 booked for [10, 13) by سعاد, who
    // gave no identity number; 102 booked for today by منى, who did.
    void startApp(int width = 1280, int height = 1100)  // tall enough for no dialog to scroll
    {
        clock.set(at("2025-03-05T10:00"));
        Json booked = stayJson(20, "101", "2025-03-05T10:00:00.000", nullptr, Json::array(), Json::object(), 60000,
                               1, "سعاد");
        booked["checkin"] = nullptr;
        booked["idno"] = "";
        booked["status"] = "reserved";
        booked["arrival"] = "2025-03-10";
        booked["departure"] = "2025-03-13";
        Json today = booked;
        today["id"] = 21;
        today["guest"] = "منى";
        today["idno"] = "B7";
        today["room"] = "102";
        today["arrival"] = "2025-03-05";
        today["departure"] = "2025-03-07";
        prefs = std::make_unique<MemoryPreferences>(std::map<std::string, std::string>{
            {kDataKey, hotelText(Json::array({floorJson(1, 1)}),
                                 Json::array({roomJson(1, "101", 1), roomJson(2, "102", 1), roomJson(3, "103", 1)}),
                                 Json::array({booked, today}))},
            {kThemeKey, "light"}});
        registerAppResources();
        owned = std::make_unique<HotelStore>(*prefs, clock);
        owned->load();
        store = owned.get();
        app = std::make_unique<HotelApp>(*owned);
        home = app->home();
        toast = app->toast();
        confirm = app->confirm();
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        view = std::make_unique<QQuickView>();
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(width, height);
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Rivanta/shell/AppFrame.qml")));
        ASSERT_EQ(view->status(), QQuickView::Ready);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    RecordPtr stay(std::int64_t id) const
    {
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
        QSignalSpy drawn(view.get(), &QQuickWindow::frameSwapped);
        view->update();
        drawn.wait(1000);
        item->forceActiveFocus();
        ASSERT_TRUE(waitUntil([&] { return item->hasActiveFocus(); }, 1000)) << field.toStdString();
        key(Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::qWait(10);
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
        return waitUntil([&] { return toast->isVisible() && toast->message() == message; }, 3000);
    }

    QStringList optionValues() const
    {
        QStringList values;
        for (const QVariant &option : app->bookingAhead()->roomOptions())
            values << option.toList().value(0).toString();
        return values;
    }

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
    QTest::qWait(300);  // opened: the name field has taken the focus
    EXPECT_EQ(textOf("ahead-arrival"), "08/03/2025");
    EXPECT_EQ(textOf("ahead-departure"), "09/03/2025");
    EXPECT_EQ(app->bookingAhead()->chosenRoom(), "101");
    EXPECT_EQ(textOf("ahead-summary"), "ليلة واحدة · المجموع 60 ألف دينار عراقي");

    // Two more nights reach سعاد's booking: 101 is no longer offered.
    type("ahead-departure", "١١/٠٣/٢٠٢٥");
    EXPECT_EQ(optionValues(), QStringList({"102", "103"}));
    EXPECT_EQ(app->bookingAhead()->chosenRoom(), "102");
    EXPECT_EQ(textOf("ahead-summary"), "3 ليالٍ · المجموع 180 ألف دينار عراقي");
    // The day buttons step the departure; the arrival moves it on when it would pass it.
    press("ahead-departure-earlier");
    EXPECT_EQ(textOf("ahead-departure"), "10/03/2025");
    type("ahead-arrival", "12/03/2025");
    EXPECT_EQ(textOf("ahead-departure"), "14/03/2025");

    // The store's refusal shows in the red line and keeps the dialog open.
    find("اسم النزيل")->setProperty("text", "ليلى");
    press("form-submit");
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "يرجى إكمال البيانات"; }, 2000));
    find("رقم الهاتف")->setProperty("text", "0790");
    BookingAhead *ahead = app->bookingAhead();
    ahead->setArrivalText("01/03/2025");
    press("form-submit");
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "لا يمكن الحجز في تاريخ مضى"; }, 2000))
        << textOf("form-error").toStdString();
    ahead->setArrivalText("05/03/2025");
    ahead->setDepartureText("05/03/2025");
    EXPECT_EQ(textOf("ahead-summary"), "تاريخ المغادرة يجب أن يكون بعد تاريخ الوصول");
    ahead->setDepartureText("08/03/2025");
    EXPECT_EQ(textOf("ahead-departure"), "08/03/2025");
    press("form-submit");
    ASSERT_TRUE(toastSays("تم حفظ الحجز"));
    const RecordPtr made = store->reservations().back();
    EXPECT_EQ((*made)["guest"], "ليلى");
    EXPECT_EQ((*made)["room"], "103");  // 102 is منى's from today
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
    EXPECT_EQ(app->reservationDialogs()->tileValues().value(6), "ليلتان");
    EXPECT_EQ(app->reservationDialogs()->headerLine(), "الغرفة 102 · محجوز");
    EXPECT_FALSE(app->reservationDialogs()->documentCards().value(0).toMap().value("enabled").toBool());
    QTest::qWait(300);  // the dialog's way in
    press("booking-check-in");
    ASSERT_TRUE(toastSays("تم تسجيل الوصول")) << toast->message().toStdString();
    EXPECT_EQ(HotelStore::status(*stay(21)), StayStatus::CheckedIn);
    EXPECT_EQ((*store->rooms()[1])["status"], "occupied");
    EXPECT_EQ((*store->rooms()[1])["guest"], "منى");

    // سعاد is five days early and gave no number: the number is asked for, and said why.
    app->reservationDialogs()->openDetails("20");
    ASSERT_TRUE(waitUntil([&] { return find("booking-check-in") && find("booking-check-in")->isVisible(); }, 2000));
    press("booking-check-in");
    ASSERT_TRUE(waitUntil([&] { return app->form()->isOpen(); }, 2000));
    EXPECT_EQ(app->form()->key(), "checkin-identity-dialog");
    EXPECT_TRUE(app->form()->note().startsWith("موعد وصول سعاد هو 10/03/2025."));
    QTest::qWait(200);
    press("form-submit");
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "يرجى إكمال البيانات"; }, 2000));
    app->form()->close();
    ASSERT_TRUE(waitUntil([&] { return !app->form()->isOpen(); }, 2000));
    QTest::qWait(350);

    // Cancelling asks first.
    app->reservationDialogs()->openDetails("20");
    ASSERT_TRUE(waitUntil([&] { return find("booking-cancel") && find("booking-cancel")->isVisible(); }, 2000));
    press("booking-cancel");
    ASSERT_TRUE(waitUntil([&] { return confirm->isOpen(); }, 2000));
    EXPECT_EQ(confirm->message(), "هل تريد إلغاء هذا الحجز؟");
    QTest::qWait(200);
    press("confirm-action");
    ASSERT_TRUE(toastSays("تم إلغاء الحجز"));
    EXPECT_EQ(HotelStore::status(*stay(20)), StayStatus::Cancelled);
    EXPECT_TRUE((*stay(20)).has("cancelledAt"));
}

TEST_F(BookingsAheadTest, AnEarlyCheckInAsksFirst)
{
    startApp();
    clock.set(at("2025-03-04T18:00"));
    stay(21)->edit([](Json &r) { r["arrival"] = "2025-03-05"; });
    app->bookingAhead()->checkIn(QStringLiteral("21"));
    ASSERT_TRUE(waitUntil([&] { return confirm->isOpen(); }, 2000));
    EXPECT_EQ(confirm->title(), "تسجيل الوصول قبل موعده");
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
    for (const QVariant &option : app->reservations()->roomOptions()) {
        if (option.toList().value(0).toString() == "101")
            label101 = option.toList().value(1).toString();
    }
    EXPECT_TRUE(label101.endsWith(" · محجوزة من 10/03/2025")) << label101.toStdString();
    app->reservations()->chooseRoom("101");
    QTest::qWait(200);
    find("اسم النزيل")->setProperty("text", "هدى");
    find("رقم الهوية")->setProperty("text", "C1");
    find("رقم الهاتف")->setProperty("text", "0750");
    press("form-submit");
    ASSERT_TRUE(waitUntil([&] { return textOf("form-error") == "الغرفة محجوزة في هذه الفترة"; }, 2000))
        << textOf("form-error").toStdString();
    find("booking-departure")->setProperty("text", "10/03/2025");
    press("form-submit");
    ASSERT_TRUE(toastSays("تم الحفظ بنجاح"));
    EXPECT_EQ((*store->reservations().back())["departure"], "2025-03-10");
}

}  // namespace
}  // namespace rivanta::test
