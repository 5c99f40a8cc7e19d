#include "ui_fixture.h"

#include "ui/shared/formatters.h"
#include "ui/shared/soft_shadow.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <limits>

namespace rivanta::test {
namespace {

TEST(Formatters, MoneyIsThousandsRoundedHalfAwayFromZero)
{
    const struct {
        double amount;
        const char *number;
    } cases[] = {{25000, "25"}, {1234567, "1,235"}, {1500, "2"},     {400, "0"},    {-1500, "\u2066-2\u2069"},
                 {999, "1"},    {499, "0"},         {-400, "0"},     {500, "1"},    {85000.5, "85"},
                 {0, "0"},      {1e12, "1,000,000,000"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(money(c.amount), QString(c.number) + " ألف دينار عراقي");
    }
}

TEST(Formatters, NumbersBeyondAWhole64BitNumberShowTheFallback)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char *grouped, *money;
    } cases[] = {
        {1e308, "-", "-"},
        {inf, "-", "-"},
        {-inf, "-", "-"},
        {std::numeric_limits<double>::quiet_NaN(), "-", "-"},
        {9.3e21, "-", "-"},  // 9.3e18 thousands: past 2^63
        {9e21, "-", "9,000,000,000,000,000,000 ألف دينار عراقي"},
        {9223372036854775808.0, "-", "9,223,372,036,854,776 ألف دينار عراقي"},  // 2^63
        {9223372036854774784.0, "9,223,372,036,854,774,784", "9,223,372,036,854,774 ألف دينار عراقي"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(groupedRounded(c.value), QString(c.grouped));
        EXPECT_EQ(money(c.value), QString(c.money));
    }
}

TEST(Formatters, DateKeepsTheLocalDay)
{
    // Runs with TZ=Asia/Baghdad (UTC+3).
    EXPECT_EQ(date("2025-03-05T23:10:00.000"), "05/03/2025");
    EXPECT_EQ(date("2025-03-05"), "05/03/2025");
    EXPECT_EQ(date("2025-03-05T22:30:00Z"), "06/03/2025");
    EXPECT_EQ(date("not a date"), "-");
}

TEST(Formatters, StatusLabelsAndActionGradients)
{
    EXPECT_EQ(statusLabel("available"), "متاحة");
    EXPECT_EQ(statusLabel("occupied"), "محجوزة");
    EXPECT_EQ(statusLabel("maintenance"), "صيانة");
    const struct {
        const char *label, *gradient;
    } cases[] = {{"حذف النزيل", "red"}, {"مسح جميع البيانات", "red"}, {"إضافة غرفة", "green"},
                 {"حجز جديد", "green"}, {"حجز جديد الآن", "indigo"},   {"حفظ", "indigo"}};
    for (const auto &c : cases)
        EXPECT_EQ(actionGradient(c.label), QString(c.gradient)) << c.label;
}

TEST(Formatters, CountsAgreeAsArabicCountsThem)
{
    // People, days, nights, rooms.
    const struct {
        const char *count;
        const char *text[4];
    } cases[] = {
        {"1", {"شخص واحد", "يوم واحد", "ليلة واحدة", "غرفة واحدة"}},
        {"2", {"شخصان", "يومان", "ليلتان", "غرفتان"}},
        {"3", {"3 أشخاص", "3 أيام", "3 ليالٍ", "3 غرف"}},
        {"10", {"10 أشخاص", "10 أيام", "10 ليالٍ", "10 غرف"}},
        {"11", {"11 شخصًا", "11 يومًا", "11 ليلة", "11 غرفة"}},
        {"99", {"99 شخصًا", "99 يومًا", "99 ليلة", "99 غرفة"}},
        // From a hundred on, the last two digits decide.
        {"100", {"100 شخص", "100 يوم", "100 ليلة", "100 غرفة"}},
        {"102", {"102 شخص", "102 يوم", "102 ليلة", "102 غرفة"}},
        {"103", {"103 أشخاص", "103 أيام", "103 ليالٍ", "103 غرف"}},
        {"111", {"111 شخصًا", "111 يومًا", "111 ليلة", "111 غرفة"}},
        {"3650", {"3650 شخصًا", "3650 يومًا", "3650 ليلة", "3650 غرفة"}},
        {"0", {"0 أشخاص", "0 أيام", "0 ليالٍ", "0 غرف"}},
        // A minus stays in front of its digits in right-to-left text.
        {"-1", {"\u2066-1\u2069 أشخاص", "\u2066-1\u2069 أيام", "\u2066-1\u2069 ليالٍ", "\u2066-1\u2069 غرف"}},
        // Whatever else stored data holds is shown as it is, with the plural.
        {"2.5", {"2.5 أشخاص", "2.5 أيام", "2.5 ليالٍ", "2.5 غرف"}},
        {"two", {"two أشخاص", "two أيام", "two ليالٍ", "two غرف"}},
    };
    const Counted kinds[] = {Counted::People, Counted::Days, Counted::Nights, Counted::Rooms};
    for (const auto &c : cases) {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(counted(QString(c.count), kinds[k]), QString(c.text[k])) << c.count << " " << k;
    }
    EXPECT_EQ(people(QString("11")), "11 شخصًا");
    EXPECT_EQ(days(1), "يوم واحد");
    EXPECT_EQ(nights(4), "4 ليالٍ");
    EXPECT_EQ(rooms(7), "7 غرف");
}

// Where `word` starts on a line holding `text`, laid out in the direction its text gives.
qreal startOf(const QString &text, const QString &word)
{
    QTextLayout layout(text);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.cursorToX(int(text.indexOf(word)) + 1);
}

TEST(Formatters, ANameStartingWithALatinWordReadsFromTheRight)
{
    const QString mixed = QStringLiteral("Sara أحمد");
    // Left as it is, the Latin word decides: "Sara" would stand left of "أحمد".
    EXPECT_LT(startOf(mixed, "Sara"), startOf(mixed, "أحمد"));
    const QString shown = rightToLeftLine(mixed);
    EXPECT_GT(startOf(shown, "Sara"), startOf(shown, "أحمد"));
    EXPECT_EQ(shown, QChar(0x200F) + mixed);
    // Nothing to mend: Arabic first, or no Arabic at all.
    for (const QString &plain : {QStringLiteral("أحمد Sara"), QStringLiteral("Sara Ahmed"), QString()})
        EXPECT_EQ(rightToLeftLine(plain), plain) << plain.toStdString();
}

// The blurred shadow under rounded boxes: full under the box, half at its edge, fading to
// nothing at the image's border, the same on both sides; nonsense asked of it gives no image.
TEST(SoftShadow, FadesFromTheBoxEdgeToNothing)
{
    const int margin = shadowMargin(22);
    const QImage shadow = softShadow(QSize(100, 40), 14, 22);
    ASSERT_EQ(shadow.size(), QSize(100 + 2 * margin, 40 + 2 * margin));
    const auto alpha = [&](int x, int y) { return qAlpha(shadow.pixel(x, y)); };
    const int middle = shadow.height() / 2;
    EXPECT_GT(alpha(shadow.width() / 2, middle), 220);  // a 40-unit box is not much deeper than the blur
    EXPECT_NEAR(alpha(margin, middle), 128, 25);
    EXPECT_LT(alpha(1, middle), 3);
    EXPECT_LT(alpha(1, 1), 3);
    for (int x = 1; x < margin + 10; ++x) {
        EXPECT_LE(alpha(x - 1, middle), alpha(x, middle)) << x;
        EXPECT_NEAR(alpha(x, middle), alpha(shadow.width() - 1 - x, middle), 1) << x;
    }
    // A rounded corner is lighter than the straight edge at the same depth.
    EXPECT_LT(alpha(margin + 2, margin + 2), alpha(margin + 2, middle));

    for (const QSize box : {QSize(0, 40), QSize(100, -1), QSize(100000, 10)})
        EXPECT_TRUE(softShadow(box, 14, 22).isNull());
    ShadowImageProvider provider;
    QSize size;
    EXPECT_EQ(provider.requestImage("100/40/14/22", &size, {}).size(), shadow.size());
    EXPECT_EQ(size, shadow.size());
    for (const char *id : {"100/40/14", "a/40/14/22", "", "100/40/14/22/1"})
        EXPECT_TRUE(provider.requestImage(id, &size, {}).isNull()) << id;
}

using ControlsTest = UiFixture;

TEST_F(ControlsTest, PrimaryButtonsStretchOnlyOnSmallWindows)
{
    start(520);
    QQuickItem *row = place("Column { width: 400\n"
                            " ActionButton { objectName: 'primary'; label: 'حفظ' }\n"
                            " ActionButton { objectName: 'secondary'; label: 'إلغاء'; secondary: true }\n"
                            " ActionButton { objectName: 'danger'; label: 'حذف'; danger: true }\n"
                            " ActionButton { objectName: 'link'; label: 'عرض'; link: true } }");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(find("primary")->width(), 400);
    for (const char *other : {"secondary", "danger", "link"})
        EXPECT_LT(find(other)->width(), 400) << other;
    resize(521);
    EXPECT_LT(find("primary")->width(), 400);
    // The label picks the colour; danger changes only the corners.
    EXPECT_EQ(find("danger")->property("radius").toReal(), 10);
    EXPECT_EQ(find("danger")->property("gradientStops").toList().first().value<QColor>(), QColor("#FF6B63"));
}

// A button that cannot act looks it (faded), shows the plain pointer, ignores clicks and tells a
// screen reader it is disabled; the same button with an action does none of that.
TEST_F(ControlsTest, AButtonThatCannotActLooksAndSaysSo)
{
    start();
    QAccessible::setActive(true);
    QQuickItem *root = place("Column { x: 20; y: 20; width: 300; property int taps: 0\n"
                             " ActionButton { objectName: 'able'; label: 'إيصال'; onTapped: parent.taps++ }\n"
                             " ActionButton { objectName: 'idle'; label: 'إنشاء'; actionable: false; onTapped: parent.taps++ }\n"
                             " StatCard { objectName: 'card'; width: 300; title: 'نسبة الإشغال' } }");
    ASSERT_NE(root, nullptr);
    const struct {
        const char *name;
        bool acts;
        qreal opacity;
    } cases[] = {{"able", true, 1}, {"idle", false, 0.5}, {"card", false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *button = find(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->opacity(), c.opacity);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(find(QString(c.name) + "-button"));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->state().disabled, !c.acts);

        // The pointer the button's hover asks for (the offscreen window keeps no cursor).
        QObject *hover = nullptr;
        for (QObject *child : button->children())
            hover = child->inherits("QQuickHoverHandler") ? child : hover;
        ASSERT_NE(hover, nullptr);
        EXPECT_EQ(hover->property("cursorShape").toInt(), c.acts ? Qt::PointingHandCursor : Qt::ArrowCursor);

        const int taps = root->property("taps").toInt();
        click(c.name);
        EXPECT_EQ(root->property("taps").toInt(), taps + (c.acts ? 1 : 0));
    }
    // Becoming able again is told as well.
    find("idle")->setProperty("actionable", true);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(find("idle-button"))->state().disabled);
    EXPECT_EQ(find("idle")->opacity(), 1);
    QAccessible::setActive(false);
}

// Gradients drawn between two corners of a rounded box: the end points follow the box and stay at
// the same corners in a right-to-left layout, and the pixels run from the first colour at the
// start to the last at the end, with the stops where they are placed and the corners left round.
TEST_F(ControlsTest, GradientFillRunsFromCornerToCorner)
{
    start();
    QQuickItem *root = place("Rectangle { x: 10; y: 10; width: 540; height: 120; color: 'white'\n"
                             " LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n"
                             " Row { x: 10; y: 10; spacing: 10\n"
                             " GradientFill { objectName: 'diagonal'; width: 200; height: 100; radius: 20\n"
                             "  colors: ['#FF0000', '#0000FF'] }\n"
                             " GradientFill { objectName: 'across'; width: 200; height: 100\n"
                             "  direction: GradientFill.TopLeftToBottomRight; colors: ['#FF0000', '#0000FF'] }\n"
                             " GradientFill { objectName: 'down'; width: 100; height: 100\n"
                             "  direction: GradientFill.TopToBottom; colors: ['#FF0000', '#00FF00', '#0000FF']\n"
                             "  positions: [0, 0.55, 1] } } }");
    ASSERT_NE(root, nullptr);
    settlePopups(*view);
    const QImage frame = view->grabWindow();
    const struct {
        const char *name;
        QPointF start, end;
        // Pixels of the box (its own coordinates) and the colour each must show.
        std::vector<std::pair<QPoint, QColor>> pixels;
    } cases[] = {
        {"diagonal",
         {200, 0},
         {0, 100},
         // A point's colour is where it falls on the line from corner to corner, so the top left
         // is far along it and the bottom right near its start.
         {{{190, 8}, QColor(241, 0, 14)},
          {{8, 92}, QColor(12, 0, 243)},
          {{100, 50}, QColor(128, 0, 127)},
          {{20, 2}, QColor(71, 0, 184)},
          {{180, 98}, QColor(185, 0, 70)}}},
        {"across", {0, 0}, {200, 100}, {{{1, 1}, QColor(254, 0, 1)}, {{199, 0}, QColor(51, 0, 204)}, {{198, 98}, QColor(1, 0, 254)}}},
        {"down", {0, 0}, {0, 100}, {{{50, 55}, QColor(0, 252, 3)}, {{50, 27}, QColor(128, 127, 0)}, {{50, 99}, QColor(0, 3, 252)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *fill = find(c.name);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->property("start").toPointF(), c.start);
        EXPECT_EQ(fill->property("end").toPointF(), c.end);
        for (const auto &[at, colour] : c.pixels) {
            const QColor shown = frame.pixelColor(fill->mapToScene(at).toPoint());
            EXPECT_NEAR(shown.red(), colour.red(), 6) << at.x() << "," << at.y();
            EXPECT_NEAR(shown.green(), colour.green(), 6) << at.x() << "," << at.y();
            EXPECT_NEAR(shown.blue(), colour.blue(), 6) << at.x() << "," << at.y();
        }
    }
    // A round corner shows what lies under the box.
    QQuickItem *diagonal = find("diagonal");
    EXPECT_EQ(frame.pixelColor(diagonal->mapToScene(QPointF(199, 0)).toPoint()), QColor(Qt::white));
    // The end points follow a new size.
    diagonal->setSize(QSizeF(120, 60));
    EXPECT_EQ(diagonal->property("start").toPointF(), QPointF(120, 0));
    EXPECT_EQ(diagonal->property("end").toPointF(), QPointF(0, 60));

    // A hidden fill draws nothing; shown again it is drawn in what it was given meanwhile (as a kept
    // page is after a theme switch) and at its new size.
    QQuickItem *down = find("down");
    const QPoint inside = down->mapToScene(QPointF(50, 80)).toPoint();
    const QPoint grown = down->mapToScene(QPointF(50, 104)).toPoint();
    QQuickItem *row = down->parentItem();
    row->setVisible(false);
    settlePopups(*view);
    EXPECT_EQ(view->grabWindow().pixelColor(inside), QColor(Qt::white));
    down->setProperty("colors", QVariantList{QStringLiteral("#FFFF00"), QStringLiteral("#FFFF00")});
    down->setHeight(130);
    row->setVisible(true);
    settlePopups(*view);
    const QImage shown = view->grabWindow();
    EXPECT_EQ(shown.pixelColor(inside), QColor(255, 255, 0));
    EXPECT_EQ(shown.pixelColor(grown), QColor(255, 255, 0));
}

// A new fixed size grows the button over 180 ms as a hover fades its colour, and the items after
// it move along; its first size, and a size given with a change from outside (a theme switch),
// show at once.
TEST_F(ControlsTest, AButtonMovesToANewFixedSizeOverTime)
{
    start();
    QQuickItem *column = place("Column { x: 20; y: 20\n"
                               " HotelButton { objectName: 'sized'; fixedWidth: 120; fixedHeight: 40\n"
                               "  color: HotelApp.theme.secondaryFill }\n"
                               " Item { objectName: 'below'; width: 10; height: 10 } }");
    ASSERT_NE(column, nullptr);
    QQuickItem *button = find("sized");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width(), 120);
    EXPECT_EQ(button->height(), 40);

    button->setProperty("fixedHeight", 60);
    waitUntil([&] { return button->height() > 40 && find("below")->y() > 40; });
    EXPECT_GT(button->height(), 40);
    EXPECT_LT(button->height(), 60);
    EXPECT_GT(find("below")->y(), 40);
    EXPECT_LT(find("below")->y(), 60);
    waitUntil([&] { return button->height() == 60 && find("below")->y() == 60; });
    EXPECT_EQ(button->height(), 60);
    EXPECT_EQ(find("below")->y(), 60);

    home->changeTheme();
    button->setProperty("fixedWidth", 160);
    EXPECT_EQ(button->width(), 160);
}

TEST_F(ControlsTest, SelectReportsTheChoiceAgainAndSwallowsTheOutsideClick)
{
    start();
    QQuickItem *root = place(
        "Item { width: 600; height: 600\n"
        " property int behindClicks: 0\n"
        " property var chosen: []\n"
        " HotelButton { objectName: 'behind'; x: 20; y: 500; width: 200; height: 60; onTapped: parent.behindClicks++ }\n"
        " HotelSelect { objectName: 'sel'; x: 20; y: 20; width: 260; value: 'b'\n"
        "   options: [['a', 'أولى'], ['b', 'ثانية'], ['c', 'ثالثة']]\n"
        "   onChanged: (v) => parent.chosen = parent.chosen.concat([v]) } }");
    ASSERT_NE(root, nullptr);
    click("sel-field");
    QQuickItem *list = find("select-option-a");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_NEAR(list->mapToScene({0, 0}).y(), find("sel-field")->mapToScene({0, 0}).y() + find("sel-field")->height() + 7 + 6, 1.5);
    click("select-option-b");
    EXPECT_EQ(root->property("chosen").toStringList(), QStringList{"b"});

    click("sel-field");
    ASSERT_NE(find("select-option-c"), nullptr);
    ASSERT_TRUE(find("select-option-c")->isVisible());
    click("behind");  // outside the open list
    EXPECT_EQ(root->property("behindClicks").toInt(), 0);
    EXPECT_TRUE(!find("select-option-c") || !find("select-option-c")->isVisible());
    click("behind");
    EXPECT_EQ(root->property("behindClicks").toInt(), 1);
}

QFuture<void> failing(std::exception_ptr error)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

TEST_F(ControlsTest, ConfirmDeleteOutcomes)
{
    start();
    const struct {
        const char *name;
        std::function<QFuture<void>()> run;
        bool closes;
        const char *toast;
    } cases[] = {
        {"store refusal", [] { return failing(std::make_exception_ptr(StoreError("لا يمكن حذف غرفة محجوزة"))); },
         false, "لا يمكن حذف غرفة محجوزة"},
        {"other failure", [] { return failing(std::make_exception_ptr(std::runtime_error("disk"))); }, false,
         "تعذر تنفيذ الحذف"},
        {"thrown at once", []() -> QFuture<void> { throw std::runtime_error("x"); }, false, "تعذر تنفيذ الحذف"},
        {"success", [] { return QtFuture::makeReadyFuture(); }, true, "تم الحذف"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFuture<void> closed = confirm->ask("سيتم حذف الغرفة", "تم الحذف", "حذف الغرفة", c.run);
        settlePopups(*view);
        ASSERT_TRUE(find("confirm-action")->isVisible());
        EXPECT_EQ(textOf("confirm-message"), "سيتم حذف الغرفة");
        click("confirm-action");
        ASSERT_TRUE(waitUntil([&] { return toast->isVisible() && !confirm->busy(); }));
        EXPECT_EQ(toast->message(), c.toast);
        EXPECT_EQ(confirm->isOpen(), !c.closes);
        EXPECT_EQ(closed.isFinished(), c.closes);
        if (!c.closes) {
            // The toast lies over the dialog without blocking it.
            click("confirm-cancel");
            waitUntil([&] { return closed.isFinished(); });
            EXPECT_TRUE(closed.isFinished());
        }
    }
}

TEST_F(ControlsTest, CancellingRunsNothing)
{
    start();
    int runs = 0;
    QFuture<void> closed = confirm->ask("m", "s", "t", [&] {
        ++runs;
        return QtFuture::makeReadyFuture();
    });
    settlePopups(*view);
    key(Qt::Key_Escape);  // the back action closes the dialog, not the page
    waitUntil([&] { return closed.isFinished(); });
    EXPECT_TRUE(closed.isFinished());
    EXPECT_FALSE(confirm->isOpen());
    EXPECT_EQ(runs, 0);
}

TEST_F(ControlsTest, ActionTellsEachOutcome)
{
    start();
    const struct {
        QFuture<void> change;
        const char *toast;
    } cases[] = {
        {QtFuture::makeReadyFuture(), "تم الحفظ"},
        {failing(std::make_exception_ptr(StoreError("اكتب اسم الفندق"))), "اكتب اسم الفندق"},
        {failing(std::make_exception_ptr(std::runtime_error("x"))), "تعذر حفظ التغييرات"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(waitFor(toast->report(c.change, "تم الحفظ")));
        EXPECT_EQ(toast->message(), c.toast);
    }
    // Once the home screen is gone, outcomes are not told.
    toast->end();
    toast->report(QtFuture::makeReadyFuture(), "بعد");
    EXPECT_NE(toast->message(), "بعد");
}

}  // namespace
}  // namespace rivanta::test

namespace rivanta::test {
namespace {

// Kurdish letters that Cairo lacks are drawn by the shipped Noto Sans Arabic, whatever fonts the
// machine has, at every weight the screens use.
TEST_F(ControlsTest, AKurdishNameIsDrawnWholeInTheShippedFaceThatHasItsLetters)
{
    start();
    const struct {
        const char *text;
        QStringList faces;
    } cases[] = {
        // Letters from two faces would not join: the whole name comes from Noto Sans Arabic.
        {"ڕێبوار ئەحمەد", {"Noto Sans Arabic"}},
        {"أحمد علي", {"Cairo"}},
    };
    for (const auto &c : cases) {
        for (const char *weight : {"Font.Normal", "Font.Bold"}) {
            SCOPED_TRACE(std::string(c.text) + " " + weight);
            QQuickItem *text =
                place(QByteArray("HotelText { text: \"") + c.text + "\"; font.weight: " + weight + " }");
            ASSERT_NE(text, nullptr);
            QTextLayout layout(text->property("text").toString(), text->property("font").value<QFont>());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            QStringList families;
            for (const QGlyphRun &run : layout.glyphRuns())
                families << run.rawFont().familyName();
            families.removeDuplicates();
            EXPECT_EQ(families, c.faces);
            delete text;
        }
    }
}

}  // namespace
}  // namespace rivanta::test
