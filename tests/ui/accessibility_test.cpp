#include "ui_fixture.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>
#include <memory>
#include <vector>

namespace rivanta::test {
namespace {

struct Node {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
};

// What a screen reader is given: the tree under the window, as Qt builds it for the platform.
class AccessibilityTest : public UiFixture {
protected:
    // As when a screen reader listens: some of what it reads is only worked out then.
    void start(int width = 1280, int height = 800)
    {
        UiFixture::start(width, height);
        QAccessible::setActive(true);
        QTest::qWait(20);
    }
    void TearDown() override { QAccessible::setActive(false); }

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
            nodes.push_back({child->role(), child->text(QAccessible::Name), child->state()});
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
            EXPECT_EQ(count(nodes, QAccessible::Button, pageTitle(page)), layout.entries.contains(page) ? 1 : 0)
                << pageTitle(page).toStdString();
        for (const char *brand : {"Rivanta", "نظام إدارة الفندق"})
            EXPECT_EQ(count(nodes, QAccessible::StaticText, brand), layout.brand ? 1 : 0) << brand;
        EXPECT_EQ(count(nodes, QAccessible::Button, "تبديل الوضع"), layout.brand ? 1 : 0);
        EXPECT_EQ(count(nodes, QAccessible::Button, "القائمة"), layout.brand ? 0 : 1);
    }
    // The drawer, once open, brings its own copy of the brand and the last entry.
    click("menu");
    ASSERT_TRUE(waitUntil([&] { return count(shown(), QAccessible::Button, pageTitle(4)) == 1; }));
    const std::vector<Node> nodes = tree();
    EXPECT_EQ(count(nodes, QAccessible::StaticText, "Rivanta"), 1);
    EXPECT_EQ(count(nodes, QAccessible::Button, pageTitle(4)), 1);
}

TEST_F(AccessibilityTest, HeadingTextsAreReadAndButtonLabelsOnlyOnce)
{
    start();
    click("nav-1");
    const std::vector<Node> nodes = shown();
    for (const QString &text : {home->title(), home->subtitle()}) {
        EXPECT_EQ(count(nodes, QAccessible::StaticText, text), 1) << text.toStdString();
    }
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
            QTest::qWait(20);
            for (int page = 0; page <= 3; ++page) {
                const std::vector<Node> nodes = shown();
                const Node *entry = first(nodes, QAccessible::Button, pageTitle(page));
                ASSERT_NE(entry, nullptr) << page;
                EXPECT_TRUE(entry->state.selectable) << page;
                EXPECT_EQ(bool(entry->state.selected), page == current) << page;
            }
        }
    }
}

TEST_F(AccessibilityTest, ToastsAreAlertsAnnouncedEachTimeOneShows)
{
    start();
    QQuickItem *toast = find("toast");
    ASSERT_NE(toast, nullptr);
    QQuickItem *alert = nullptr;
    for (QQuickItem *child : toast->childItems())
        if (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(child))
            if (node->role() == QAccessible::AlertMessage)
                alert = child;
    ASSERT_NE(alert, nullptr);
    // Qt announces an alert (ObjectShow: "showing" to a screen reader) each time it comes into view.
    int shows = 0;
    // Let go before this frame ends: the window, torn down later, hides the alert once more.
    const std::unique_ptr<QObject> counting = std::make_unique<QObject>();
    QObject::connect(alert, &QQuickItem::visibleChanged, counting.get(), [&] { shows += alert->isVisible(); });

    click("theme-toggle");
    ASSERT_TRUE(waitUntil([&] { return home->toastVisible(); }));
    // Readable from its first frame: the entrance fades what holds the alert, not the alert.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(alert)->state().invisible);
    const std::vector<Node> nodes = shown();
    EXPECT_EQ(count(nodes, QAccessible::AlertMessage, "تم تغيير المظهر"), 1);
    EXPECT_EQ(count(nodes, QAccessible::StaticText, "تم تغيير المظهر"), 0);  // said once, by the alert
    EXPECT_EQ(shows, 1);

    // A toast replacing a shown one is announced as well, even with the same words.
    for (const char *message : {"الثاني", "الثاني"}) {
        home->toast(message);
        QTest::qWait(10);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(alert)->text(QAccessible::Name), message);
    }
    EXPECT_EQ(shows, 3);

    ASSERT_TRUE(waitUntil([&] { return !home->toastVisible(); }, 5000));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(alert)->state().invisible);
    EXPECT_EQ(count(shown(), QAccessible::AlertMessage, "الثاني"), 0);
}

TEST_F(AccessibilityTest, SelectNamesItsFieldAndOptions)
{
    start();
    std::unique_ptr<QQuickItem> item(place("HotelSelect { objectName: 'status'; semanticLabel: 'الحالة'; value: 'b'\n"
                                           " options: [['a', 'متاحة'], ['b', 'محجوزة']] }"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(count(shown(), QAccessible::Button, "الحالة، محجوزة"), 1);
    click("status-field");
    ASSERT_TRUE(waitUntil([&] { return first(shown(), QAccessible::Button, "متاحة") != nullptr; }));
    const std::vector<Node> nodes = shown();
    const struct {
        const char *label;
        bool selected;
    } options[] = {{"متاحة", false}, {"محجوزة", true}};
    for (const auto &option : options) {
        const Node *node = first(nodes, QAccessible::Button, option.label);
        ASSERT_NE(node, nullptr) << option.label;
        EXPECT_EQ(bool(node->state.selected), option.selected) << option.label;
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

}  // namespace
}  // namespace rivanta::test
