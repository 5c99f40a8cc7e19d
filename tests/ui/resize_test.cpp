// Screens after a resize, under a double click, and with dialogs taller than the window: the real
// window, offscreen.

#include "store/hotel_data.h"
#include "ui/pages/settings/data_files.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/rooms/rooms_page.h"
#include "ui/shared/document_preview.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/shell/hotel_app.h"
#include "ui_fixture.h"

#include <QDir>
#include <QMap>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <utility>

namespace rivanta::test {
namespace {

class ResizeTest : public UiFixture {
protected:
    void seed()
    {
        Json rooms = Json::array({roomJson(101, "101", 1, 60000, "occupied", "", 2),
                                  roomJson(102, "102", 1, 50000, "available", "", 3),
                                  roomJson(201, "201", 2, 70000, "maintenance", "", 4)});
        Json list = Json::array({stayJson(1, "101", "2025-03-01T10:00:00.000")});
        list[0]["guest"] = "عبدالرحمن مصطفى عبدالكريمي";
        QFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            Json{{"rivanta_data_v2", hotelText(Json::array({floorJson(1, 1), floorJson(2, 2)}), rooms, list)},
                 {"rivanta_theme", "light"}}
                .dump()));
    }

    // Until animations, polishes and queued layouts have finished: the window settled, and a
    // tick of the animation clock has left every item where it was.
    void settle()
    {
        // Advanced on the same clock as the window's animations, in the same ticks.
        QVariantAnimation clock;
        clock.setStartValue(0.0);
        clock.setEndValue(1.0);
        clock.setDuration(600000);
        int ticks = 0;
        QObject::connect(&clock, &QVariantAnimation::valueChanged, [&] { ++ticks; });
        clock.start();
        const auto placed = [&] {
            rivanta::test::settle(*view);
            QMap<QString, QRectF> out;
            collect(view->contentItem(), QString(), out);
            return out;
        };
        QMap<QString, QRectF> before = placed();
        waitUntil([&] {
            const int from = ticks;
            waitUntil([&] { return ticks > from; });
            QMap<QString, QRectF> now = placed();
            const bool still = now == before;
            before = std::move(now);
            return still;
        });
    }

    void resizeTo(int width, int height = 768)
    {
        view->resize(width, height);
        settle();
    }

    // The scene rectangle of every visible item in the window, keyed by its place in the tree.
    // Items wholly outside the window are left out: a list builds a different margin of rows.
    QMap<QString, QRectF> geometry() const
    {
        QMap<QString, QRectF> out;
        collect(view->contentItem(), QString(), out);
        for (QRectF &r : out)
            r = QRectF(std::round(r.x()), std::round(r.y()), std::round(r.width()), std::round(r.height()));
        return out;
    }

    void collect(QQuickItem *item, const QString &path, QMap<QString, QRectF> &out) const
    {
        QMap<QString, int> seen;
        const QRectF window(0, 0, view->width(), view->height());
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible() || child->opacity() == 0)
                continue;
            // QML types' class names carry a number each engine gives anew.
            const QString kind = child->objectName().isEmpty()
                                     ? QString::fromLatin1(child->metaObject()->className()).section(QStringLiteral("_QML"), 0, 0)
                                     : child->objectName();
            const QString key = path + u'/' + kind + u'#' + QString::number(seen[kind]++);
            const QRectF rect = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            if (rect.intersects(window) || rect.isEmpty())
                out.insert(key, rect);
            collect(child, key, out);
        }
    }

    static void expectSame(const QMap<QString, QRectF> &fresh, const QMap<QString, QRectF> &resized)
    {
        int differences = 0;
        for (auto it = fresh.begin(); it != fresh.end() && differences < 8; ++it) {
            const auto other = resized.find(it.key());
            if (other == resized.end() || *other != *it) {
                ++differences;
                ADD_FAILURE() << it.key().toStdString() << ": fresh " << rectText(*it) << ", after the resize "
                              << (other == resized.end() ? std::string("missing") : rectText(*other));
            }
        }
        for (auto it = resized.begin(); it != resized.end() && differences < 8; ++it) {
            if (!fresh.contains(it.key())) {
                ++differences;
                ADD_FAILURE() << it.key().toStdString() << ": only after the resize, " << rectText(*it);
            }
        }
    }

    static std::string rectText(const QRectF &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }

    // Shows what `open` opens on a window started at `width`, and returns its geometry.
    QMap<QString, QRectF> freshAt(int width, const std::function<void()> &open)
    {
        view.reset();
        start(width, 768);
        settle();
        open();
        settle();
        return geometry();
    }

    // The shown page's list.
    QQuickItem *pageList() const
    {
        QQuickItem *page = find("page-" + QString::number(home->page()));
        for (QQuickItem *item = page; item;) {
            if (item->inherits("QQuickFlickable"))
                return item;
            const auto children = item->childItems();
            const auto shown = std::find_if(children.begin(), children.end(), [](QQuickItem *c) { return c->isVisible(); });
            item = shown == children.end() ? nullptr : *shown;
        }
        return nullptr;
    }
    // How far the shown page is scrolled, from the top of its header.
    double scrolled() const
    {
        QQuickItem *list = pageList();
        return list->property("contentY").toDouble() - list->property("originY").toDouble();
    }
    void scrollTo(double y)
    {
        QQuickItem *list = pageList();
        list->setProperty("contentY", list->property("originY").toDouble() + y);
        settle();
    }
    // Whether the item shows whole: inside the window and every clipping item above it.
    bool wholeInView(const QString &name) const
    {
        QQuickItem *item = find(name);
        if (!item || !item->isVisible())
            return false;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QRectF shown(0, 0, view->width(), view->height());
        for (QQuickItem *above = item->parentItem(); above; above = above->parentItem())
            if (above->clip())
                shown &= above->mapRectToScene(QRectF(0, 0, above->width(), above->height()));
        return shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect);
    }
    double scrollEnd() const
    {
        QQuickItem *list = pageList();
        return list->property("contentHeight").toDouble() - list->height();
    }
};

class SaveTo : public DataFileDialogs {
public:
    explicit SaveTo(QString path) : m_path(std::move(path)) {}
    std::optional<QString> chooseSaveFile(const QString &, const QString &, const QString &) override { return m_path; }
    std::optional<QString> chooseOpenFile(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &) override { return std::nullopt; }

private:
    QString m_path;
};

// What a screen test opens: a page, or a dialog over the reservations page.
enum class Screen { Dashboard, Reservations, Floors, Floor, Settings, About, Booking, Checkout, Details, RoomDialog };

class ScreenAfterResize : public ResizeTest, public testing::WithParamInterface<Screen> {
protected:
    void open()
    {
        switch (GetParam()) {
        case Screen::Dashboard: home->navigate(0); return;
        case Screen::Reservations: home->navigate(1); return;
        case Screen::Floors: home->navigate(2); return;
        case Screen::Floor:
            home->navigate(2);
            settle();
            hotelAppOf(*view)->rooms()->openFloor("1");
            return;
        case Screen::Settings: home->navigate(3); return;
        case Screen::About: home->navigate(4); return;
        default: break;
        }
        home->navigate(GetParam() == Screen::RoomDialog ? 2 : 1);
        settle();
        HotelApp &app = *hotelAppOf(*view);
        if (GetParam() == Screen::Booking)
            app.reservations()->openBooking();
        else if (GetParam() == Screen::Checkout)
            app.reservationDialogs()->openCheckout("1");
        else if (GetParam() == Screen::Details)
            app.reservationDialogs()->openDetails("1");
        else
            app.rooms()->openRoomDialog("101");
    }
};

// Each screen taken 1366 → 700 → 420 → 1366 wide is laid out as a fresh start at each width.
TEST_P(ScreenAfterResize, IsLaidOutAsAFreshStart)
{
    seed();
    const int widths[] = {1366, 700, 420, 1366};
    QMap<QString, QRectF> fresh[3];
    for (int i = 0; i < 3; ++i)
        fresh[i] = freshAt(widths[i], [&] { open(); });
    view.reset();
    start(1366, 768);
    settle();
    open();
    settle();
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(widths[i]);
        resizeTo(widths[i]);
        expectSame(fresh[i % 3], geometry());
    }
}

const char *nameOf(Screen screen)
{
    const char *names[] = {"Dashboard", "Reservations", "Floors",  "Floor",     "Settings",
                           "About",     "Booking",      "Checkout", "Details", "RoomDialog"};
    return names[int(screen)];
}
void PrintTo(Screen screen, std::ostream *out) { *out << nameOf(screen); }
std::string screenName(const testing::TestParamInfo<Screen> &info) { return nameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenAfterResize,
                         testing::Values(Screen::Dashboard, Screen::Reservations, Screen::Floors, Screen::Floor,
                                         Screen::Settings, Screen::About, Screen::Booking, Screen::Checkout, Screen::Details,
                                         Screen::RoomDialog),
                         screenName);

// A hurried double click on what opens a dialog leaves it open; a later click on the backdrop
// closes it.
TEST_F(ResizeTest, TheClickThatOpensADialogNeverClosesIt)
{
    seed();
    start(1366, 768);
    home->navigate(1);
    settle();
    const struct {
        const char *opener;
        std::function<bool()> open;
    } cases[] = {
        {"new-booking", [this] { return hotelAppOf(*view)->form()->isOpen(); }},
        {"checkout-1", [this] { return hotelAppOf(*view)->reservationDialogs()->checkoutState()->isOpen(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opener);
        QQuickItem *opener = find(c.opener);
        ASSERT_NE(opener, nullptr);
        const QPoint at = opener->mapToScene(QPointF(opener->width() / 2, opener->height() / 2)).toPoint();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
        settle();
        EXPECT_TRUE(c.open());
        ASSERT_TRUE(waitUntil([&] {
            clickAt({5, 5});
            return !c.open();
        }));
        settle();
    }
}

// At any window size from 420×380 up every dialog shows its buttons (and the booking form its
// error line) whole; what does not fit above them scrolls.
TEST_F(ResizeTest, DialogsKeepTheirButtonsInViewAtAnySize)
{
    seed();
    const QSize sizes[] = {{420, 380}, {700, 500}, {1366, 768}, {1366, 420}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        view.reset();
        start(size.width(), size.height());
        home->navigate(1);
        settle();
        HotelApp &app = *hotelAppOf(*view);

        app.reservations()->openBooking();
        settle();
        click("form-submit");
        settle();
        EXPECT_TRUE(textOf("form-error").startsWith("يرجى إكمال البيانات")) << textOf("form-error").toStdString();
        for (const char *name : {"form-error", "form-submit", "form-cancel"})
            EXPECT_TRUE(wholeInView(name)) << name;
        // The body scrolls to its last field.
        QQuickItem *body = find("form-title")->parentItem()->parentItem()->parentItem();
        ASSERT_TRUE(body->inherits("QQuickFlickable"));
        body->setProperty("contentY", std::max(0.0, body->property("contentHeight").toDouble() - body->height()));
        settle();
        EXPECT_TRUE(wholeInView("booking-checkin"));
        app.form()->close();
        settle();

        app.reservationDialogs()->openCheckout("1");
        settle();
        for (const char *name : {"checkout-cancel", "confirm-checkout"})
            EXPECT_TRUE(wholeInView(name)) << name;
        app.reservationDialogs()->closeCheckout();
        settle();

        app.settings()->askReset();
        settle();
        for (const char *name : {"confirm-cancel", "confirm-action"})
            EXPECT_TRUE(wholeInView(name)) << name;
        confirm->cancel();
        settle();

        app.reservationDialogs()->openDetails("1");
        settle();
        for (const char *name : {"close-payment-dialog", "reservation-tab-2"})
            EXPECT_TRUE(wholeInView(name)) << name;
        app.reservationDialogs()->closeDetails();
        settle();

        DocumentPreview &documents = *app.documents();
        documents.openHotelDocument(store->reservations().front(), "receipt");
        ASSERT_TRUE(waitUntil([&] { return documents.isOpen(); }));
        settle();
        for (const char *name : {"close-document-preview", "document-save", "document-print", "document-share"})
            EXPECT_TRUE(wholeInView(name)) << name;
        documents.close();
        settle();
    }
}

// A page stays where the user left it through an export, a refused wipe and a resize across the
// narrow layout; a navigation shows the top.
TEST_F(ResizeTest, PagesKeepTheirPlaceUntilANavigation)
{
    seed();
    start(1366, 768);
    settle();
    home->navigate(3);
    settle();
    SaveTo dialogs(dir.filePath("stays.csv"));
    hotelAppOf(*view)->settings()->setFileDialogs(&dialogs);
    scrollTo(scrollEnd());
    const double bottom = scrolled();
    ASSERT_GT(bottom, 200);

    click("export-reservations");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(dir.filePath("stays.csv")) && !hotelAppOf(*view)->settings()->busy(); }));
    settle();
    EXPECT_NEAR(scrolled(), bottom, 1) << "after an export";

    // The copy before the wipe cannot be written (a file stands where its folder would be): the
    // wipe is refused and the backup card shows its warning line.
    QDir(dir.filePath("Rivanta backups")).removeRecursively();
    QFile blocker(dir.filePath("Rivanta backups"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    scrollTo(300);
    click("reset-database");
    settle();
    ASSERT_TRUE(confirm->dialog()->isOpen());
    click("confirm-action");
    ASSERT_TRUE(waitUntil([&] { return find("backup-failure")->isVisible(); }));
    confirm->cancel();
    settle();
    EXPECT_FALSE(store->reservations().empty());
    EXPECT_NEAR(scrolled(), 300, 1) << "after a refused wipe";

    // Across the narrow layout and back, each page where it was.
    for (const int page : {3, 1, 2}) {
        SCOPED_TRACE(page);
        home->navigate(page);
        settle();
        for (const double at : {0.0, 40.0}) {
            if (scrollEnd() < at)
                continue;
            scrollTo(at);
            resizeTo(700);
            EXPECT_NEAR(scrolled(), at, 1) << "narrowed";
            resizeTo(1366);
            EXPECT_NEAR(scrolled(), at, 1) << "widened";
        }
    }

    // At its end, a page that grows shorter across the narrow layout is back at its end after.
    home->navigate(3);
    settle();
    resizeTo(1000);
    scrollTo(scrollEnd());
    const double end = scrolled();
    resizeTo(790);
    resizeTo(1000);
    EXPECT_NEAR(scrolled(), end, 1) << "back at the end";

    // A navigation while the page fits the window still means its top when it no longer does.
    resizeTo(1366);
    scrollTo(300);
    resizeTo(1366, 1800);
    home->navigate(0);
    home->navigate(3);
    settle();
    resizeTo(700);
    EXPECT_EQ(scrolled(), 0) << "after a navigation";

    // The dashboard's current-guests shortcut opens the reservations page at its top.
    home->navigate(0);
    settle();
    scrollTo(std::min(40.0, scrollEnd()));
    click("stat-current-guests");
    settle();
    ASSERT_EQ(home->page(), 1);
    EXPECT_EQ(scrolled(), 0);
}

}  // namespace
}  // namespace rivanta::test
