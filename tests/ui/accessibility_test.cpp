#include "store/hotel_data.h"
#include "ui/shared/formatters.h"
#include "ui/shell/hotel_app.h"
#include "ui_fixture.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rivanta::test {
namespace {

struct Node {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
    QString description;
};

// What a screen reader is given: the tree under the window, as Qt builds it for the platform.
class AccessibilityTest : public UiFixture {
protected:
    // As when a screen reader listens: some of what it reads is only worked out then.
    void start(int width = 1280, int height = 800)
    {
        UiFixture::start(width, height);
        QAccessible::setActive(true);
        settlePopups(*view);
    }
    void TearDown() override { QAccessible::setActive(false); }

    // A hotel with two floors of rooms and `stays` stays in room 101, all but the first checked out.
    void seed(int rooms, int stays)
    {
        Json roomList = Json::array();
        for (int i = 1; i <= rooms; ++i)
            roomList.push_back(roomJson(1000 + i, std::to_string(100 + i).c_str(), 1 + i % 2, 60000,
                                        i == 1 && stays > 0 ? "occupied" : "available", i == 1 && stays > 0 ? "سارة" : ""));
        Json stayList = Json::array();
        for (int i = 1; i <= stays; ++i) {
            Json stay = stayJson(i, "101", "2025-03-01T10:00:00.000", i == 1 ? nullptr : "2025-03-03T10:00:00.000");
            stay["guest"] = i == 1 ? "سارة" : "نزيل " + std::to_string(i);
            stayList.push_back(std::move(stay));
        }
        QFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            Json{{"rivanta_data_v2", hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}), roomList, stayList)},
                 {"rivanta_theme", "light"}}
                .dump()));
    }

    HotelApp &app() const { return *hotelAppOf(*view); }

    static QAccessibleInterface *node(QQuickItem *item) { return QAccessible::queryAccessibleInterface(item); }

    std::vector<Node> tree() const
    {
        std::vector<Node> nodes;
        collect(QAccessible::queryAccessibleInterface(view.get()), nodes);
        return nodes;
    }

    // The nodes a screen reader would read out: not marked invisible.
    std::vector<Node> shown() const
    {
        std::vector<Node> nodes;
        for (const Node &node : tree())
            if (!node.state.invisible)
                nodes.push_back(node);
        return nodes;
    }

    static int count(const std::vector<Node> &nodes, QAccessible::Role role, const QString &name)
    {
        return int(std::count_if(nodes.begin(), nodes.end(),
                                 [&](const Node &node) { return node.role == role && node.name == name; }));
    }

    static const Node *first(const std::vector<Node> &nodes, QAccessible::Role role, const QString &name)
    {
        for (const Node &node : nodes)
            if (node.role == role && node.name == name)
                return &node;
        return nullptr;
    }

private:
    static void collect(QAccessibleInterface *node, std::vector<Node> &nodes)
    {
        if (!node)
            return;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child)
                continue;
            nodes.push_back(
                {child->role(), child->text(QAccessible::Name), child->state(), child->text(QAccessible::Description)});
            collect(child, nodes);
        }
    }

};

QString pageTitle(int page)
{
    return HotelHomeState::pageTitle(page);
}

TEST_F(AccessibilityTest, EachLayoutShowsItsOwnNavigationOnceAndHidesTheOther)
{
    const struct {
        int width;
        QList<int> entries;  // the navigation entries there are
        bool brand;          // the sidebar's brand lines
    } layouts[] = {{1280, {0, 1, 2, 3, 4}, true}, {700, {0, 1, 2, 3}, false}};
    start();
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.width);
        resize(layout.width);
        // The whole tree, invisible nodes included: hidden copies must be gone, not only marked.
        const std::vector<Node> nodes = tree();
        for (int page = 0; page <= 4; ++page)
            EXPECT_EQ(count(nodes, QAccessible::PageTab, pageTitle(page)), layout.entries.contains(page) ? 1 : 0)
                << pageTitle(page).toStdString();
        for (const char *brand : {"Rivanta", "نظام إدارة الفندق"})
            EXPECT_EQ(count(nodes, QAccessible::StaticText, brand), layout.brand ? 1 : 0) << brand;
        EXPECT_EQ(count(nodes, QAccessible::Button, "تبديل الوضع"), layout.brand ? 1 : 0);
        EXPECT_EQ(count(nodes, QAccessible::Button, "القائمة"), layout.brand ? 0 : 1);
    }
    // The drawer, once open, brings its own copy of the brand and the last entry.
    click("menu");
    ASSERT_TRUE(waitUntil([&] { return count(shown(), QAccessible::PageTab, pageTitle(4)) == 1; }));
    const std::vector<Node> nodes = tree();
    EXPECT_EQ(count(nodes, QAccessible::StaticText, "Rivanta"), 1);
    EXPECT_EQ(count(nodes, QAccessible::PageTab, pageTitle(4)), 1);
}

TEST_F(AccessibilityTest, HeadingTextsAreReadAndButtonLabelsOnlyOnce)
{
    start();
    click("nav-1");
    const std::vector<Node> nodes = shown();
    // The title is a heading a screen reader can jump to; the subtitle is plain text.
    EXPECT_EQ(count(nodes, QAccessible::Heading, home->title()), 1);
    EXPECT_EQ(count(nodes, QAccessible::StaticText, home->title()), 0);
    EXPECT_EQ(count(nodes, QAccessible::StaticText, home->subtitle()), 1);
    // The entries' own texts are their buttons' names, not extra texts (the page's title aside).
    for (int page : {0, 2, 3, 4})
        EXPECT_EQ(count(nodes, QAccessible::StaticText, pageTitle(page)), 0) << page;
}

TEST_F(AccessibilityTest, ButtonTextsAreLeftOutOnlyWhereTheNameSaysThem)
{
    const struct {
        const char *qml;
        int buttons;        // buttons named "نص"
        int texts, others;  // static texts "نص" and "3 غرف"
    } cases[] = {
        {"ActionButton { label: 'نص' }", 1, 0, 0},
        {"HotelButton { semanticLabel: 'نص'\n"
         " contentItem: Component { Column { Row { HotelText { text: 'نص' } } } } }",
         1, 0, 0},
        // A card that is a button keeps the texts its name does not say.
        {"HotelButton { semanticLabel: 'نص'\n"
         " contentItem: Component { Column { HotelText { text: 'نص' }\n HotelText { text: '3 غرف' } } } }",
         1, 0, 1},
        // Without a name the text is all a screen reader has.
        {"HotelButton { contentItem: Component { HotelText { text: 'نص' } } }", 0, 1, 0},
    };
    start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.qml);
        std::unique_ptr<QQuickItem> item(place(QByteArray("Item { width: 300; height: 60\n") + c.qml + " }"));
        const std::vector<Node> nodes = tree();
        EXPECT_EQ(count(nodes, QAccessible::Button, "نص"), c.buttons);
        EXPECT_EQ(count(nodes, QAccessible::StaticText, "نص"), c.texts);
        EXPECT_EQ(count(nodes, QAccessible::StaticText, "3 غرف"), c.others);
    }
}

TEST_F(AccessibilityTest, TheCurrentEntryIsReportedSelected)
{
    start();
    for (int width : {1280, 700}) {
        SCOPED_TRACE(width);
        resize(width);
        for (int current : {2, 0}) {
            home->navigate(current);
            settlePopups(*view);
            for (int page = 0; page <= 3; ++page) {
                const std::vector<Node> nodes = shown();
                // Tabs of one tab list, selected or not; never a check box, whose "checked" Orca
                // would say again for the tab already chosen.
                const Node *entry = first(nodes, QAccessible::PageTab, pageTitle(page));
                ASSERT_NE(entry, nullptr) << page;
                EXPECT_TRUE(entry->state.selectable) << page;
                EXPECT_EQ(bool(entry->state.selected), page == current) << page;
                EXPECT_FALSE(entry->state.checked || entry->state.checkable) << page;
            }
        }
    }
}

TEST_F(AccessibilityTest, ToastsAreNotificationsAnnouncedEachTimeOneShows)
{
    start();
    QQuickItem *toast = find("toast");
    ASSERT_NE(toast, nullptr);
    QQuickItem *alert = nullptr;
    for (QQuickItem *child : toast->childItems())
        if (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(child))
            if (node->role() == QAccessible::Notification)
                alert = child;
    ASSERT_NE(alert, nullptr);
    // Qt tells a screen reader (ObjectShow: "showing") each time the notification comes into view;
    // Orca speaks a notification then, and leaves an alert unspoken.
    int shows = 0;
    // Let go before this frame ends: the window, torn down later, hides the alert once more.
    const std::unique_ptr<QObject> counting = std::make_unique<QObject>();
    QObject::connect(alert, &QQuickItem::visibleChanged, counting.get(), [&] { shows += alert->isVisible(); });

    click("theme-toggle");
    ASSERT_TRUE(waitUntil([&] { return this->toast->isVisible(); }));
    // Readable from its first frame: the entrance fades what holds the alert, not the alert.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(alert)->state().invisible);
    const std::vector<Node> nodes = shown();
    EXPECT_EQ(count(nodes, QAccessible::Notification, "تم تغيير المظهر"), 1);
    EXPECT_EQ(count(nodes, QAccessible::StaticText, "تم تغيير المظهر"), 0);  // said once, by the notification
    EXPECT_EQ(shows, 1);

    // A toast replacing a shown one is announced as well, even with the same words.
    for (const char *message : {"الثاني", "الثاني"}) {
        this->toast->show(message);
        settlePopups(*view);
        waitUntil([&] { return QAccessible::queryAccessibleInterface(alert)->text(QAccessible::Name) == message; });
        EXPECT_EQ(QAccessible::queryAccessibleInterface(alert)->text(QAccessible::Name), message);
    }
    EXPECT_EQ(shows, 3);

    ASSERT_TRUE(waitUntil([&] { return !this->toast->isVisible(); }, 5000));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(alert)->state().invisible);
    EXPECT_EQ(count(shown(), QAccessible::Notification, "الثاني"), 0);
}

TEST_F(AccessibilityTest, SelectNamesItsFieldAndOptions)
{
    start();
    std::unique_ptr<QQuickItem> item(place("HotelSelect { objectName: 'status'; semanticLabel: 'الحالة'; value: 'b'\n"
                                           " options: [['a', 'متاحة'], ['b', 'محجوزة']] }"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(count(shown(), QAccessible::ComboBox, "الحالة، محجوزة"), 1);
    click("status-field");
    ASSERT_TRUE(waitUntil([&] { return first(shown(), QAccessible::ListItem, "متاحة") != nullptr; }));
    const std::vector<Node> nodes = shown();
    // The open list is the combo box's list of options, not a dialog of check boxes.
    EXPECT_EQ(count(nodes, QAccessible::List, "الحالة"), 1);
    EXPECT_EQ(count(nodes, QAccessible::Dialog, "الحالة"), 0);
    const struct {
        const char *label;
        bool selected;
    } options[] = {{"متاحة", false}, {"محجوزة", true}};
    for (const auto &option : options) {
        const Node *node = first(nodes, QAccessible::ListItem, option.label);
        ASSERT_NE(node, nullptr) << option.label;
        EXPECT_EQ(bool(node->state.selected), option.selected) << option.label;
        EXPECT_FALSE(node->state.checked) << option.label;
    }
    // The chosen option's label is the field's name's end, not an extra text.
    EXPECT_EQ(count(nodes, QAccessible::StaticText, "محجوزة"), 0);
}

TEST_F(AccessibilityTest, TheLoadErrorIsRead)
{
    QFile file(dir.filePath("preferences.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"rivanta_data_v2":"{not json"})");
    file.close();
    view = std::make_unique<QQuickView>();
    view->resize(800, 600);
    ASSERT_TRUE(startApp(*view, {file.fileName()}));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(count(shown(), QAccessible::StaticText, QString::fromUtf8(kLoadErrorMessage)), 1);
}

// The sidebar scrolls on a low window, so its last entry can still be reached.
TEST_F(AccessibilityTest, ALowWindowScrollsTheSidebarToItsLastEntry)
{
    start(1280, 320);
    QQuickItem *last = find("nav-4");
    ASSERT_NE(last, nullptr);
    const auto inWindow = [&] {
        const QRectF box = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        return box.top() >= 0 && box.bottom() <= view->height();
    };
    ASSERT_FALSE(inWindow());

    // The wheel over the sidebar brings it up, and a click on it works.
    const QPointF over = find("sidebar")->mapToScene(QPointF(100, 200));
    for (int i = 0; i < 8; ++i) {
        QWheelEvent wheel(over, view->mapToGlobal(over), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        // Steps apart in time, as a wheel turns: one moment would read as a single step.
        wheel.setTimestamp(ulong(1000 + 100 * i));
        QCoreApplication::sendEvent(view.get(), &wheel);
    }
    ASSERT_TRUE(waitUntil([&] { return inWindow(); }, 2000));
    click("nav-4");
    EXPECT_EQ(home->page(), 4);

    // Back at the top, keyboard focus on the entry scrolls it into view.
    find("sidebar-scroll")->setProperty("contentY", 0);
    ASSERT_FALSE(inWindow());
    find("nav-4-button")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(inWindow());
}


TEST_F(AccessibilityTest, ARefusedSaveIsAnnouncedEachTimeItIsRefused)
{
    seed(1, 0);
    start();
    home->navigate(2);
    settlePopups(*view);
    click("floor-2");
    click("add-room");
    QQuickItem *notice = find("form-error-notice");
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(node(notice)->role(), QAccessible::Notification);
    int shows = 0;
    const std::unique_ptr<QObject> counting = std::make_unique<QObject>();
    QObject::connect(notice, &QQuickItem::visibleChanged, counting.get(), [&] { shows += notice->isVisible(); });

    click("رقم الغرفة");
    for (const char c : {'1', '0', '1'})
        QTest::keyClick(view.get(), c);
    // The same refusal twice: spoken twice.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return shows == attempt; }, 2000)) << attempt;
        EXPECT_EQ(node(notice)->text(QAccessible::Name), "رقم الغرفة موجود");
    }
    const std::vector<Node> nodes = shown();
    EXPECT_EQ(count(nodes, QAccessible::Notification, "رقم الغرفة موجود"), 1);
    EXPECT_EQ(count(nodes, QAccessible::StaticText, "رقم الغرفة موجود"), 0);
    EXPECT_EQ(count(nodes, QAccessible::Heading, app().form()->title()), 1);
}

TEST_F(AccessibilityTest, AStayRowIsOneItemNamedByItsGuestAndDescribedByItsCells)
{
    seed(2, 2);
    start();
    home->navigate(1);
    settlePopups(*view);
    const BookingRowsModel &rows = *app().reservations()->rows();
    // The rest of the row in the table's order; what each cell holds is the model's to work out.
    const auto cells = [&](const QString &id, const char *status) {
        for (int i = 0; i < rows.count(); ++i) {
            if (rows.value(i, "reservationId").toString() != id)
                continue;
            return "رقم الهاتف 0770، الغرفة 101، الدخول " + rows.value(i, "checkin").toString() + "، الأيام " +
                   rows.value(i, "days").toString() + "، " + status + "، المبلغ المتبقي " +
                   rows.value(i, "remaining").toString() + "، تسجيل الدخول غير صادر";
        }
        return QString();
    };
    const struct {
        const char *id, *guest, *status;
        bool identity;  // after a search, the identity column comes first
    } cases[] = {
        {"1", "سارة", "داخل الفندق", false},
        {"2", "نزيل 2", "تم الخروج", false},
        {"1", "سارة", "داخل الفندق", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.identity ? " with identity" : ""));
        if (c.identity && !app().reservations()->identity()) {
            click("search");
            QTest::keyClick(view.get(), 'a');
            waitUntil([&] { return app().reservations()->identity(); });
            ASSERT_TRUE(app().reservations()->identity());
            settlePopups(*view);
        }
        QQuickItem *row = find(QString("booking-row-") + c.id);
        ASSERT_NE(row, nullptr);
        QAccessibleInterface *face = node(row);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_TRUE(face->state().focusable);
        EXPECT_EQ(face->text(QAccessible::Name), c.guest);
        EXPECT_EQ(face->text(QAccessible::Description),
                  (c.identity ? QString("رقم الهوية A123، ") : QString()) + cells(c.id, c.status));
    }
    // Every checked-in row has a check-out link: its name says whose.
    QQuickItem *link = find("checkout-1");
    ASSERT_TRUE(link && link->isVisible());
    EXPECT_EQ(node(link)->text(QAccessible::Name), "تسجيل خروج سارة");
    EXPECT_FALSE(find("checkout-2")->isVisible());
}

TEST_F(AccessibilityTest, CardsReadTheirMainFacts)
{
    seed(4, 1);  // floor 1: rooms 102 and 104; floor 2: 101 (taken) and 103
    start();
    home->navigate(2);
    settlePopups(*view);
    const struct {
        const char *card, *name, *description;
    } floors[] = {
        {"floor-1-button", "فتح الطابق 1", "غرفتان في هذا الطابق، متاحة 2، محجوزة 0، صيانة 0"},
        {"floor-2-button", "فتح الطابق 2", "غرفتان في هذا الطابق، متاحة 1، محجوزة 1، صيانة 0"},
    };
    for (const auto &floor : floors) {
        QQuickItem *card = find(floor.card);
        ASSERT_NE(card, nullptr) << floor.card;
        EXPECT_EQ(node(card)->text(QAccessible::Name), floor.name);
        EXPECT_EQ(node(card)->text(QAccessible::Description), floor.description);
    }
    click("floor-2");
    QQuickItem *room = find("room-1001");
    ASSERT_NE(room, nullptr);
    QAccessibleInterface *card = node(room);
    EXPECT_EQ(card->role(), QAccessible::Grouping);
    const QStringList facts = card->text(QAccessible::Name).split("، ");
    ASSERT_EQ(facts.size(), 6) << facts.join('|').toStdString();
    EXPECT_EQ(facts[0], "الغرفة 101");
    EXPECT_EQ(facts[3], "اسم النزيل سارة");
    EXPECT_EQ(facts[5], "سعر الليلة " + money(60000));
    // Tab reaches the card at its status select, which sits inside it.
    QQuickItem *select = find("status-1001-field-button");
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(room->isAncestorOf(select));
}

// A drop-down is a combo box to a screen reader, collapsed until its list opens.
TEST_F(AccessibilityTest, ADropDownIsAComboBoxThatSaysWhetherItIsOpen)
{
    seed(2, 1);
    start();
    click("nav-2");
    click("floor-2");
    QQuickItem *select = find("status-1001-field-button");
    ASSERT_NE(select, nullptr);
    QAccessibleInterface *box = node(select);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_TRUE(box->state().expandable);
    EXPECT_FALSE(box->state().expanded);
    click("status-1001-field");
    EXPECT_TRUE(node(select)->state().expanded);
    // A plain button stays a button.
    EXPECT_EQ(node(find("theme-toggle-button"))->role(), QAccessible::Button);
}

// Dialogs are also modal to a screen reader.
TEST_F(AccessibilityTest, PageAndDialogTitlesAreHeadings)
{
    seed(2, 1);
    start();
    for (int page = 0; page <= 4; ++page) {
        home->navigate(page);
        settlePopups(*view);
        EXPECT_EQ(count(shown(), QAccessible::Heading, home->title()), 1) << page;
    }
    const struct {
        const char *name;
        std::function<void()> open;
        std::function<QString()> title;
    } dialogs[] = {
        {"booking", [&] { app().reservations()->openBooking(); }, [&] { return app().form()->title(); }},
        {"details", [&] { app().reservationDialogs()->openDetails("1"); }, [] { return QString("سارة"); }},
        {"check-out", [&] { app().reservationDialogs()->openCheckout("1"); },
         [] { return QString("تأكيد مغادرة النزيل"); }},
    };
    for (const auto &dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        dialog.open();
        settle(*view);
        const std::vector<Node> nodes = shown();
        EXPECT_EQ(count(nodes, QAccessible::Heading, dialog.title()), 1);
        // The dialog's frame says it is modal.
        EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(),
                                [](const Node &n) { return n.role == QAccessible::Dialog && n.state.modal; }));
        key(Qt::Key_Escape);
    }
}

TEST_F(AccessibilityTest, ChipsAndTabsReportTheChosenOne)
{
    seed(2, 1);
    start();
    home->navigate(1);
    settlePopups(*view);
    // Roles whose checked state Orca speaks.
    const auto checked = [&](const QString &name, QAccessible::Role role) {
        QQuickItem *item = find(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        if (!item)
            return false;
        EXPECT_EQ(node(item)->role(), role) << name.toStdString();
        return bool(node(item)->state().checked);
    };

    app().reservations()->openBooking();
    settle(*view);
    EXPECT_TRUE(checked("booking-capacity-all", QAccessible::RadioButton));
    EXPECT_FALSE(checked("booking-capacity-2", QAccessible::RadioButton));
    click("booking-capacity-2");
    EXPECT_FALSE(checked("booking-capacity-all", QAccessible::RadioButton));
    EXPECT_TRUE(checked("booking-capacity-2", QAccessible::RadioButton));
    // Choosing the chosen chip again leaves it chosen.
    click("booking-capacity-2");
    EXPECT_TRUE(checked("booking-capacity-2", QAccessible::RadioButton));
    key(Qt::Key_Escape);

    app().reservationDialogs()->openDetails("1");
    settle(*view);
    // The sections are page tabs: the chosen one selected, also when clicked again; none checked.
    for (int chosen : {0, 2, 2}) {
        click(QString("reservation-tab-%1").arg(chosen));
        for (int tab = 0; tab < 3; ++tab) {
            QAccessibleInterface *face = node(find(QString("reservation-tab-%1-button").arg(tab)));
            EXPECT_EQ(face->role(), QAccessible::PageTab);
            EXPECT_EQ(bool(face->state().selected), tab == chosen) << chosen << tab;
            EXPECT_FALSE(face->state().checked) << chosen << tab;
            EXPECT_EQ(face->parent()->role(), QAccessible::PageTabList);
        }
    }
}

// Fully inside the window and inside every view it scrolls with.
::testing::AssertionResult fullyShown(QQuickItem *item, const QSize &window)
{
    const QRectF box = item->mapRectToScene(item->boundingRect());
    if (!QRectF(QPointF(0, 0), window).adjusted(-1, -1, 1, 1).contains(box))
        return ::testing::AssertionFailure() << "outside the window";
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (view->inherits("QQuickFlickable") &&
            !view->mapRectToScene(view->boundingRect()).adjusted(-1, -1, 1, 1).contains(box))
            return ::testing::AssertionFailure() << "outside " << view->objectName().toStdString();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(AccessibilityTest, TabAndShiftTabScrollWhatTheyReachFullyIntoView)
{
    seed(12, 30);
    start(1280, 420);
    const struct {
        const char *name;
        std::function<void()> show;
    } pages[] = {
        {"dashboard", [&] { home->navigate(0); }},
        {"reservations", [&] { home->navigate(1); }},
        {"floors", [&] { home->navigate(2); }},
        {"a floor", [&] { app().rooms()->openFloor("1"); }},
        {"settings", [&] { home->navigate(3); }},
        {"about", [&] { home->navigate(4); }},
    };
    for (const auto &page : pages) {
        page.show();
        settle(*view);
        QQuickItem *body = find("page-body")->childItems().value(0);
        ASSERT_NE(body, nullptr);
        // The shown view, whichever holder keeps it.
        auto *list = body->property("item").value<QQuickItem *>();
        ASSERT_TRUE(list && list->inherits("QQuickFlickable")) << page.name;
        double furthest = 0;
        for (const auto &[direction, modifiers] : {std::pair{Qt::Key_Tab, Qt::NoModifier},
                                                   std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
            for (int step = 0; step < 40; ++step) {
                key(direction, modifiers);
                QQuickItem *focused = view->activeFocusItem();
                ASSERT_NE(focused, nullptr);
                if (focused->width() <= 0 || focused->height() <= 0)
                    continue;
                EXPECT_TRUE(fullyShown(focused, view->size()))
                    << page.name << " step " << step << (direction == Qt::Key_Tab ? " Tab " : " Shift+Tab ")
                    << focused->objectName().toStdString();
                furthest = std::max(furthest, list->property("contentY").toDouble() - list->property("originY").toDouble());
            }
        }
        // The page is longer than the window: the keyboard had to scroll it.
        EXPECT_GT(furthest, 0) << page.name;
    }
}

TEST_F(AccessibilityTest, KeyboardFocusScrollsJustEnoughAndTheMouseNotAtAll)
{
    start();
    std::unique_ptr<QQuickItem> item(place("Flickable { objectName: 'view'; width: 100; height: 100\n"
                                           " contentHeight: 1000\n"
                                           " Item { objectName: 'target'; width: 10 }\n"
                                           " Item { objectName: 'elsewhere' } }"));
    ASSERT_NE(item, nullptr);
    QQuickItem *target = find("target");
    const struct {
        const char *name;
        double y, height, from;
        Qt::FocusReason reason;
        double to;
    } cases[] = {
        {"below", 300, 20, 0, Qt::TabFocusReason, 226},  // its bottom and 6 of margin at the view's bottom
        {"above", 300, 20, 500, Qt::BacktabFocusReason, 294},
        {"already shown", 300, 20, 250, Qt::TabFocusReason, 250},
        {"taller than the view", 300, 150, 0, Qt::TabFocusReason, 294},
        {"at the content's end", 990, 10, 0, Qt::TabFocusReason, 900},
        {"at the content's start", 2, 10, 500, Qt::BacktabFocusReason, 0},
        {"by the mouse", 300, 20, 0, Qt::MouseFocusReason, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        find("elsewhere")->forceActiveFocus(Qt::MouseFocusReason);
        target->setY(c.y);
        target->setHeight(c.height);
        item->setProperty("contentY", c.from);
        target->forceActiveFocus(c.reason);
        EXPECT_EQ(item->property("contentY").toDouble(), c.to);
    }
}

}  // namespace
}  // namespace rivanta::test

namespace rivanta::test {
namespace {

class KeyboardDayTest : public AccessibilityTest {
protected:
    QQuickItem *focused() const { return view->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    QAccessibleInterface *focusedNode() const { return focused() ? node(focused()) : nullptr; }
    bool inside(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item && focused() && item->isAncestorOf(focused());
    }
};

// Choosing a page puts the keyboard on its heading, which says the title and the subtitle; the next
// Tab is the page's first control, not the window's first.
TEST_F(KeyboardDayTest, AChosenPageHasTheFocusOnItsHeading)
{
    seed(2, 1);
    start();
    for (int page : {1, 2, 3, 4, 0, 0}) {
        SCOPED_TRACE(page);
        find(QString("nav-%1-button").arg(page))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return focusedName() == "page-title" && focused()->isVisible(); }))
            << focusedName().toStdString();
        EXPECT_EQ(focusedNode()->role(), QAccessible::Heading);
        EXPECT_EQ(focusedNode()->text(QAccessible::Name), pageTitle(page));
        EXPECT_EQ(focusedNode()->text(QAccessible::Description), HotelHomeState::pageSubtitle(page));
        key(Qt::Key_Tab);
        EXPECT_TRUE(inside("page-body")) << focusedName().toStdString();
    }
    // F1 and the back key say where they lead as well.
    key(Qt::Key_F1);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "page-title"; }));
    EXPECT_EQ(focusedNode()->text(QAccessible::Name), pageTitle(4));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "page-title" && home->page() == 0; }));
    EXPECT_EQ(focusedNode()->text(QAccessible::Name), pageTitle(0));
}

// A filled field reached by Tab holds its text selected, so typing replaces it; and its text is one
// run of Arabic attributes, without which Orca reads none of it (Qt gives each character an empty
// run) and with which it can choose an Arabic voice.
TEST_F(KeyboardDayTest, AFieldReachedByTabIsReadWholeAndTypingReplacesIt)
{
    seed(1, 0);
    start();
    home->navigate(3);
    settle(*view);
    find("settings-address")->forceActiveFocus(Qt::MouseFocusReason);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusedName(), "settings-name");
    EXPECT_EQ(focused()->property("selectedText").toString(), "فندق النخيل");
    QAccessibleTextInterface *text = focusedNode()->textInterface();
    ASSERT_NE(text, nullptr);
    for (int offset : {0, 5, 11}) {
        int start = -1, end = -1;
        EXPECT_EQ(text->attributes(offset, &start, &end), "language:ar;") << offset;
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 11);
    }
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(11, QAccessible::LineBoundary, &start, &end), "فندق النخيل");
    for (const char c : std::string("Rivanta"))
        QTest::keyClick(view.get(), c);
    EXPECT_EQ(textOf("settings-name"), "Rivanta");
    // Forwards too; a click leaves the caret where it lands.
    key(Qt::Key_Tab);
    EXPECT_EQ(focused()->property("selectedText").toString(), "07701234567");
    click("settings-address");
    EXPECT_EQ(find("settings-address")->property("selectedText").toString(), "");
}

// Each dialog takes the focus when it opens (the preview on "حفظ"), keeps Tab and Shift+Tab inside,
// is a modal dialog named by its title, and gives the focus back to its opener when it closes.
TEST_F(KeyboardDayTest, DialogsTakeTheFocusKeepTabInsideAndGiveItBack)
{
    seed(2, 1);
    start();
    home->navigate(1);
    settle(*view);
    const auto walk = [&](QQuickItem *body, const QStringList &reached) {
        QStringList seen;
        for (const auto &[direction, modifiers] :
             {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
            for (int step = 0; step < 14; ++step) {
                key(direction, modifiers);
                ASSERT_TRUE(focused() && body->isAncestorOf(focused())) << step << " " << focusedName().toStdString();
                seen << focusedName();
            }
        }
        for (const QString &name : reached)
            EXPECT_TRUE(seen.contains(name)) << name.toStdString() << " in " << seen.join(' ').toStdString();
    };
    const auto dialogNamed = [&](const QString &name) {
        for (QAccessibleInterface *at = focusedNode(); at; at = at->parent())
            if (at->role() == QAccessible::Dialog)
                return at->text(QAccessible::Name) == name && at->state().modal;
        return false;
    };

    // The booking form: on its first field.
    find("new-booking-button")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "اسم النزيل"; })) << focusedName().toStdString();
    EXPECT_TRUE(dialogNamed(app().form()->title()));
    // The whole dialog: its buttons sit under the scrolled body, not in it.
    QQuickItem *formDialog = find("form-title");
    while (formDialog->parentItem() && formDialog->parentItem()->parentItem() != view->contentItem())
        formDialog = formDialog->parentItem();
    walk(formDialog, {"form-submit-button", "form-cancel-button", "booking-checkin"});
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "new-booking-button"; })) << focusedName().toStdString();

    // The details, then the receipt's preview from its card.
    find("booking-row-1")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return inside("reservation-details-dialog"); })) << focusedName().toStdString();
    EXPECT_TRUE(dialogNamed("سارة"));
    click("reservation-tab-2");
    find("document-receipt-button")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "document-save-button"; }, 5000))
        << focusedName().toStdString();
    EXPECT_EQ(focusedNode()->text(QAccessible::Name), "حفظ");
    EXPECT_TRUE(dialogNamed("تسجيل دخول النزيل"));
    walk(find("document-stage")->parentItem(),
         {"document-save-button", "document-print-button", "document-share-button", "close-document-preview"});
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "booking-row-1"; })) << focusedName().toStdString();

    // A check-out from the row's link: the invoice's preview takes the focus, and gives it back to
    // the row, the link having gone with the stay's check-out.
    find("checkout-1")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return inside("checkout-dialog") || focusedName() == "checkout-cancel-button"; }, 3000))
        << focusedName().toStdString();
    EXPECT_TRUE(dialogNamed("تأكيد مغادرة النزيل"));
    app().reservationDialogs()->confirmCheckout();
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "document-save-button"; }, 5000))
        << focusedName().toStdString();
    EXPECT_TRUE(dialogNamed("تسجيل خروج النزيل"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "booking-row-1"; })) << focusedName().toStdString();
}

// The focus ring marks where the keyboard is, so it shows for a focus the keyboard brought (Tab, a
// key that opened or closed a dialog) and never for one a click left: not on a clicked control, not
// in a dialog the mouse opened, not on the opener the focus goes back to after a click closed it.
TEST_F(KeyboardDayTest, TheFocusRingShowsOnlyForAFocusTheKeyboardBrought)
{
    seed(2, 1);
    start();
    home->navigate(1);
    settle(*view);
    const auto rings = [&] {
        QStringList shown;
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
            for (QQuickItem *child : item->childItems()) {
                if (child->isVisible() && child->property("showsFocus").toBool())
                    shown << child->objectName();
                visit(child);
            }
        };
        visit(view->contentItem());
        return shown;
    };
    const auto ringOnFocused = [&] { return rings() == QStringList{focusedName()}; };

    // A control clicked shows none, even one the keyboard had reached before; Tab brings it back.
    key(Qt::Key_Tab);
    for (int step = 0; step < 20 && !focused()->property("showsFocus").isValid(); ++step)
        key(Qt::Key_Tab);
    const QString reached = focusedName();
    ASSERT_TRUE(ringOnFocused()) << reached.toStdString() << " " << rings().join(' ').toStdString();
    click(reached);
    EXPECT_EQ(rings(), QStringList{}) << reached.toStdString();
    key(Qt::Key_Tab);
    EXPECT_TRUE(ringOnFocused()) << focusedName().toStdString() << " " << rings().join(' ').toStdString();

    const struct {
        const char *opener, *closer;
    } dialogs[] = {
        {"new-booking-button", "form-cancel-button"},
        {"booking-row-1", "close-payment-dialog"},
    };
    for (const auto &d : dialogs) {
        for (const bool byKeyboard : {false, true}) {
            SCOPED_TRACE(std::string(d.opener) + (byKeyboard ? " by the keyboard" : " by the mouse"));
            if (byKeyboard) {
                find(d.opener)->forceActiveFocus(Qt::TabFocusReason);
                key(Qt::Key_Return);
            } else {
                click(d.opener);
            }
            ASSERT_TRUE(waitUntil([&] { return focused() && focusedName() != d.opener && focused()->isVisible(); }));
            settlePopups(*view);
            // In the dialog: on its first control when the keyboard opened it, nowhere otherwise.
            if (!byKeyboard) {
                EXPECT_EQ(rings(), QStringList{}) << focusedName().toStdString();
            } else if (focused()->property("showsFocus").isValid()) {
                EXPECT_TRUE(ringOnFocused()) << focusedName().toStdString() << ": " << rings().join(' ').toStdString();
            }
            if (byKeyboard)
                key(Qt::Key_Escape);
            else
                click(d.closer);
            // The focus goes back to the opener either way; only the ring follows the input.
            ASSERT_TRUE(waitUntil([&] { return focusedName() == d.opener; })) << focusedName().toStdString();
            settlePopups(*view);
            EXPECT_EQ(rings(), byKeyboard ? QStringList{d.opener} : QStringList{});
        }
    }
}

// What a control stands for is in its name: a statistic's number, which document a card's button
// makes, a booking fact's label with its own value; the check-in date is reached and read.
TEST_F(KeyboardDayTest, ControlsSayTheirValues)
{
    seed(2, 1);
    start();
    settle(*view);
    EXPECT_EQ(node(find("stat-available-button"))->text(QAccessible::Name), "الغرف المتاحة، 1");
    EXPECT_EQ(count(shown(), QAccessible::StaticText, "1"), 0);

    app().reservationDialogs()->openDetails("1");
    settlePopups(*view);
    const QStringList labels = app().reservationDialogs()->property("tileLabels").toStringList();
    ASSERT_FALSE(labels.isEmpty());
    for (int i = 0; i < labels.size(); ++i) {
        QQuickItem *tile = find(QString("booking-tile-%1").arg(i));
        ASSERT_NE(tile, nullptr);
        // One static text saying both; the tile's texts are not read apart from it.
        QAccessibleInterface *facts = node(find(QString("booking-tile-%1-facts").arg(i)));
        ASSERT_NE(facts, nullptr);
        EXPECT_EQ(facts->role(), QAccessible::StaticText);
        EXPECT_EQ(facts->text(QAccessible::Name), labels[i] + "، " + tile->property("value").toString());
        for (int child = 0; child < facts->childCount(); ++child)
            EXPECT_NE(facts->child(child)->role(), QAccessible::StaticText) << i;
    }
    click("reservation-tab-2");
    EXPECT_EQ(node(find("document-receipt-button"))->text(QAccessible::Name), "إنشاء، تسجيل دخول النزيل");
    EXPECT_EQ(node(find("document-invoice-button"))->text(QAccessible::Name), "إنشاء، تسجيل خروج النزيل");
    EXPECT_EQ(count(shown(), QAccessible::StaticText, "إنشاء"), 0);
    key(Qt::Key_Escape);
    settlePopups(*view);

    app().reservations()->openBooking();
    settlePopups(*view);
    QQuickItem *checkin = find("booking-checkin");
    ASSERT_NE(checkin, nullptr);
    EXPECT_TRUE(checkin->isEnabled());
    EXPECT_TRUE(checkin->activeFocusOnTab());
    EXPECT_FALSE(node(checkin)->state().disabled);
    EXPECT_TRUE(node(checkin)->state().readOnly);
    EXPECT_EQ(node(checkin)->textInterface()->text(0, -1).isEmpty(), false);
}

// Ticking a day says what the guest owes now, each time.
TEST_F(KeyboardDayTest, TickingADayAnnouncesTheNewRemainingAmount)
{
    seed(2, 1);
    start();
    app().reservationDialogs()->openDetails("1");
    settlePopups(*view);
    click("reservation-tab-1");
    QQuickItem *notice = find("remaining-notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(node(notice)->role(), QAccessible::Notification);
    int shows = 0;
    const std::unique_ptr<QObject> counting = std::make_unique<QObject>();
    QObject::connect(notice, &QQuickItem::visibleChanged, counting.get(), [&] { shows += notice->isVisible(); });
    QQuickItem *day = find("paid-day-1-1");
    ASSERT_NE(day, nullptr);
    for (int tick = 1; tick <= 2; ++tick) {
        const QString before = app().reservationDialogs()->remainingText();
        day->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return shows == tick; }, 3000)) << tick;
        EXPECT_NE(app().reservationDialogs()->remainingText(), before);
        EXPECT_EQ(node(notice)->text(QAccessible::Name),
                  "المبلغ المتبقي " + app().reservationDialogs()->remainingText());
    }
}

// After a room search the keyboard is on the room it found, not on the back link.
TEST_F(KeyboardDayTest, ARoomSearchPutsTheFocusOnTheFirstResult)
{
    seed(4, 1);
    start();
    const struct {
        const char *query, *view;  // the view of what was found
    } cases[] = {{"103", "floor-view"}, {"سارة", "floor-view"}, {"2", "rooms-overview"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        home->navigate(2);
        settle(*view);
        click("room-search");
        home->setRoomSearchText(QString::fromUtf8(c.query));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return inside(c.view) && focusedName().startsWith("status-"); }, 3000))
            << focusedName().toStdString();
        // The first card's status, the card saying which room it is.
        QQuickItem *grid = find(c.view);
        QQuickItem *first = nullptr;
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isAncestorOf(focused()));
        QAccessibleInterface *card = focusedNode();
        while (card && card->role() != QAccessible::Grouping)
            card = card->parent();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->text(QAccessible::Name).startsWith("الغرفة "));
    }
}

// A refused booking names what is missing, and the keyboard stays where it was, so Orca says the
// refusal alone instead of the whole dialog again.
TEST_F(KeyboardDayTest, ARefusedBookingNamesTheEmptyFieldsAndKeepsTheFocus)
{
    seed(2, 0);
    start();
    home->navigate(1);
    settle(*view);
    app().reservations()->openBooking();
    ASSERT_TRUE(waitUntil([&] { return focusedName() == "اسم النزيل"; }));
    key(Qt::Key_Tab);
    QTest::keyClick(view.get(), '7');
    key(Qt::Key_Tab);
    QTest::keyClick(view.get(), '0');
    QQuickItem *submit = find("form-submit-button");
    submit->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem *notice = find("form-error-notice");
    int shows = 0;
    const std::unique_ptr<QObject> counting = std::make_unique<QObject>();
    QObject::connect(notice, &QQuickItem::visibleChanged, counting.get(), [&] { shows += notice->isVisible(); });
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }, 3000));
    EXPECT_EQ(node(notice)->text(QAccessible::Name), "يرجى إكمال البيانات: اسم النزيل");
    EXPECT_EQ(focused(), submit);
    // Mended and saved: the refusal is not said again as the dialog goes.
    find("اسم النزيل")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.get(), 'x');
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !app().form()->isOpen(); }, 3000));
    settle(*view);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(notice->isVisible());
}

// What a theme switch tells a screen reader: the toast, and nothing of the views not on screen,
// whose rebuilding would flood Orca so that it drops the toast. They are built again once the
// toast has gone.
// Events about items not shown, as they were sent (hiding and going away aside).
int *g_hiddenEvents = nullptr;
void recordEvent(QAccessibleEvent *event)
{
    auto *item = qobject_cast<QQuickItem *>(event->object());
    if (g_hiddenEvents && item && !item->isVisible() && event->type() != QAccessible::ObjectHide &&
        event->type() != QAccessible::ObjectDestroyed)
        ++*g_hiddenEvents;
}

TEST_F(KeyboardDayTest, AThemeSwitchSaysItsToastAndNothingOfHiddenViews)
{
    seed(4, 2);
    start();
    // Every view built once, as after a while at the desk.
    ASSERT_TRUE(waitUntil([&] { return find("settings-name") != nullptr; }, 5000));
    int hidden = 0;
    g_hiddenEvents = &hidden;
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordEvent);
    find("theme-toggle-button")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return toast->isVisible(); }, 3000));
    // Its entrance drawn through: frames in which a rebuild of the hidden views would have begun.
    waitUntil([&] { return find("toast")->opacity() == 1; });
    settle(*view);
    g_hiddenEvents = nullptr;
    QAccessible::installUpdateHandler(previous);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(find("settings-name"), nullptr);
    EXPECT_EQ(count(shown(), QAccessible::Notification, "تم تغيير المظهر"), 1);
    // Gone with the toast, then built again.
    ASSERT_TRUE(waitUntil([&] { return !toast->isVisible(); }, 6000));
    ASSERT_TRUE(waitUntil([&] { return find("settings-name") != nullptr; }, 5000));
    EXPECT_EQ(focusedName(), "theme-toggle-button");
}

}  // namespace
}  // namespace rivanta::test
