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
            EXPECT_EQ(count(nodes, QAccessible::CheckBox, pageTitle(page)), layout.entries.contains(page) ? 1 : 0)
                << pageTitle(page).toStdString();
        for (const char *brand : {"Rivanta", "نظام إدارة الفندق"})
            EXPECT_EQ(count(nodes, QAccessible::StaticText, brand), layout.brand ? 1 : 0) << brand;
        EXPECT_EQ(count(nodes, QAccessible::Button, "تبديل الوضع"), layout.brand ? 1 : 0);
        EXPECT_EQ(count(nodes, QAccessible::Button, "القائمة"), layout.brand ? 0 : 1);
    }
    // The drawer, once open, brings its own copy of the brand and the last entry.
    click("menu");
    ASSERT_TRUE(waitUntil([&] { return count(shown(), QAccessible::CheckBox, pageTitle(4)) == 1; }));
    const std::vector<Node> nodes = tree();
    EXPECT_EQ(count(nodes, QAccessible::StaticText, "Rivanta"), 1);
    EXPECT_EQ(count(nodes, QAccessible::CheckBox, pageTitle(4)), 1);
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
                // Orca speaks a check box's checked state; a button's selected state it leaves out.
                const Node *entry = first(nodes, QAccessible::CheckBox, pageTitle(page));
                ASSERT_NE(entry, nullptr) << page;
                EXPECT_TRUE(entry->state.selectable) << page;
                EXPECT_EQ(bool(entry->state.selected), page == current) << page;
                EXPECT_EQ(bool(entry->state.checked), page == current) << page;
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
    ASSERT_TRUE(waitUntil([&] { return first(shown(), QAccessible::CheckBox, "متاحة") != nullptr; }));
    const std::vector<Node> nodes = shown();
    const struct {
        const char *label;
        bool selected;
    } options[] = {{"متاحة", false}, {"محجوزة", true}};
    for (const auto &option : options) {
        const Node *node = first(nodes, QAccessible::CheckBox, option.label);
        ASSERT_NE(node, nullptr) << option.label;
        EXPECT_EQ(bool(node->state.selected), option.selected) << option.label;
        EXPECT_EQ(bool(node->state.checked), option.selected) << option.label;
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
    for (int i = 0; i < 5; ++i) {
        QWheelEvent wheel(over, view->mapToGlobal(over), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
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
        {"floor-1-button", "فتح الطابق 1", "2 غرفة في هذا الطابق، متاحة 2، محجوزة 0، صيانة 0"},
        {"floor-2-button", "فتح الطابق 2", "2 غرفة في هذا الطابق، متاحة 1، محجوزة 1، صيانة 0"},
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
    // The chosen tab clicked again stays checked: a click does not toggle it.
    for (int chosen : {0, 2, 2}) {
        click(QString("reservation-tab-%1").arg(chosen));
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ(checked(QString("reservation-tab-%1-button").arg(tab), QAccessible::CheckBox), tab == chosen)
                << chosen << tab;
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
