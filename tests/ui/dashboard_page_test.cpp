// The dashboard, settings and about pages in the real window, offscreen: animations that a
// rebuild does not restart, and the flows driven by clicks and keys.

#include "store/hotel_data.h"
#include "store/numbers.h"
#include "fake_link_opener.h"
#include "ui/pages/about/about_page.h"
#include "ui/shell/hotel_app.h"
#include "ui_fixture.h"

#include <algorithm>
#include <map>

namespace rivanta::test {
namespace {

// Drives the dashboard, settings and about pages through synthetic clicks, keys and pointer moves,
// then checks both what the items show and what the home object and the store hold. Tests write a
// known hotel with seed() before start() opens the window, so the figures they expect follow from
// that data. Animated values are polled with waitUntil, and its condition is usually checked again
// afterwards so that a failure names the value that was wrong. Items are looked up by object name,
// so renaming one in the QML breaks the lookup here.
class PagesTest : public UiFixture {
protected:
    // Three rooms on one floor with a single stay in room 101, so two rooms count as available and
    // one guest is current. A failed ASSERT in here leaves only this helper, not the test that
    // called it.
    void seed()
    {
        Json rooms = Json::array({roomJson(101, "101", 1, 60000, "occupied", "Sara Ahmed"),
                                  roomJson(102, "102", 1, 50000, "available"), roomJson(103, "103", 1, 70000)});
        // The stay begins an hour before the run instead of on a fixed date, so it stays current
        // whenever the tests run.
        const QString today = QDateTime::currentDateTime().addSecs(-3600).toString("yyyy-MM-ddTHH:mm:ss.000");
        Json stays = Json::array({stayJson(1, "101", today.toUtf8().constData())});
        QFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            Json{{"rivanta_data_v2", hotelText(Json::array({floorJson(1, 1)}), rooms, stays)},
                 {"rivanta_theme", "light"}}
                .dump()));
    }
    // Dereferences what is found in the window, so it may be called only after start().
    HotelApp &app() const { return *hotelAppOf(*view); }
    // Every bar shows its height and the available rooms their number: the rise has ended.
    bool chartAtRest() const
    {
        for (int i = 0; i < 7; ++i) {
            const QQuickItem *bar = find(QString("chart-bar-%1").arg(i));
            // A bar not created yet counts as not at rest, which lets this be polled while the
            // page is still being built.
            if (!bar || bar->property("shown") != bar->property("barHeight"))
                return false;
        }
        const QQuickItem *number = find("stat-available-value");
        return number && number->property("shown") == number->property("target");
    }
};

TEST_F(PagesTest, DashboardAnimationsRunOnceAndRebuildsDoNotRestartThem)
{
    seed();
    start(1366, 900);
    ASSERT_EQ(home->page(), 0);
    waitUntil([&] { return chartAtRest(); });  // the slowest bar takes 950 ms
    // The item pointers are kept because equal values alone would not reveal a rebuild: a replaced
    // bar that had already finished rising would show the same height.
    QList<QQuickItem *> items;
    for (int i = 0; i < 7; ++i)
        items << find(QString("chart-bar-%1").arg(i));
    QQuickItem *available = find("stat-available-value");
    items << available;
    for (QQuickItem *item : items)
        ASSERT_NE(item, nullptr);
    // Rooms 102 and 103 are available, 101 is occupied.
    EXPECT_DOUBLE_EQ(available->property("shown").toDouble(), 2.0);
    const double sunday = items[0]->property("shown").toDouble();
    EXPECT_EQ(sunday, items[0]->property("barHeight").toDouble());

    // A store change, the minute tick, a theme switch and a resize: the same items, still in place.
    ASSERT_TRUE(waitFor(store->renameFloor(store->floors()[0], "الطابق الأرضي")));
    emit home->clockTickChanged();
    home->changeTheme();
    // Going narrow and back must leave the very same items in place, not equal copies.
    resize(700, 800);
    resize(1366, 900);
    settlePopups(*view);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(find(QString("chart-bar-%1").arg(i)), items[i]) << i;
        EXPECT_EQ(items[i]->property("shown").toDouble(), items[i]->property("barHeight").toDouble()) << i;
    }
    EXPECT_EQ(find("stat-available-value"), available);
    EXPECT_DOUBLE_EQ(available->property("shown").toDouble(), 2.0);

    // A new target animates from the value shown, not from 0.
    ASSERT_TRUE(waitFor(store->book("ضيف", "1", "2", "102")));
    waitUntil([&] { return available->property("shown").toDouble() != 2.0; });
    const double moving = available->property("shown").toDouble();
    EXPECT_GT(moving, 1.0);
    EXPECT_LT(moving, 2.0);
}

// A bar reacts to the pointer on the bar only, not in the empty column above it, and its tool
// tip names the day.
TEST_F(PagesTest, ChartBarsReactOnTheBarAndShowTheirFiguresInTheAppsBox)
{
    seed();
    start(1366, 900);
    waitUntil([&] { return chartAtRest(); });
    QQuickItem *bar = find("chart-bar-0");
    ASSERT_NE(bar, nullptr);
    // value() gives null for an absent child, where indexing would be out of range; the assertion
    // below then stops the test.
    QQuickItem *body = bar->childItems().value(0);
    QQuickItem *tip = nullptr;
    for (QQuickItem *child : bar->childItems())
        tip = child->inherits("QQuickLoader") ? child : tip;
    ASSERT_TRUE(body && tip);
    // The bar item spans the whole column and y grows downwards, so the drawn top is the height
    // less the foot and the risen part. With a height of 300, a base of 30 and 200 shown, it would
    // be at 70.
    const qreal top = bar->height() - bar->property("base").toReal() - bar->property("shown").toReal();
    // Five units either side of the top edge pin down where hovering begins; the last move checks
    // that leaving the bar undoes both the lift and the tool tip.
    const struct {
        qreal y;
        bool over;
    } cases[] = {{top - 60, false}, {top - 5, false}, {top + 5, true}, {top - 60, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.y);
        QTest::mouseMove(view.get(), bar->mapToScene({bar->width() / 2, c.y}).toPoint());
        settle(*view);  // a pointer over the empty column would have started the lift by now
        waitUntil([&] { return (body->scale() > 1) == c.over && tip->property("active").toBool() == c.over; });
        EXPECT_EQ(body->scale() > 1, c.over);
        EXPECT_EQ(tip->property("active").toBool(), c.over);
        if (c.over) {
            QObject *toolTip = tip->property("item").value<QObject *>();
            ASSERT_NE(toolTip, nullptr);
            // The day's figures alone (the day is under the bar), in the app's rounded box, inside the chart.
            EXPECT_EQ(toolTip->property("text").toString(), bar->property("tip").toString());
            auto *box = toolTip->property("background").value<QQuickItem *>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->property("radius").toReal(), 12);
            // The box is measured only once the popup has finished opening, since its place may
            // still change during the transition.
            ASSERT_TRUE(waitUntil([&] { return toolTip->property("opened").toBool(); }));
            const QQuickItem *chart = find("weekly-chart");
            EXPECT_GE(box->mapToScene({0, 0}).y(), chart->mapToScene({0, 0}).y());
        }
    }
}

// Bars rise up to 200 inside an area 220 high (15 above, 5 below); each day label ends 24 under
// the bars' foot.
TEST_F(PagesTest, TheChartKeepsItsAreaAndItsDayLabelsUnderTheBars)
{
    seed();
    start(1366, 900);
    QQuickItem *bar = find("chart-bar-3");
    ASSERT_NE(bar, nullptr);
    // The chart is two levels above the bar, and the bar's first two children are its body and its
    // day label, so reordering them in the QML breaks this test.
    QQuickItem *chart = bar->parentItem()->parentItem();
    QQuickItem *body = bar->childItems().value(0);
    QQuickItem *day = bar->childItems().value(1);
    ASSERT_TRUE(body && day);
    // All three rectangles are taken to scene coordinates, as distances between items with
    // different parents mean nothing otherwise.
    const QRectF area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
    const QRectF bars = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
    const QRectF label = day->mapRectToScene(QRectF(0, 0, day->width(), day->height()));
    EXPECT_EQ(bars.top() - area.top(), 15);
    EXPECT_EQ(bars.height(), 200);
    EXPECT_EQ(label.bottom() - bars.bottom(), 24);
}

// The first two cards must leave page 0 showing; the other two open a page with its filter already
// set. The test returns to the dashboard before each further click because the cards are there.
TEST_F(PagesTest, CardsAreShortcutsAndOnlyTwoOfThemAct)
{
    seed();
    start(1366, 900);
    click("stat-occupancy");
    click("stat-weekly-revenue");
    EXPECT_EQ(home->page(), 0);
    click("stat-available");
    EXPECT_EQ(home->page(), 2);
    EXPECT_TRUE(home->availableRoomsMode());
    EXPECT_EQ(home->roomFilter(), "available");
    home->navigate(0);
    settlePopups(*view);
    click("stat-current-guests");
    EXPECT_EQ(home->page(), 1);
    EXPECT_TRUE(home->currentGuestsOnly());
    home->navigate(0);
    settlePopups(*view);
    ASSERT_NE(find("booking-row-1"), nullptr);  // the latest stays
    click("show-all-reservations");
    EXPECT_EQ(home->page(), 1);
    // Same page as the guests card opens, but with the filter off.
    EXPECT_FALSE(home->currentGuestsOnly());
}

// Typing changes only the name held by the home object; the store keeps the old one until the save
// button is clicked.
TEST_F(PagesTest, HotelDetailsTypedAndSavedWithTheKeyboard)
{
    seed();
    start(1366, 900);
    home->navigate(3);
    settlePopups(*view);
    click("settings-name");
    // Selects the old name so that the first typed letter replaces it.
    key(Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string("Grand Hotel"))
        QTest::keyClick(view.get(), c);
    waitUntil([&] { return home->property("hotelName").toString() == "Grand Hotel"; });
    EXPECT_EQ(home->property("hotelName").toString(), "Grand Hotel");
    EXPECT_EQ(rivanta::textOf(store->hotelInfo()["name"]), "فندق النخيل");  // not before the save
    click("save-hotel-info");
    ASSERT_TRUE(waitUntil([&] { return toast->message() == "تم حفظ معلومات الفندق"; }));
    EXPECT_EQ(rivanta::textOf(store->hotelInfo()["name"]), "Grand Hotel");
}

TEST_F(PagesTest, ResetFromTheButtonLandsOnTheEmptyDashboard)
{
    seed();
    start(1366, 900);
    // Visits two pages first, so that a history of just page 0 afterwards shows it was cleared.
    home->navigate(2);
    home->navigate(3);
    settlePopups(*view);
    click("reset-database");
    ASSERT_TRUE(confirm->isOpen());
    EXPECT_EQ(confirm->title(), "مسح قاعدة البيانات");
    confirm->accept();
    ASSERT_TRUE(waitUntil([&] { return !confirm->isOpen(); }));
    EXPECT_EQ(home->page(), 0);
    EXPECT_EQ(home->pageHistory(), QList<int>{0});
    EXPECT_EQ(home->property("hotelName").toString(), "اسم الفندق");
    // The dashboard may catch up a little after the dialog closes, so both the guest count and the
    // vanished row are waited for.
    waitUntil([&] {
        const QQuickItem *guests = find("stat-current-guests-value");
        return guests && guests->property("target").toDouble() == 0.0 && !find("booking-row-1");
    });
    EXPECT_EQ(find("stat-current-guests-value")->property("target").toDouble(), 0.0);
    EXPECT_EQ(find("booking-row-1"), nullptr);
}

// A wiped hotel's figures count up from nothing as at a first start, never down from the old ones.
TEST_F(PagesTest, AfterAResetTheFiguresCountUpFromNothing)
{
    seed();
    start(1366, 900);
    const QStringList cards{"stat-occupancy-value", "stat-available-value", "stat-current-guests-value"};
    const auto shown = [&](const QString &card) { return find(card)->property("shown").toDouble(); };
    const auto target = [&](const QString &card) { return find(card)->property("target").toDouble(); };
    // The old figures must be fully reached first, or there would be nothing to count down from.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(cards.begin(), cards.end(), [&](const QString &c) { return shown(c) == target(c); });
    }));
    for (const QString &card : cards)
        EXPECT_GT(target(card), 0) << card.toStdString();  // figures the reset takes down

    home->navigate(3);
    click("reset-database");
    ASSERT_TRUE(confirm->isOpen());
    confirm->accept();
    ASSERT_TRUE(waitUntil([&] { return !confirm->isOpen() && home->page() == 0; }));
    // A missing entry starts at 0 and only grows, so it ends above 0 if a number was ever seen
    // over its target. Guests falling from 1 to 0 might be caught at 0.6 and fail; staying at 0
    // passes.
    std::map<QString, double> above;  // how far each number went over its new target
    // The condition does the measuring as well: each poll samples every card, without stopping at
    // the first unsettled one.
    ASSERT_TRUE(waitUntil([&] {
        bool settled = true;
        for (const QString &card : cards) {
            above[card] = std::max(above[card], shown(card) - target(card));
            settled = settled && shown(card) == target(card);
        }
        return settled;
    }));
    for (const QString &card : cards)
        EXPECT_LE(above[card], 0) << card.toStdString();
}

TEST_F(PagesTest, ContactButtonsOpenTheirLinks)
{
    seed();
    start(1366, 900);
    FakeLinkOpener opener;
    // The fake records the links instead of opening them. It lives on this test's stack, so the
    // page is given null again before the test ends.
    app().about()->setLinkOpener(&opener);
    home->navigate(4);
    settlePopups(*view);
    for (const char *logo : {"whatsapp", "instagram", "facebook"})
        click(QString("contact-") + logo);
    ASSERT_EQ(opener.opened.size(), 3);
    EXPECT_EQ(opener.opened[0].host(), "wa.me");
    EXPECT_EQ(opener.opened[1].host(), "www.instagram.com");
    // From here the opener reports failure, which the user must be told about in a toast.
    opener.answer = false;
    click("contact-facebook");
    EXPECT_TRUE(waitUntil([&] { return toast->message() == "تعذر فتح الرابط"; }));
    app().about()->setLinkOpener(nullptr);
}

}  // namespace
}  // namespace rivanta::test
