// Time from a theme switch, a page change or a rooms-page action to its next rendered frame,
// offscreen at 1280 x 800, with 35 000 reservations in the store (and, for the rooms page, 30 floors
// of 10 rooms). Rendering is forced with grabWindow (software renderer), so each figure includes one
// full frame and its read-back: an upper bound of the frame time. Also a start on 200 000 floors or
// 200 000 rooms (without stays) to its first frame.

#include "hotel_generator.h"
#include "ui/shell/app_main.h"
#include "ui/pages/calendar/calendar_page.h"
#include "ui/shell/app_test_support.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/settings/data_files.h"
#include "store/hotel_store.h"
#include "ui/shell/hotel_app.h"
#include "ui/shared/document_preview.h"
#include "ui/shared/form_dialog.h"
#include "ui/shared/reservation_dialogs.h"
#include "ui/shared/hotel_home_state.h"
#include "ui/pages/reservations/reservations_page.h"
#include "ui/pages/rooms/rooms_page.h"

#include <QApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <malloc.h>

#include <map>
#include <memory>
#include <tuple>

namespace {

// The data file of a hotel, generated once per shape and copied for each application.
QString hotelFile(int reservations, int floors, int roomsPerFloor)
{
    static QTemporaryDir files;
    static std::map<std::tuple<int, int, int>, QString> made;
    QString &path = made[{reservations, floors, roomsPerFloor}];
    if (path.isEmpty()) {
        path = files.filePath(QStringLiteral("hotel-%1-%2-%3.json").arg(reservations).arg(floors).arg(roomsPerFloor));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the generated hotel");
        const nlohmann::json prefs{
            {"rivanta_data_v2", rivanta::bench::generateHotel(reservations, floors, roomsPerFloor)}};
        file.write(QByteArray::fromStdString(prefs.dump()));
    }
    return path;
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The running application on a copy of a generated hotel (35 000 stays; 3 floors of 10 rooms
// unless told), built for one benchmark run and gone with it.
struct App {
    QTemporaryDir dir;
    std::unique_ptr<QQuickView> owner = std::make_unique<QQuickView>();
    QQuickView &view = *owner;
    rivanta::HotelHomeState *home = nullptr;
    rivanta::ToastService *toast = nullptr;
    rivanta::RoomsPage *rooms = nullptr;

    explicit App(int reservations = 35000, int floors = 3, int roomsPerFloor = 10)
    {
        const QString path = dir.filePath("preferences.json");
        if (!QFile::copy(hotelFile(reservations, floors, roomsPerFloor), path))
            qFatal("cannot copy the generated hotel");
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        if (!rivanta::startApp(view, {path}))
            qFatal("the application could not start");
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the window was never shown");
        home = rivanta::homeStateOf(view);
        toast = rivanta::hotelAppOf(view)->toast();
        rooms = rivanta::roomsPageOf(view);
        QTest::qWait(400);
    }
    ~App()
    {
        rivanta::finishWrites(view);
        owner.reset();
        // Items and engines go with deferred deletes; the allocator keeps freed pages unless told.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
        ::malloc_trim(0);
    }
};

// An application for one benchmark run. The process's resident memory once it is gone is
// reported, and the heap still in use, so a run that leaves something behind shows as growth
// between repetitions.
struct Run {
    explicit Run(benchmark::State &state, int floors = 3, int reservations = 35000)
        : state(state), app(std::make_unique<App>(reservations, floors))
    {
    }
    ~Run()
    {
        app.reset();
        state.counters["rss_after_MB"] = double(residentKiB()) / 1024.0;
        const struct mallinfo2 heap = ::mallinfo2();
        state.counters["heap_after_MB"] = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    }
    benchmark::State &state;
    std::unique_ptr<App> app;
};

void BM_ThemeSwitchToFrame(benchmark::State &state)
{
    Run run(state);
    App &a = *run.app;
    for (auto _ : state) {
        a.home->changeTheme();
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
    QTest::qWait(200);  // let the queued theme writes finish
}
BENCHMARK(BM_ThemeSwitchToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_PageChangeToFrame(benchmark::State &state)
{
    Run run(state);
    App &a = *run.app;
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % 5;
        a.home->navigate(page);
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_PageChangeToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// A page change to page `range(0)` until its next frame, on the large hotel (35 000 stays, 30 floors
// of 10 rooms): `later` from a page shown before, else the first visit since the start (each on an
// application of its own, started and settled outside the timing). Each starts from the dashboard,
// or from the reservations page when the dashboard is the target.
void pageChange(benchmark::State &state, bool later)
{
    const int to = int(state.range(0));
    const int from = to == 0 ? 1 : 0;
    std::unique_ptr<Run> run;
    if (later) {
        run = std::make_unique<Run>(state, 30);
        run->app->home->navigate(to);
        benchmark::DoNotOptimize(run->app->view.grabWindow());
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!later) {
            run.reset();
            run = std::make_unique<Run>(state, 30);
        }
        App &a = *run->app;
        a.home->navigate(from);
        benchmark::DoNotOptimize(a.view.grabWindow());
        QTest::qWait(later ? 0 : 300);
        state.ResumeTiming();
        a.home->navigate(to);
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}

void BM_PageFirstVisitToFrame(benchmark::State &state) { pageChange(state, false); }
BENCHMARK(BM_PageFirstVisitToFrame)->Unit(benchmark::kMillisecond)->DenseRange(0, 4)->Iterations(3);

void BM_PageLaterVisitToFrame(benchmark::State &state) { pageChange(state, true); }
BENCHMARK(BM_PageLaterVisitToFrame)->Unit(benchmark::kMillisecond)->DenseRange(0, 4)->Iterations(20);

// A dialog from its opening call to its first frame, closed again outside the timing; on the
// reservations page, over the latest stay (still checked in).
template <typename Open, typename Close>
void dialogToFrame(benchmark::State &state, Open open, Close close)
{
    Run run(state);
    App &a = *run.app;
    a.home->navigate(1);
    benchmark::DoNotOptimize(a.view.grabWindow());
    rivanta::HotelApp &hotel = *rivanta::hotelAppOf(a.view);
    const rivanta::RecordPtr stay = rivanta::storeOf(a.view)->reservations().back();
    for (auto _ : state) {
        open(hotel, stay);
        benchmark::DoNotOptimize(a.view.grabWindow());
        state.PauseTiming();
        close(hotel);
        QTest::qWait(400);
        state.ResumeTiming();
    }
}

QString idOf(const rivanta::RecordPtr &stay)
{
    return QString::number(rivanta::ReservationView(*stay).id().get<std::int64_t>());
}

void BM_OpenBookingToFrame(benchmark::State &state)
{
    dialogToFrame(
        state, [](rivanta::HotelApp &h, const rivanta::RecordPtr &) { h.reservations()->openBooking(); },
        [](rivanta::HotelApp &h) { h.form()->close(); });
}
BENCHMARK(BM_OpenBookingToFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_OpenDetailsToFrame(benchmark::State &state)
{
    dialogToFrame(
        state, [](rivanta::HotelApp &h, const rivanta::RecordPtr &stay) { h.reservationDialogs()->openDetails(idOf(stay)); },
        [](rivanta::HotelApp &h) { h.reservationDialogs()->closeDetails(); });
}
BENCHMARK(BM_OpenDetailsToFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_OpenCheckoutToFrame(benchmark::State &state)
{
    dialogToFrame(
        state, [](rivanta::HotelApp &h, const rivanta::RecordPtr &stay) { h.reservationDialogs()->openCheckout(idOf(stay)); },
        [](rivanta::HotelApp &h) { h.reservationDialogs()->closeCheckout(); });
}
BENCHMARK(BM_OpenCheckoutToFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

// The receipt's preview to its first frame: the dialog opens at once, its page building on a worker.
void BM_OpenPreviewToFrame(benchmark::State &state)
{
    dialogToFrame(
        state,
        [](rivanta::HotelApp &h, const rivanta::RecordPtr &stay) {
            h.documents()->openHotelDocument(stay, QStringLiteral("receipt"));
            while (!h.documents()->isOpen())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        },
        [](rivanta::HotelApp &h) { h.documents()->close(); });
}
BENCHMARK(BM_OpenPreviewToFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

// The item named `name` under `item`, or null.
QQuickItem *itemNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    return nullptr;
}

constexpr int kImageReady = 1;  // QML's Image.Ready

// The same, to the first frame that shows the page itself: built, then drawn off the interface thread.
void BM_OpenPreviewToPage(benchmark::State &state)
{
    Run run(state);
    App &a = *run.app;
    a.home->navigate(1);
    benchmark::DoNotOptimize(a.view.grabWindow());
    rivanta::HotelApp &hotel = *rivanta::hotelAppOf(a.view);
    const rivanta::RecordPtr stay = rivanta::storeOf(a.view)->reservations().back();
    for (auto _ : state) {
        hotel.documents()->openHotelDocument(stay, QStringLiteral("receipt"));
        QQuickItem *page = nullptr;
        while (!page || page->property("status").toInt() != kImageReady || !hotel.documents()->isReady()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            page = itemNamed(a.view.contentItem(), QStringLiteral("document-page-image"));
        }

        benchmark::DoNotOptimize(a.view.grabWindow());
        state.PauseTiming();
        hotel.documents()->close();
        QTest::qWait(400);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPreviewToPage)->Unit(benchmark::kMillisecond)->Iterations(15);

// Lets a queued write finish (its toast shows) so the next iteration starts from a quiet store.
void settle(App &a, int toastSerial)
{
    for (int i = 0; i < 400 && a.toast->serial() == toastSerial; ++i)
        QTest::qWait(10);
}

void BM_FloorsListFirstFrame(benchmark::State &state)
{
    // 30 floors of 10 rooms: the rooms page at the size of a large hotel.
    Run run(state, 30);
    App &a = *run.app;
    for (auto _ : state) {
        state.PauseTiming();
        a.home->navigate(0);
        benchmark::DoNotOptimize(a.view.grabWindow());
        state.ResumeTiming();
        a.home->navigate(2);
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_FloorsListFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_OpenFloorToFrame(benchmark::State &state)
{
    // 30 floors of 10 rooms: the rooms page at the size of a large hotel.
    Run run(state, 30);
    App &a = *run.app;
    a.home->navigate(2);
    int floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.rooms->backToFloors();
        benchmark::DoNotOptimize(a.view.grabWindow());
        floor = floor % 30 + 1;
        state.ResumeTiming();
        a.rooms->openFloor(QString::number(floor));
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_OpenFloorToFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// The first floor opened since the start (each on an application of its own, started and shown
// on the rooms page outside the timing), not the first floor of the list.
void BM_OpenFirstFloorToFrame(benchmark::State &state)
{
    std::unique_ptr<Run> run;
    for (auto _ : state) {
        state.PauseTiming();
        run.reset();
        run = std::make_unique<Run>(state, 30);
        App &a = *run->app;
        a.home->navigate(2);
        benchmark::DoNotOptimize(a.view.grabWindow());
        QTest::qWait(300);
        state.ResumeTiming();
        a.rooms->openFloor(QStringLiteral("7"));
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_OpenFirstFloorToFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenLargeFloorToFrame(benchmark::State &state)
{
    // One floor of 300 rooms: the view builds the cards in sight, each with its gradient tile.
    App a(35000, 1, 300);
    a.home->navigate(2);
    for (auto _ : state) {
        state.PauseTiming();
        a.rooms->backToFloors();
        benchmark::DoNotOptimize(a.view.grabWindow());
        state.ResumeTiming();
        a.rooms->openFloor(QStringLiteral("1"));
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_OpenLargeFloorToFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// Status changes of one room with the floor view shown, `frame` telling whether each is timed up
// to its next frame. The write that follows runs on the writer thread and is waited for outside
// the timing.
void statusChanges(benchmark::State &state, bool frame)
{
    // 30 floors of 10 rooms: the rooms page at the size of a large hotel.
    Run run(state, 30);
    App &a = *run.app;
    a.home->navigate(2);
    a.rooms->openFloor(QStringLiteral("30"));
    benchmark::DoNotOptimize(a.view.grabWindow());
    // A room on the shown floor with no guest staying, so every change is accepted.
    const QString room = a.rooms->floorRooms()->value(0, "roomId").toString();
    bool maintenance = false;
    for (auto _ : state) {
        const int serial = a.toast->serial();
        maintenance = !maintenance;
        a.rooms->changeStatus(room, QString::fromLatin1(rivanta::roomStatusText(maintenance ? rivanta::RoomStatus::Maintenance : rivanta::RoomStatus::Occupied)));
        if (frame)
            benchmark::DoNotOptimize(a.view.grabWindow());
        state.PauseTiming();
        settle(a, serial);
        state.ResumeTiming();
    }
}

// From choosing a status in a card's select to the next frame.
void BM_StatusChangeToFrame(benchmark::State &state) { statusChanges(state, true); }
BENCHMARK(BM_StatusChangeToFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The interface thread's share of a status change: validation, the new record version, the
// snapshot for the writer, and every model and binding that follows the change notification.
void BM_StatusChangeUiThread(benchmark::State &state) { statusChanges(state, false); }
BENCHMARK(BM_StatusChangeUiThread)->Unit(benchmark::kMillisecond)->Iterations(20);

// The reservations page at ten years of stays.

void BM_ReservationsFirstFrame(benchmark::State &state)
{
    Run run(state);
    App &a = *run.app;
    for (auto _ : state) {
        state.PauseTiming();
        a.home->navigate(0);
        benchmark::DoNotOptimize(a.view.grabWindow());
        state.ResumeTiming();
        a.home->navigate(1);
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_ReservationsFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// A keystroke in the search to the next frame. Each query matches nothing, so every one scans all
// 35 000 stays; the first keystroke after the full list also removes its rows.
void BM_SearchKeystrokeToFrame(benchmark::State &state)
{
    Run run(state);
    App &a = *run.app;
    a.home->navigate(1);
    benchmark::DoNotOptimize(a.view.grabWindow());
    a.home->setBookingSearchText(QStringLiteral("qq"));
    benchmark::DoNotOptimize(a.view.grabWindow());
    int i = 0;
    for (auto _ : state) {
        a.home->setBookingSearchText(QStringLiteral("qq") + QString::number(i++ % 10));
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_SearchKeystrokeToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// The first letter typed over the whole list: most stays still match and stay in place.
void BM_SearchFirstLetterToFrame(benchmark::State &state)
{
    Run run(state);
    App &a = *run.app;
    for (auto _ : state) {
        state.PauseTiming();
        a.home->navigate(0);
        a.home->navigate(1);
        benchmark::DoNotOptimize(a.view.grabWindow());
        state.ResumeTiming();
        a.home->setBookingSearchText(QStringLiteral("a"));
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_SearchFirstLetterToFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The 60-second refresh with the table shown: every shown row's stay figures again.
void BM_MinuteRefreshToFrame(benchmark::State &state)
{
    Run run(state);
    App &a = *run.app;
    a.home->navigate(0);
    a.home->navigate(1);
    benchmark::DoNotOptimize(a.view.grabWindow());
    for (auto _ : state) {
        emit a.home->clockTickChanged();
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_MinuteRefreshToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// A booking until it shows at the top of the table, at `range(0)` stays; `frame` as for status
// changes. The stay is deleted again outside the timing.
void bookings(benchmark::State &state, bool frame)
{
    Run run(state, 3, int(state.range(0)));
    App &a = *run.app;
    a.home->navigate(0);
    a.home->navigate(1);
    benchmark::DoNotOptimize(a.view.grabWindow());
    rivanta::HotelStore &store = *rivanta::storeOf(a.view);
    // A room of its own, free whatever the generated stays left.
    const QString free = QStringLiteral("9001");
    store.saveRoom(nullptr, free, 2, 50000, rivanta::FloorView(*store.floors().front()).id().get<std::int64_t>());
    QTest::qWait(400);
    for (auto _ : state) {
        store.book(QStringLiteral("نزيل جديد"), QStringLiteral("123"), QStringLiteral("0770"), free);
        if (frame)
            benchmark::DoNotOptimize(a.view.grabWindow());
        state.PauseTiming();
        QTest::qWait(400);
        store.deleteGuest(store.reservations().back());
        QTest::qWait(400);
        state.ResumeTiming();
    }
}

// A change's cost should not grow with the stays kept: a thousand, ten years, a long history.
void historySizes(benchmark::internal::Benchmark *b) { b->Arg(1000)->Arg(35000)->Arg(300000); }

void BM_BookingToFrame(benchmark::State &state) { bookings(state, true); }
BENCHMARK(BM_BookingToFrame)->Apply(historySizes)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_BookingUiThread(benchmark::State &state) { bookings(state, false); }
BENCHMARK(BM_BookingUiThread)->Apply(historySizes)->Unit(benchmark::kMillisecond)->Iterations(15);

// A check-out from the reservations page at `range(0)` stays, until its next frame; `frame` as
// for status changes. The stay checked out is booked before and deleted after, outside the timing.
void checkouts(benchmark::State &state, bool frame)
{
    Run run(state, 3, int(state.range(0)));
    App &a = *run.app;
    a.home->navigate(0);
    a.home->navigate(1);
    benchmark::DoNotOptimize(a.view.grabWindow());
    rivanta::HotelStore &store = *rivanta::storeOf(a.view);
    const QString free = QStringLiteral("9001");
    store.saveRoom(nullptr, free, 2, 50000, (*store.floors().front())["id"].get<std::int64_t>());
    QTest::qWait(400);
    for (auto _ : state) {
        state.PauseTiming();
        store.book(QStringLiteral("نزيل مغادر"), QStringLiteral("123"), QStringLiteral("0770"), free);
        benchmark::DoNotOptimize(a.view.grabWindow());
        QTest::qWait(400);
        const rivanta::RecordPtr stay = store.reservations().back();
        state.ResumeTiming();
        store.checkout(stay);
        if (frame)
            benchmark::DoNotOptimize(a.view.grabWindow());
        state.PauseTiming();
        QTest::qWait(400);
        store.deleteGuest(stay);
        QTest::qWait(400);
        state.ResumeTiming();
    }
}

void BM_CheckoutToFrame(benchmark::State &state) { checkouts(state, true); }
BENCHMARK(BM_CheckoutToFrame)->Apply(historySizes)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_CheckoutUiThread(benchmark::State &state) { checkouts(state, false); }
BENCHMARK(BM_CheckoutUiThread)->Apply(historySizes)->Unit(benchmark::kMillisecond)->Iterations(15);

// The dashboard at ten years of stays: its figures (room counts, the week's revenue over every
// stay, the chart, the latest five), and a day ticked paid until the dashboard's next frame.

void BM_DashboardFigures(benchmark::State &state)
{
    Run run(state);
    App &a = *run.app;
    a.home->navigate(0);
    rivanta::DashboardPage &page = *rivanta::hotelAppOf(a.view)->dashboard();
    for (auto _ : state)
        page.refresh();
}
BENCHMARK(BM_DashboardFigures)->Unit(benchmark::kMillisecond)->Iterations(40);

// At `range(0)` stays.
void dayPaid(benchmark::State &state, bool frame)
{
    Run run(state, 3, int(state.range(0)));
    App &a = *run.app;
    a.home->navigate(1);
    a.home->navigate(0);
    benchmark::DoNotOptimize(a.view.grabWindow());
    rivanta::HotelStore &store = *rivanta::storeOf(a.view);
    bool paid = true;
    for (auto _ : state) {
        store.setDayPaid(store.reservations().back(), 1, paid);
        if (frame)
            benchmark::DoNotOptimize(a.view.grabWindow());
        state.PauseTiming();
        paid = !paid;
        settle(a, a.toast->serial());
        QTest::qWait(50);
        state.ResumeTiming();
    }
}

void BM_DayPaidToDashboardFrame(benchmark::State &state) { dayPaid(state, true); }
BENCHMARK(BM_DayPaidToDashboardFrame)->Apply(historySizes)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_DayPaidDashboardUiThread(benchmark::State &state) { dayPaid(state, false); }
BENCHMARK(BM_DayPaidDashboardUiThread)->Apply(historySizes)->Unit(benchmark::kMillisecond)->Iterations(15);

// The spreadsheet export of every stay: the copy taken on the interface thread, then the CSV text
// made on a worker (measured here on this thread).
void BM_ExportCopyUiThread(benchmark::State &state)
{
    Run run(state);
    rivanta::HotelStore &store = *rivanta::storeOf(run.app->view);
    for (auto _ : state) {
        rivanta::DetachedStore copy(store.clock());
        copy.store.copyDataOf(store);
        benchmark::DoNotOptimize(copy.store.reservations().size());
    }
}
BENCHMARK(BM_ExportCopyUiThread)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ExportCsv35000(benchmark::State &state)
{
    Run run(state);
    rivanta::HotelStore &store = *rivanta::storeOf(run.app->view);
    for (auto _ : state) {
        rivanta::DetachedStore copy(store.clock());
        copy.store.copyDataOf(store);
        benchmark::DoNotOptimize(rivanta::reservationsCsv(copy.store).size());
    }
}
BENCHMARK(BM_ExportCsv35000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The data file of a hotel of `floors` floors and `roomsPerFloor` rooms on each, without stays.
QString floorsFile(int floors, int roomsPerFloor)
{
    static QTemporaryDir files;
    static std::map<std::pair<int, int>, QString> made;
    QString &path = made[{floors, roomsPerFloor}];
    if (path.isEmpty()) {
        path = files.filePath(QStringLiteral("floors-%1-%2.json").arg(floors).arg(roomsPerFloor));
        nlohmann::ordered_json floorList = nlohmann::ordered_json::array(), rooms = nlohmann::ordered_json::array();
        std::int64_t roomId = 0;
        for (int floor = 1; floor <= floors; ++floor) {
            floorList.push_back({{"id", floor}, {"number", floor}, {"name", "الطابق " + std::to_string(floor)}});
            for (int n = 0; n < roomsPerFloor; ++n, ++roomId)
                rooms.push_back({{"id", 1700000000000000 + roomId}, {"number", std::to_string(100000 + roomId)},
                                 {"capacity", 1 + roomId % 4}, {"price", 40000 + 5000 * (roomId % 17)},
                                 {"status", "available"}, {"guest", ""}, {"floorId", floor}});
        }
        const nlohmann::ordered_json data{{"floors", std::move(floorList)}, {"rooms", std::move(rooms)},
                                          {"reservations", nlohmann::ordered_json::array()}};
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the generated hotel");
        file.write(QByteArray::fromStdString(nlohmann::json{{"rivanta_data_v2", data.dump()}}.dump()));
    }
    return path;
}

// A start on many floors or many rooms, from startApp to the first rendered frame (the fonts and
// the interface compiled by an earlier start, as in a program started for the second time).
void BM_ManyRecordsStartToFrame(benchmark::State &state)
{
    const QString source = floorsFile(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath("preferences.json");
        if (!QFile::copy(source, path))
            qFatal("cannot copy the generated hotel");
        auto view = std::make_unique<QQuickView>();
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 800);
        state.ResumeTiming();
        if (!rivanta::startApp(*view, {path}) || !rivanta::homeStateOf(*view))
            qFatal("the application could not start");
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("the window was never shown");
        benchmark::DoNotOptimize(view->grabWindow());
        state.PauseTiming();
        rivanta::finishWrites(*view);
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
        ::malloc_trim(0);
        state.ResumeTiming();
    }
}
// 200 000 floors; 200 000 rooms on 20 000 floors; 200 000 rooms on one floor.
BENCHMARK(BM_ManyRecordsStartToFrame)
    ->Args({200000, 0})
    ->Args({20000, 10})
    ->Args({1, 200000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

// The calendar of 300 rooms (30 floors of 10) over 14 days at 35 000 stays: from the dashboard to
// its first frame, a week forward to the next frame, and a booking ahead saved until the next frame
// (cancelled and deleted again outside the timing).
void BM_CalendarFirstFrame(benchmark::State &state)
{
    Run run(state, 30);
    App &a = *run.app;
    const int calendar = rivanta::pageNumber(rivanta::Page::Calendar);
    for (auto _ : state) {
        state.PauseTiming();
        a.home->navigate(0);
        benchmark::DoNotOptimize(a.view.grabWindow());
        state.ResumeTiming();
        a.home->navigate(calendar);
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
    state.counters["lines"] = double(rivanta::hotelAppOf(a.view)->calendar()->model()->rowCount());
}
BENCHMARK(BM_CalendarFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_CalendarWeekForwardToFrame(benchmark::State &state)
{
    Run run(state, 30);
    App &a = *run.app;
    rivanta::CalendarPage &calendar = *rivanta::hotelAppOf(a.view)->calendar();
    a.home->navigate(rivanta::pageNumber(rivanta::Page::Calendar));
    benchmark::DoNotOptimize(a.view.grabWindow());
    for (auto _ : state) {
        calendar.nextWeek();
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_CalendarWeekForwardToFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_BookAheadToCalendarFrame(benchmark::State &state)
{
    Run run(state, 30);
    App &a = *run.app;
    rivanta::HotelStore &store = *rivanta::storeOf(a.view);
    // A room of its own: every generated room still holds its last guest, open-ended.
    const QString free = QStringLiteral("9001");
    store.saveRoom(nullptr, free, 2, 50000, rivanta::FloorView(*store.floors().front()).id().get<std::int64_t>());
    QTest::qWait(400);
    a.home->navigate(rivanta::pageNumber(rivanta::Page::Calendar));
    benchmark::DoNotOptimize(a.view.grabWindow());
    const QDate arrival = store.today().addDays(3);
    for (auto _ : state) {
        store.bookAhead(QStringLiteral("نزيل قادم"), QStringLiteral("0770"), QString(), free, arrival,
                        arrival.addDays(2));
        benchmark::DoNotOptimize(a.view.grabWindow());
        state.PauseTiming();
        QTest::qWait(300);
        store.deleteGuest(store.reservations().back());
        QTest::qWait(300);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BookAheadToCalendarFrame)->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char **argv)
{
    // After large blocks are freed glibc raises its trim threshold (up to 64 MB), and the top of a
    // worker thread's arena is returned only when it passes that threshold, never by malloc_trim:
    // what an App's workers allocated would stay resident after it and read as growth between
    // repetitions. A fixed threshold gives it back as it is freed.
    ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rivanta"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
