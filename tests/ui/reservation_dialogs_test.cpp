// The reservation details and check-out dialogs: their rules, and the real window offscreen over
// a store whose clock and writes the test holds.

#include "store/hotel_data.h"
#include "store/numbers.h"
#include "store/time_stamp.h"
#include "ui/shared/formatters.h"
#include "ui/shell/hotel_app.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui_fixture.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTimer>

#include <deque>
#include <functional>

// Texts in failure messages as text, not as lists of code units.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace rivanta::test {
namespace {

// One day in microseconds, the unit of the clock's nowMicros: 24 × 3,600 × 1,000,000 =
// 86,400,000,000. The same constant builds past times in ago and moves the clock by whole days.
constexpr std::int64_t kDay = 86'400'000'000;

// Preferences in memory whose writes the test decides: done on a later turn of the event loop,
// refused, failing outright, or held until released.
class HeldPreferences final : public PreferencesStore {
public:
    // How the next write ends. Store and Refuse finish on a later turn with true or false; Hold
    // stays unfinished until release; Throw leaves setString by exception before the producer
    // runs, so the stored value is untouched.
    enum Next { Store, Refuse, Throw, Hold };

    // Reads the same map that setString fills before its outcome is known, so a refused or held
    // write is already visible here. An unknown key gives nullopt, not an empty string.
    std::optional<std::string> getString(const std::string &key) const override
    {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    using PreferencesStore::setString;
    QFuture<bool> setString(const std::string &key, Producer produce) override
    {
        // The mode serves one write only: it goes back to Store before anything can throw, so a
        // write that follows the failing or held one succeeds unless the test sets next again.
        const Next mode = next;
        next = Store;
        if (mode == Throw)
            throw std::runtime_error("the disk went away");
        // The producer runs at once, inside the call, for every mode but Throw. Refuse therefore
        // reports a failure although the value is in the map; the tests look at the reported
        // result, not at the map.
        values[key] = produce();
        // Shared because the promise has to outlive this call: either the timer's lambda or the
        // held queue keeps it until the result is delivered.
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        if (mode == Hold) {
            held.push_back(promise);
        } else {
            // A zero timer delivers the result only once the event loop turns, so a caller cannot
            // come to depend on a write that is finished on return. Tests have to wait for it with
            // waitFor or waitUntil.
            QTimer::singleShot(0, [promise, ok = mode == Store] {
                promise->addResult(ok);
                promise->finish();
            });
        }
        return promise->future();
    }

    // Ends the held writes in the order they were made, all with the same result, then turns the
    // event loop once so that work queued by their completion can run before the test goes on.
    void release(bool ok)
    {
        for (const auto &promise : held) {
            promise->addResult(ok);
            promise->finish();
        }
        held.clear();
        QCoreApplication::processEvents();
    }

    // Outlives a TearDown called in the middle of a test, as do the clock and next; seed
    // overwrites the data and theme keys for the following round.
    std::map<std::string, std::string> values;
    Next next = Store;
    std::deque<std::shared_ptr<QPromise<bool>>> held;
};

// Runs the real app over a store on in-memory preferences and a clock set by hand. The order is
// seed, startApp, then opening a dialog: the store loads what seed wrote. Tests that loop over
// cases call TearDown themselves and start again, so a round must put back whatever it changed in
// the members that stay, such as the clock and the list of opened documents.
class ReservationDialogsTest : public UiFixture {
protected:
    // May run twice for one test: by hand at the end of a loop's round and again from the test
    // framework. The second run finds owned empty and skips the wait. The raw pointers set by
    // startApp are valid only until this has run.
    void TearDown() override
    {
        // A write still running would finish into a store already gone.
        if (owned)
            waitFor(owned->_enqueueWrite([] { return QtFuture::makeReadyFuture(true); }), 2000);
        // The window goes before the objects its QML reads.
        view.reset();
        // The app was built on a reference to the store, so it has to be destroyed first.
        app.reset();
        owned.reset();
    }

    // The stamp of a moment so many days before the clock's present; fractions count. With the
    // clock at 5 March 15:07, ago(2.5) is 3 March 03:07. Calling it after the clock was moved
    // gives another moment.
    std::string ago(double days) const { return formatTimeStamp(clock.nowMicros() - std::int64_t(days * kDay)); }

    // Rooms 101..104 at 60,000 a day; the stays given.
    void seed(Json stays)
    {
        Json rooms = Json::array();
        for (int i = 1; i <= 4; ++i)
            rooms.push_back(roomJson(100 + i, std::to_string(100 + i).c_str(), 1, 60000));
        // Written straight into the map, past setString, so that seeding does not use up the
        // outcome set for the next write.
        prefs.values[kDataKey] = hotelText(Json::array({floorJson(1, 1)}), rooms, std::move(stays));
        prefs.values[kThemeKey] = "light";
    }

    // Three days in room 101 (two paid), one day in 102, a stay of 1000 days in 103 and a stay
    // already over in 104.
    void seedStays()
    {
        // Named strings, because the stays below take c_str pointers that must remain valid while
        // the records are built. A begun day counts as a whole one: 2.5 days make 3, 0.1 makes 1
        // and 999.5 make 1000.
        const std::string in = ago(2.5), today = ago(0.1), long_ = ago(999.5), from = ago(5), to = ago(3);
        seed(Json::array(
            {stayJson(1001, "101", in.c_str(), nullptr, Json::array({1, 2})),
             stayJson(1002, "102", today.c_str(), nullptr, Json::array(), Json::object(), 60000, 1, "زينب كاظم"),
             stayJson(1003, "103", long_.c_str()), stayJson(1004, "104", from.c_str(), to.c_str())}));
    }

    // Returns void because the ASSERT macros need it. A fatal failure in here leaves only this
    // function, which is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void startApp(int width = 1280, int height = 800)
    {
        registerAppResources();
        owned = std::make_unique<HotelStore>(prefs, clock);
        // Loaded before the app is built, so the window starts with the seeded hotel.
        owned->load();
        store = owned.get();
        app = std::make_unique<HotelApp>(*owned);
        home = app->home();
        toast = app->toast();
        confirm = app->confirm();
        dialogs = app->reservationDialogs();
        // Replaces the opening of a document with a recorder that is done at once. Each request
        // becomes a text such as "1001:invoice", so tests can check both which stay and which
        // document was asked for without building a PDF.
        dialogs->setOpenDocument([this](const RecordPtr &reservation, const QString &type) {
            opened << QString::fromStdString(rivanta::textOf((*reservation)["id"])) + ":" + type;
            return QtFuture::makeReadyFuture();
        });
        ASSERT_NO_FATAL_FAILURE(showAppFrame(view, width, height));
    }

    // Searches the store's present list at each call, so a record deleted meanwhile gives nullptr.
    // Callers that dereference the result rely on having seeded that id.
    RecordPtr reservation(std::int64_t id) const
    {
        for (const RecordPtr &r : store->reservations()) {
            if ((*r)["id"] == id)
                return r;
        }
        return nullptr;
    }

    // Opens the dialog and, for a section other than the first, goes there by a click on its tab
    // as a user would. The returned future finishes when the dialog closes, so a test can keep it
    // to check that the opener is told.
    QFuture<void> openDetails(std::int64_t id, int section = 0)
    {
        QFuture<void> closed = dialogs->reservationDetailsDialog(reservation(id));
        // The popup has to be in place before a tab is clicked, since the click goes to a position
        // in the window.
        settlePopups(*view);
        if (section != 0) {
            click(QStringLiteral("reservation-tab-%1").arg(section));
            waitUntil([&] { return onlySectionShown(section); });  // the cross-fade
        }
        return closed;
    }

    // A closed dialog's content leaves the window: not found is not shown.
    bool shown(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }

    // The details' sections cross-fade: only `section` is left once the fade ends.
    bool onlySectionShown(int section) const
    {
        // Checks the other sections as well as the wanted one: halfway through the fade two are
        // visible, and that has to count as not yet done.
        for (int n = 0; n < 3; ++n) {
            if (shown(QStringLiteral("reservation-section-%1").arg(n)) != (n == section))
                return false;
        }
        return true;
    }

    // A missing item is recorded as a failure but does not stop the test; the invalid QVariant
    // then converts to 0 or false, so a comparison after it may fail as well.
    QVariant prop(const QString &name, const char *property) const
    {
        QQuickItem *item = find(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item ? item->property(property) : QVariant();
    }

    // The day boxes of the payments section, as shown.
    QStringList dayBoxes() const
    {
        QQuickItem *section = find("reservation-section-1");
        return section ? namesUnder(section, "paid-day-") : QStringList();
    }

    // For a Qt Quick item isEnabled takes in its parents too, so a button inside a disabled
    // container counts as disabled.
    bool enabled(const QString &name) const
    {
        QQuickItem *item = find(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item && item->isEnabled();
    }

    bool checked(const QString &box) const
    {
        QQuickItem *item = find(box);
        EXPECT_NE(item, nullptr) << box.toStdString();
        return item && item->property("checked").toBool();
    }

    // The data a document card was given, with 0 for the receipt and 1 for the invoice. A card
    // that is not in the window gives an empty map, so comparisons on it fail without a crash.
    QVariantMap card(int index) const
    {
        QQuickItem *item = find(QStringLiteral("document-card-%1").arg(index));
        return item ? item->property("doc").toMap() : QVariantMap();
    }

    // Items of the window whose key starts with `prefix`, shown or not.
    static int itemsNamed(QQuickItem *item, const QString &prefix)
    {
        // Walks the whole visual tree below the item and goes on beneath a match, so nested
        // matches add up. Being a count of built items, it tells how many rows a list has really
        // created.
        int n = 0;
        for (QQuickItem *child : item->childItems())
            n += (child->objectName().startsWith(prefix) ? 1 : 0) + itemsNamed(child, prefix);
        return n;
    }

    // The fixed present for the seeded stays. Members are destroyed in reverse order, so the clock
    // and the preferences, declared before the store, outlive it, and the store outlives the app.
    ManualClock clock{at("2025-03-05T15:07:00")};
    HeldPreferences prefs;
    std::unique_ptr<HotelStore> owned;
    std::unique_ptr<HotelApp> app;
    ReservationDialogs *dialogs = nullptr;
    // The documents asked for, as "id:type". TearDown does not empty it; a test that runs several
    // rounds clears it itself.
    QStringList opened;
};

TEST(ReservationDialogRules, TileColumnsCardLayoutHeaderAndBadge)
{
    // Both sides of each limit are checked: a width of exactly 560 still has one column and 561
    // has two; a document card turns into a row only above 520.
    EXPECT_EQ(bookingTileColumns(560), 1);
    EXPECT_EQ(bookingTileColumns(561), 2);
    EXPECT_FALSE(documentCardInRow(520));
    EXPECT_TRUE(documentCardInRow(521));
    EXPECT_EQ(reservationHeaderLine("101", "checked-in"), "الغرفة 101 · داخل الفندق");
    EXPECT_EQ(reservationHeaderLine("7", "checked-out"), "الغرفة 7 · تم تسجيل المغادرة");
    EXPECT_EQ(badgeLetter(""), "");
    EXPECT_EQ(badgeLetter("  زينب"), "ز");
    EXPECT_EQ(badgeLetter("😀 Sara"), "😀");  // a whole character, not half a surrogate pair
}

TEST(ReservationDialogRules, DocumentCardState)
{
    // A number stands for a document already issued: its line then shows the number and the button
    // offers viewing, without the primary look. Without a number the button creates the document,
    // and the one disabled case is an invoice for a guest who has not left.
    const struct {
        const char *status;
        std::optional<QString> number;
        const char *type;
        const char *line;
        const char *button;
        bool primary, enabled;
    } cases[] = {
        {"checked-in", std::nullopt, "invoice", "يتوفر تلقائيًا عند تسجيل المغادرة", "إنشاء", true, false},
        {"checked-out", std::nullopt, "invoice", "جاهز للإنشاء بصيغة PDF مع رمز QR", "إنشاء", true, true},
        {"checked-out", QString("I-2025-00003"), "invoice", "رقم المستند: I-2025-00003", "عرض", false, true},
        {"checked-in", std::nullopt, "receipt", "جاهز للإنشاء بصيغة PDF مع رمز QR", "إنشاء", true, true},
        {"checked-in", QString("R-2025-00001"), "receipt", "رقم المستند: R-2025-00001", "عرض", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.type);
        const DocumentCardState card = documentCardState(c.status, c.number, c.type);
        EXPECT_EQ(card.title, QString(c.type) == "invoice" ? "تسجيل خروج النزيل" : "تسجيل دخول النزيل");
        EXPECT_EQ(card.line, c.line);
        EXPECT_EQ(card.buttonLabel, c.button);
        EXPECT_EQ(card.primary, c.primary);
        EXPECT_EQ(card.enabled, c.enabled);
    }
}

TEST_F(ReservationDialogsTest, HeaderTilesAndSections)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    const QFuture<void> closed = openDetails(1001);
    QQuickItem *content = find("reservation-details-dialog");
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->width(), 732);  // 780 less the frame's insets of 24
    EXPECT_EQ(content->height(), 620);

    EXPECT_EQ(dialogs->guest(), "علي حسن");
    EXPECT_EQ(dialogs->badgeText(), "ع");
    // The accent is chosen by the id's remainder after division by five, so 1001 gives 1 and a
    // stay keeps its colour at every opening.
    EXPECT_EQ(dialogs->badgeAccent(), 1001 % 5);
    EXPECT_EQ(dialogs->headerLine(), "الغرفة 101 · داخل الفندق");
    // The order matters to other checks, which read tiles by index: 5 is the check-out date, or
    // the text for a guest still here, and 6 the length of the stay. The 2.5 days since arrival
    // count as 3.
    EXPECT_EQ(dialogs->tileValues(),
              QStringList({"B-2025-1001", "0770", "A123", "الغرفة 101 · الطابق 1",
                           date(QString::fromStdString(ago(2.5))), "لم يسجل الخروج", "3 أيام", money(60000)}));
    // Two columns of tiles in a wide dialog.
    EXPECT_EQ(prop("booking-tile-0", "y").toReal(), prop("booking-tile-1", "y").toReal());

    // The first section comes last, because the dialog opens on it: clicked first, its tab would
    // prove nothing.
    for (const int tab : {1, 2, 0}) {
        SCOPED_TRACE(tab);
        click(QStringLiteral("reservation-tab-%1").arg(tab));
        EXPECT_EQ(dialogs->section(), tab);
        waitUntil([&] { return onlySectionShown(tab); });  // the cross-fade
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(shown(QStringLiteral("reservation-section-%1").arg(n)), n == tab) << n;
            EXPECT_EQ(prop(QStringLiteral("reservation-tab-%1").arg(n), "current").toBool(), n == tab) << n;
        }
    }

    click("reservation-tab-2");
    click("close-payment-dialog");
    // The state and the opener's future change with the click itself; only the content stays
    // visible a little longer, for the closing fade, and is waited for below.
    EXPECT_FALSE(dialogs->detailsOpen());
    EXPECT_TRUE(closed.isFinished());
    waitUntil([&] { return !content->isVisible(); });
    EXPECT_FALSE(content->isVisible());

    // Each opening starts on the booking section.
    openDetails(1004);
    EXPECT_EQ(dialogs->section(), 0);
    EXPECT_EQ(dialogs->headerLine(), "الغرفة 104 · تم تسجيل المغادرة");
    EXPECT_EQ(dialogs->tileValues().value(5), date(QString::fromStdString(ago(3))));
}

TEST_F(ReservationDialogsTest, NarrowAndLowWindowStacksTilesAndShortensTheDialog)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp(420, 600));
    openDetails(1001);
    QQuickItem *content = find("reservation-details-dialog");
    ASSERT_NE(content, nullptr);
    // Comes to 340 wide and, on the next line, 494 high: the dialog is bound by the window here,
    // not by the 732 by 620 of a large one.
    EXPECT_EQ(content->width(), 420 - 40 - 2 * 20);
    EXPECT_EQ(content->height(), 0.9 * 600 - 46);
    EXPECT_LT(prop("booking-tile-0", "y").toReal(), prop("booking-tile-1", "y").toReal());
}

// What the guest still owes stays in view however many days the stay has.
TEST_F(ReservationDialogsTest, TheRemainingAmountOfALongStayIsInsideTheDialog)
{
    for (const QSize window : {QSize(1366, 900), QSize(700, 800)}) {
        SCOPED_TRACE(window.width());
        // 29.5 days back makes a stay of 30 days with none paid, so 30 × 60,000 = 1,800,000 is
        // owed and the list of days is longer than the dialog can show.
        const std::string in = ago(29.5);
        seed(Json::array({stayJson(1001, "101", in.c_str())}));
        ASSERT_NO_FATAL_FAILURE(startApp(window.width(), window.height()));
        openDetails(1001, 1);
        QQuickItem *box = find("remaining-box");
        ASSERT_NE(box, nullptr);
        QQuickItem *dialog = find("reservation-details-dialog");
        // Both areas are turned into scene coordinates, because the box and the dialog have
        // different parents and their own positions could not be compared.
        const QRectF boxArea = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        const QRectF dialogArea = dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height()));
        EXPECT_TRUE(dialogArea.contains(boxArea)) << boxArea.bottom() << " below " << dialogArea.bottom();
        EXPECT_LE(boxArea.bottom(), window.height());
        EXPECT_EQ(textOf("remaining-amount"), money(30 * 60000));
        // Ends this round so that the next window size starts with a new store and app; the
        // framework's own call after the last round then finds nothing left to destroy.
        TearDown();
    }
}

// A dialog keeps 20 units from the window's edges, also where 90% of the height would not.
TEST_F(ReservationDialogsTest, ALowWindowKeepsTheDialogOffItsEdges)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp(700, 380));
    openDetails(1001, 1);
    QQuickItem *frame = find("reservation-details-dialog");
    ASSERT_NE(frame, nullptr);
    // Climbs from the content to the outermost item below the overlay. The content is smaller than
    // the frame by its insets, so measuring it alone would pass with the frame too close to the
    // edge.
    while (frame->parentItem() && !frame->parentItem()->inherits("QQuickOverlay"))
        frame = frame->parentItem();
    const QRectF area = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    // At a height of 380, 90% is 342 and would leave only 19 above and below when centred, so the
    // margin of 20 has to win over the percentage here.
    EXPECT_GE(area.top(), 20);
    EXPECT_LE(area.bottom(), 380 - 20);
    EXPECT_GE(area.left(), 20);
    EXPECT_LE(area.right(), 700 - 20);
}

TEST_F(ReservationDialogsTest, OneDayStayShowsOneRow)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    openDetails(1002, 1);
    // The stay began 0.1 days ago: its first day already counts in full, is unpaid, and is the one
    // row and the whole amount.
    EXPECT_EQ(dayBoxes(), QStringList{"paid-day-1002-1"});
    EXPECT_EQ(textOf("remaining-amount"), money(60000));
}

TEST_F(ReservationDialogsTest, AScreenReaderGetsTheTextsTheTabsAndTheDays)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    // Switched on before the dialog opens and off again once the tree is read. The nodes are
    // copies, so the checks below do not depend on accessible objects that still have to exist.
    QAccessible::setActive(true);
    openDetails(1001, 1);
    struct Node {
        QAccessible::Role role;
        QString name;
        QAccessible::State state;
    };
    std::vector<Node> nodes;
    // A std::function, since the lambda calls itself. An invisible node is left out but its
    // children are still visited, each judged by its own state; a null root ends the loop at once.
    std::function<void(QAccessibleInterface *)> collect = [&](QAccessibleInterface *node) {
        for (int i = 0; node && i < node->childCount(); ++i) {
            if (QAccessibleInterface *child = node->child(i)) {
                if (!child->state().invisible)
                    nodes.push_back({child->role(), child->text(QAccessible::Name), child->state()});
                collect(child);
            }
        }
    };
    collect(QAccessible::queryAccessibleInterface(view.get()));
    QAccessible::setActive(false);
    // Hides the fixture's find within this test: it searches the copied nodes by role and exact
    // name. The pointers it returns stay valid because the vector no longer grows.
    auto find = [&](QAccessible::Role role, const QString &name) -> const Node * {
        for (const Node &node : nodes)
            if (node.role == role && node.name == name)
                return &node;
        return nullptr;
    };
    // The guest's name is the dialog's title: a heading.
    EXPECT_NE(find(QAccessible::Heading, "علي حسن"), nullptr);
    for (const QString &text : {QString("الغرفة 101 · داخل الفندق"), QString("اليوم 3"), QString("تم الدفع"),
                                QString("المبلغ المتبقي"), money(60000)})
        EXPECT_NE(find(QAccessible::StaticText, text), nullptr) << text.toStdString();
    ASSERT_NE(find(QAccessible::Button, "إغلاق"), nullptr);
    // The tabs are page tabs, the chosen one selected.
    ASSERT_NE(find(QAccessible::PageTab, "الدفعات"), nullptr);
    EXPECT_TRUE(find(QAccessible::PageTab, "الدفعات")->state.selected);
    ASSERT_NE(find(QAccessible::PageTab, "الحجز"), nullptr);
    EXPECT_FALSE(find(QAccessible::PageTab, "الحجز")->state.selected);
    // The seed paid days 1 and 2 of three, so the first box has to read as ticked and the third as
    // not.
    const Node *paid = find(QAccessible::CheckBox, "اليوم 1");
    const Node *unpaid = find(QAccessible::CheckBox, "اليوم 3");
    ASSERT_NE(paid, nullptr);
    ASSERT_NE(unpaid, nullptr);
    EXPECT_TRUE(paid->state.checked);
    EXPECT_FALSE(unpaid->state.checked);
}

TEST_F(ReservationDialogsTest, TickingTheLastUnpaidDayLeavesNothingToPay)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    openDetails(1001, 1);
    // Three days less two paid leave one day at 60,000. Ticking day 3 brings this to 0, and
    // unticking day 1 raises it to 60,000 again.
    EXPECT_EQ(textOf("remaining-amount"), money(60000));
    EXPECT_FALSE(checked("paid-day-1001-3"));

    click("paid-day-1001-3");
    EXPECT_TRUE(checked("paid-day-1001-3"));
    EXPECT_EQ(store->paidDays(*reservation(1001)), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(textOf("remaining-amount"), money(0));

    click("paid-day-1001-1");
    EXPECT_FALSE(checked("paid-day-1001-1"));
    EXPECT_EQ(textOf("remaining-amount"), money(60000));

    // The box still follows the store after the clicks: a change made elsewhere shows.
    ASSERT_TRUE(waitFor(store->setDayPaid(reservation(1001), 1, true)));
    EXPECT_TRUE(checked("paid-day-1001-1"));
}

// A screen reader toggles or presses the box through its accessible actions, which Qt would carry
// out by setting `checked` itself: the store must get the change, and the box show the store.
TEST_F(ReservationDialogsTest, AScreenReadersToggleGoesThroughTheStore)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    openDetails(1001, 1);
    QAccessible::setActive(true);
    // The two rounds undo each other: the toggle pays day 3 and the press takes it back. Each
    // compares with the state read just before, and day 3 is unpaid again for the refused change
    // below.
    for (const QString &action : {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        SCOPED_TRACE(action.toStdString());
        const bool before = checked("paid-day-1001-3");
        QAccessibleInterface *box = QAccessible::queryAccessibleInterface(find("paid-day-1001-3"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->actionInterface(), nullptr);
        box->actionInterface()->doAction(action);
        waitFor(store->_enqueueWrite([] { return QtFuture::makeReadyFuture(true); }));  // the change is written
        EXPECT_EQ(dialogs->days()->isPaid(3), !before);
        EXPECT_EQ(checked("paid-day-1001-3"), !before);
    }
    // A refused change leaves the box as the store has it.
    clock.advance(-kDay);
    QAccessible::queryAccessibleInterface(find("paid-day-1001-3"))->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    // Gives the window time to update, so that a box which had ticked itself would be seen by the
    // checks that follow.
    settlePopups(*view);
    EXPECT_FALSE(dialogs->days()->isPaid(3));
    EXPECT_FALSE(checked("paid-day-1001-3"));
    QAccessible::setActive(false);
}

TEST_F(ReservationDialogsTest, TheBoxShowsWhatTheStoreHoldsWhenAClickFails)
{
    const struct {
        const char *what;
        const char *box;
        bool stale;  // the row outlived its day: the clock went back before the click
        HeldPreferences::Next write;
        bool checkedAfter;
        const char *toast;
    } cases[] = {
        {"refused", "paid-day-1001-3", true, HeldPreferences::Store, false, "هذا اليوم غير موجود في مدة الإقامة"},
        // Changed in memory, not stored: the box shows the change, the toast the failed write.
        {"write failed", "paid-day-1001-1", false, HeldPreferences::Refuse, false, "تعذر حفظ البيانات"},
        {"write broke", "paid-day-1001-3", false, HeldPreferences::Throw, true, "تعذر تحديث الدفعة"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        seedStays();
        ASSERT_NO_FATAL_FAILURE(startApp());
        openDetails(1001, 1);
        if (c.stale)
            clock.advance(-kDay);
        // Set only after the app has started and the dialog is open, so that the outcome falls to
        // the write made by the click and not to an earlier one.
        prefs.next = c.write;
        click(c.box);
        ASSERT_TRUE(waitUntil([&] { return toast->isVisible(); }, 2000));
        EXPECT_EQ(toast->message(), c.toast);
        EXPECT_EQ(checked(c.box), c.checkedAfter);
        // The day is the fourth part of the box's name: "paid-day-1001-3" split at the dashes
        // gives 3. Model and box are checked apart, since a box could keep a tick the model does
        // not have.
        EXPECT_EQ(dialogs->days()->isPaid(QString(c.box).section('-', 3).toInt()), c.checkedAfter);
        TearDown();
        // The first case moved the clock. It has to be put back before the next seedStays, which
        // reckons its dates from the present.
        clock.set(at("2025-03-05T15:07:00"));
        opened.clear();
    }
}

TEST_F(ReservationDialogsTest, DocumentCardsFollowTheStay)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    openDetails(1001, 2);

    EXPECT_EQ(card(0)["line"], "جاهز للإنشاء بصيغة PDF مع رمز QR");
    EXPECT_EQ(prop("document-receipt", "label"), "إنشاء");
    EXPECT_EQ(card(1)["line"], "يتوفر تلقائيًا عند تسجيل المغادرة");
    EXPECT_FALSE(prop("document-invoice", "actionable").toBool());
    // The invoice is not available yet, so this click must do nothing: had it been taken, the
    // dialog would have closed.
    click("document-invoice");
    EXPECT_TRUE(dialogs->detailsOpen());

    // Receipt and check-out are made directly in the store while the dialog is open, so the cards
    // have to follow the store's changes and not only their own clicks.
    const RecordPtr stay = reservation(1001);
    ASSERT_TRUE(waitFor(store->issueDocument(stay, "receipt")));
    const QString number =
        QString::fromStdString(rivanta::textOf((*HotelStore::documentFor(*stay, "receipt"))["number"]));
    EXPECT_TRUE(number.startsWith("R-")) << number.toStdString();
    EXPECT_EQ(card(0)["line"], "رقم المستند: " + number);
    EXPECT_EQ(prop("document-receipt", "label"), "عرض");
    EXPECT_TRUE(prop("document-receipt", "secondary").toBool());

    ASSERT_TRUE(waitFor(store->checkout(stay)));
    EXPECT_EQ(card(1)["line"], "جاهز للإنشاء بصيغة PDF مع رمز QR");
    EXPECT_EQ(prop("document-invoice", "label"), "إنشاء");
    EXPECT_TRUE(prop("document-invoice", "actionable").toBool());

    // The dialog closes first; the document opens a turn of the event loop later.
    click("document-invoice");
    EXPECT_FALSE(dialogs->detailsOpen());
    EXPECT_TRUE(waitUntil([&] { return !opened.isEmpty(); }, 1000));
    EXPECT_EQ(opened, QStringList{"1001:invoice"});
}

TEST_F(ReservationDialogsTest, CheckoutOutcomes)
{
    // Stored and WriteFails hold the write and release it with true or false; Fails makes the
    // write throw. Only the last counts as a check-out that did not happen: no invoice is asked
    // for, and a dialog not dismissed stays open.
    enum Outcome { Stored, WriteFails, Fails };
    const struct {
        Outcome outcome;
        bool closedWhileRunning;
        const char *toast;
        bool openAfter, invoice;
    } cases[] = {
        {Stored, false, "تم تسجيل الخروج وتثبيت التكلفة", false, true},
        // The guest has left in memory: it goes on as a check-out, told by the store's message.
        {WriteFails, false, "تعذر حفظ البيانات", false, true},
        {Fails, false, "تعذر تسجيل خروج النزيل", true, false},
        // Dismissed while the check-out ran: the outcome still decides about the invoice.
        {Stored, true, "تم تسجيل الخروج وتثبيت التكلفة", false, true},
        {Fails, true, "تعذر تسجيل خروج النزيل", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.outcome << " closed first: " << c.closedWhileRunning);
        seedStays();
        ASSERT_NO_FATAL_FAILURE(startApp());
        const QFuture<void> done = dialogs->checkoutDialog(reservation(1001));
        settlePopups(*view);
        EXPECT_EQ(textOf("checkout-message"),
                  "هل تريد تسجيل خروج علي حسن من الغرفة 101؟ ستتوقف تكلفة الإقامة عند هذه اللحظة.");
        // A placeholder message, so that the toast of this round can be told from one left by an
        // earlier step.
        toast->show("-");

        prefs.next = c.outcome == Fails ? HeldPreferences::Throw : HeldPreferences::Hold;
        click("confirm-checkout");
        // Only a held write leaves the check-out running long enough to look at; with the throwing
        // one there is nothing to release.
        if (c.outcome != Fails) {
            EXPECT_TRUE(dialogs->checkoutBusy());
            EXPECT_FALSE(enabled("confirm-checkout-button"));
            dialogs->confirmCheckout();  // ignored while running
            // One held write after two confirmations shows that the second did not start another
            // check-out.
            EXPECT_EQ(prefs.held.size(), 1u);
            if (c.closedWhileRunning)
                dialogs->closeCheckout();
            // Closing the dialog does not finish the opener's future while the check-out still
            // runs; it waits for the outcome.
            EXPECT_FALSE(done.isFinished());
            prefs.release(c.outcome == Stored);
        } else if (c.closedWhileRunning) {
            // A failure that comes after the dialog went.
            dialogs->closeCheckout();
        }
        ASSERT_TRUE(waitUntil([&] { return toast->message() != "-"; }, 2000));
        EXPECT_EQ(toast->message(), c.toast);
        EXPECT_EQ(dialogs->checkoutOpen(), c.openAfter);
        EXPECT_FALSE(dialogs->checkoutBusy());
        // The toast can come before the dialog has faded and before the document is opened, so
        // both are waited for. The result is not checked here, because the two lines below name
        // the part that failed.
        waitUntil([&] {
            return shown("checkout-message") == c.openAfter &&
                   opened == (c.invoice ? QStringList{"1001:invoice"} : QStringList());
        });
        EXPECT_EQ(shown("checkout-message"), c.openAfter);
        EXPECT_EQ(opened, c.invoice ? QStringList{"1001:invoice"} : QStringList());
        // After a failure the dialog is usable again. It has to be cancelled, or the future
        // awaited next would not finish.
        if (c.openAfter) {
            EXPECT_TRUE(enabled("confirm-checkout-button"));
            click("checkout-cancel");
        }
        EXPECT_TRUE(waitFor(done, 2000));
        TearDown();
        opened.clear();
        prefs.next = HeldPreferences::Store;
    }
}

// The check-out names what the stay still owes, in the warning colour, and only while it owes.
TEST_F(ReservationDialogsTest, CheckoutNamesWhatIsStillOwed)
{
    // Stay 1 has three days with one paid, so 2 × 60,000 = 120,000 is owed, shown as 120 thousand.
    // Stay 2 is in its first day and that is paid, so its text is empty and the line hidden.
    const std::string in = ago(2.5), today = ago(0.2);
    seed(Json::array({stayJson(1, "101", in.c_str(), nullptr, Json::array({1})),
                      stayJson(2, "102", today.c_str(), nullptr, Json::array({1}))}));
    ASSERT_NO_FATAL_FAILURE(startApp());
    const struct {
        std::int64_t id;
        const char *owed;
    } cases[] = {{1, "المبلغ المتبقي: 120 ألف دينار عراقي"}, {2, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const QFuture<void> done = dialogs->checkoutDialog(reservation(c.id));
        settlePopups(*view);
        EXPECT_EQ(dialogs->checkoutOwed(), c.owed);
        EXPECT_EQ(shown("checkout-owed"), *c.owed != 0);
        if (*c.owed) {
            EXPECT_EQ(textOf("checkout-owed"), c.owed);
            EXPECT_EQ(prop("checkout-owed", "color").value<QColor>(), app->theme()->property("warning").value<QColor>());
        }
        click("checkout-cancel");
        EXPECT_TRUE(waitFor(done, 2000));
        settle(*view);  // the closing fade
    }

    // Paid while the question is open: the line goes.
    dialogs->checkoutDialog(reservation(1));
    settlePopups(*view);
    // Days 2 and 3 are the ones still unpaid in stay 1. They are paid in the store while the
    // dialog is open, which brings the debt to nothing without the dialog being touched.
    for (int day : {2, 3}) {
        const QFuture<void> paid = store->setDayPaid(reservation(1), day, true);
        ASSERT_TRUE(waitFor(paid, 2000));
    }
    waitUntil([&] { return dialogs->checkoutOwed().isEmpty() && !shown("checkout-owed"); });
    EXPECT_EQ(dialogs->checkoutOwed(), "");
    EXPECT_FALSE(shown("checkout-owed"));
    click("checkout-cancel");
}

TEST_F(ReservationDialogsTest, CancellingChangesNothing)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    const QFuture<void> done = dialogs->checkoutDialog(reservation(1001));
    settlePopups(*view);
    toast->show("-");
    click("checkout-cancel");
    EXPECT_TRUE(done.isFinished());
    EXPECT_FALSE(dialogs->checkoutOpen());
    EXPECT_EQ((*reservation(1001))["status"], "checked-in");
    EXPECT_EQ(toast->message(), "-");
    // A document opens a turn of the event loop after its dialog closes, so the check that none
    // was asked for has to wait first.
    settlePopups(*view);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReservationDialogsTest, DaysFollowTheClockWithoutAReset)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    openDetails(1002, 1);
    // The spies are attached after the dialog has filled its model, so they count only what the
    // passing day causes.
    QSignalSpy resets(dialogs->days(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(dialogs->days(), &QAbstractItemModel::rowsInserted);
    // 0.1 days become 1.1, which begins the second day. The tick is emitted by hand in place of
    // waiting for it.
    clock.advance(kDay);
    emit home->clockTickChanged();
    waitUntil([&] { return dayBoxes() == QStringList({"paid-day-1002-1", "paid-day-1002-2"}); });
    EXPECT_EQ(dayBoxes(), QStringList({"paid-day-1002-1", "paid-day-1002-2"}));
    EXPECT_EQ(inserted.count(), 1);
    // One inserted row and no reset: a reset would make the list drop all its rows and build them
    // again.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(dialogs->tileValues().value(6), "يومان");
}

TEST_F(ReservationDialogsTest, AStayOfYearsBuildsOnlyTheRowsOnScreen)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    openDetails(1003, 1);
    EXPECT_EQ(dialogs->days()->rowCount(), 1000);
    // The model has all 1000 days, but the list builds rows only around the visible part. More
    // than none shows that it did build; fewer than 100 shows that it did not build them all.
    EXPECT_GT(itemsNamed(view->contentItem(), "paid-day-"), 0);
    EXPECT_LT(itemsNamed(view->contentItem(), "paid-day-"), 100);

    auto *list = find("payment-days");
    ASSERT_NE(list, nullptr);
    // Called by name, because this is a method of the QML list with no public C++ class to call it
    // on. The last row then has to be built on demand, without the number of built rows growing to
    // the length of the stay.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    waitUntil([&] { return find("paid-day-1003-1000") != nullptr; });
    EXPECT_NE(find("paid-day-1003-1000"), nullptr);
    EXPECT_LT(itemsNamed(view->contentItem(), "paid-day-"), 100);
}

TEST_F(ReservationDialogsTest, DialogsCloseWhenTheirReservationGoes)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    const QFuture<void> details = openDetails(1002);
    // Deleted in the store, not through the dialog: the open dialog has to notice that its stay is
    // gone, close and finish its opener's future. The check-out below must do the same without
    // asking for an invoice.
    ASSERT_TRUE(waitFor(store->deleteGuest(reservation(1002))));
    EXPECT_FALSE(dialogs->detailsOpen());
    EXPECT_TRUE(details.isFinished());

    const QFuture<void> checkout = dialogs->checkoutDialog(reservation(1001));
    ASSERT_TRUE(waitFor(store->deleteGuest(reservation(1001))));
    EXPECT_FALSE(dialogs->checkoutOpen());
    EXPECT_TRUE(waitFor(checkout, 1000));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReservationDialogsTest, OpenByIdText)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    // An id with no stay opens nothing; the known ones open at once, and the check-out may open
    // while the details are still open.
    dialogs->openDetails("999");
    EXPECT_FALSE(dialogs->detailsOpen());
    dialogs->openDetails("1004");
    EXPECT_TRUE(dialogs->detailsOpen());
    EXPECT_EQ(dialogs->reservationId(), "1004");
    dialogs->openCheckout("1003");
    EXPECT_TRUE(dialogs->checkoutOpen());
}

}  // namespace
}  // namespace rivanta::test

namespace rivanta::test {
namespace {

TEST_F(ReservationDialogsTest, EscapeClosesEachDialogAndFinishesItsOpenerOnce)
{
    seedStays();
    ASSERT_NO_FATAL_FAILURE(startApp());
    FormDialogState *form = app->form();
    const auto nothing = [] { return QtFuture::makeReadyFuture(); };
    // Each dialog is opened and queried through functions, so that one loop can put all four
    // through the same steps; nothing opens before its round comes.
    const struct {
        const char *name;
        std::function<QFuture<void>()> open;
        std::function<bool()> isOpen;
    } cases[] = {
        {"details", [&] { return dialogs->reservationDetailsDialog(reservation(1001)); },
         [&] { return dialogs->detailsOpen(); }},
        {"check-out", [&] { return dialogs->checkoutDialog(reservation(1001)); },
         [&] { return dialogs->checkoutOpen(); }},
        {"confirmation", [&] { return confirm->ask("m", "s", "t", nothing); }, [&] { return confirm->isOpen(); }},
        {"form",
         [&] {
             return form->open("test-dialog", "t", {{"a", "b", false}}, "حفظ",
                               [](const QStringList &) { return QtFuture::makeReadyFuture(); });
         },
         [&] { return form->isOpen(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Counts how often the opener's future finished. It is shared because the continuation may
        // still be holding it after the round has ended.
        auto done = std::make_shared<int>(0);
        c.open().then([done] { ++*done; });
        settlePopups(*view);
        ASSERT_TRUE(c.isOpen());
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return *done > 0; }, 2000));
        EXPECT_FALSE(c.isOpen());
        // Lets the closing fade and queued work run before the count is read again, so a second
        // finish that came late would show.
        settle(*view);
        EXPECT_EQ(*done, 1);
        EXPECT_EQ(home->page(), 0);  // the back action went to the dialog, not the page
    }
    // Leaving the check-out by Escape is a cancel: the guest is still in the hotel.
    EXPECT_EQ((*reservation(1001))["status"], "checked-in");
}

}  // namespace
}  // namespace rivanta::test
