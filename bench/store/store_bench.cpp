// What the interface thread pays for the store at one, three and ten years of bookings.

#include "hotel_generator.h"

#include "store/hotel_store.h"
#include "store/json_file_preferences.h"
#include "store/time_stamp.h"

#include <QCoreApplication>
#include <QFile>
#include <QPromise>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <fstream>
#include <map>
#include <string>

namespace rivanta::bench {

namespace {

const std::string &hotelText(int reservations)
{
    static std::map<int, std::string> texts;
    auto it = texts.find(reservations);
    if (it == texts.end())
        it = texts.emplace(reservations, generateHotel(reservations)).first;
    return it->second;
}

// Accepts every write at once without producing the text: what is left of `save` is the part that
// runs on the interface thread (notify, snapshot, queue).
class HandOffPreferences final : public PreferencesStore {
public:
    explicit HandOffPreferences(std::string data) : m_data(std::move(data)) {}
    std::optional<std::string> getString(const std::string &key) const override
    {
        return key == kDataKey ? std::optional(m_data) : std::nullopt;
    }
    using PreferencesStore::setString;
    QFuture<bool> setString(const std::string &, Producer) override
    {
        QPromise<bool> promise;
        promise.start();
        promise.addResult(true);
        promise.finish();
        return promise.future();
    }

private:
    std::string m_data;
};

struct LoadedHotel {
    explicit LoadedHotel(int reservations) : prefs(hotelText(reservations)), store(prefs, clock) { store.load(); }
    ManualClock clock{kGeneratedNow};
    HandOffPreferences prefs;
    HotelStore store;
};

void pageRows(const HotelStore &store)
{
    for (const RecordPtr &r : store.reservations()) {
        benchmark::DoNotOptimize(store.days(*r));
        benchmark::DoNotOptimize(store.remaining(*r));
        benchmark::DoNotOptimize(HotelStore::documentNumber(*r, QStringLiteral("receipt")));
        benchmark::DoNotOptimize(HotelStore::documentNumber(*r, QStringLiteral("invoice")));
    }
}

void BM_Load(benchmark::State &state)
{
    const int reservations = int(state.range(0));
    HandOffPreferences prefs(hotelText(reservations));
    ManualClock clock{kGeneratedNow};
    for (auto _ : state) {
        auto store = std::make_unique<HotelStore>(prefs, clock);
        store->load();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(prefs.getString(kDataKey)->size()) / 1e6;
}

// Start-up reads the preferences file before `load`: one JSON object whose data value is the
// document as one escaped text.
void BM_OpenPreferencesFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the preferences file");
        file.write(QByteArray::fromStdString(compactJson(Json{{kDataKey, hotelText(int(state.range(0)))}})));
    }
    for (auto _ : state)
        JsonFilePreferences preferences(path);
}

void BM_SaveHandOff(benchmark::State &state)
{
    LoadedHotel hotel(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hotel.store.save());
}

// Not on the interface thread: the writer thread joins the snapshot's pieces into one text (the
// file writer streams them instead; this is the same pass over the bytes).
void BM_SerialiseDocument(benchmark::State &state)
{
    LoadedHotel hotel(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hotel.store.documentText());
}

// Days, remaining amount and both document numbers of every reservation, as the reservations
// table asks for them.
void BM_PageRows(benchmark::State &state)
{
    LoadedHotel hotel(int(state.range(0)));
    pageRows(hotel.store);
    for (auto _ : state)
        pageRows(hotel.store);
}

// The same right after load, before anything has been read from the records.
void BM_PageRowsFirstBuild(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto hotel = std::make_unique<LoadedHotel>(int(state.range(0)));
        state.ResumeTiming();
        pageRows(hotel->store);
        state.PauseTiming();
        hotel.reset();
        state.ResumeTiming();
    }
}

void BM_WeeklyRevenue(benchmark::State &state)
{
    LoadedHotel hotel(int(state.range(0)));
    benchmark::DoNotOptimize(hotel.store.weeklyRevenue());
    for (auto _ : state)
        benchmark::DoNotOptimize(hotel.store.weeklyRevenue());
}

// Ticking a day in the details dialog: validation, the new version, notify, snapshot, queue.
void BM_SetDayPaid(benchmark::State &state)
{
    LoadedHotel hotel(int(state.range(0)));
    const RecordPtr guest = hotel.store.reservations().back();
    bool paid = false;
    for (auto _ : state) {
        paid = !paid;
        benchmark::DoNotOptimize(hotel.store.setDayPaid(guest, 1, !paid));
    }
}

// A "Vm...:" line of /proc/self/status, in MB.
double statusMB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field))) / 1000;
    }
    return 0;
}

// Memory allocated and not yet freed.
double allocatedMB() { return double(mallinfo2().uordblks) / 1e6; }

// Resident memory now, and the kernel's peak of it since the last reset.
double residentMB() { return statusMB("VmRSS:"); }
double peakResidentMB() { return statusMB("VmHWM:"); }
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

void writePreferencesFile(const QString &path, int reservations)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(compactJson(Json{{kDataKey, hotelText(reservations)}})));
}

// Start-up's whole share for the store: the preferences file opened and the data loaded. The
// counter is the memory both hold afterwards (the peak on the way is measured on the program).
void BM_StartFromFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    writePreferencesFile(path, int(state.range(0)));
    ManualClock clock{kGeneratedNow};
    double held = 0;
    for (auto _ : state) {
        const double before = allocatedMB();
        auto preferences = std::make_unique<JsonFilePreferences>(path);
        auto store = std::make_unique<HotelStore>(*preferences, clock);
        store->load();
        state.PauseTiming();
        held = allocatedMB() - before;
        store.reset();
        preferences.reset();
        state.ResumeTiming();
    }
    state.counters["heldMB"] = held;
}

// A ticked day, from the click until the write to the file has completed (when the toast shows).
void BM_ChangeWrittenToFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.json");
    writePreferencesFile(path, int(state.range(0)));
    ManualClock clock{kGeneratedNow};
    JsonFilePreferences preferences(path);
    HotelStore store(preferences, clock);
    store.load();
    const RecordPtr guest = store.reservations().back();
    bool paid = false;
    const double before = residentMB();
    resetPeakResident();
    for (auto _ : state) {
        paid = !paid;
        QFuture<void> written = store.setDayPaid(guest, 1, !paid);
        while (!written.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.counters["fileMB"] = double(QFile(path).size()) / 1e6;
    // What writing adds to resident memory at its peak (memory freed before is used first).
    state.counters["writePeakMB"] = peakResidentMB() - before;
}

// One guest who has stayed `days` days and paid each with its moment: in the writer's layout
// (kept as its text) or spaced out (read whole and repaired).
std::string longStayText(int days, bool writersLayout)
{
    constexpr std::int64_t kDay = 86'400'000'000;
    const std::int64_t checkin = kGeneratedNow - std::int64_t(days) * kDay;
    Json paidDays = Json::array(), paidAt = Json::object();
    auto &moments = paidAt.get_ref<Json::object_t &>();
    for (int day = 1; day <= days; ++day) {
        paidDays.push_back(day);
        moments.emplace_back(std::to_string(day), formatTimeStamp(checkin + std::int64_t(day - 1) * kDay + 3'600'000'000));
    }
    Json stay = Json::object();
    for (auto [key, value] : {std::pair<const char *, Json>{"id", 1}, {"guest", "نزيل طويل"}, {"idno", "A1"},
                              {"phone", ""}, {"room", "101"}, {"floorId", 1}, {"rate", 60000},
                              {"checkin", formatTimeStamp(checkin)}, {"checkout", nullptr}, {"status", "checked-in"}})
        stay[key] = std::move(value);
    stay["paidDays"] = std::move(paidDays);
    stay["paidAt"] = std::move(paidAt);
    stay["documents"] = Json::object();
    stay["bookingNumber"] = "B-2025-0000001";
    Json document = Json::object();
    document["floors"] = Json::array({{{"id", 1}, {"number", 1}, {"name", "الطابق 1"}}});
    document["rooms"] = Json::array({{{"id", 1}, {"number", "101"}, {"capacity", 2}, {"price", 60000},
                                      {"status", "occupied"}, {"guest", "نزيل طويل"}, {"floorId", 1}}});
    document["reservations"] = Json::array({std::move(stay)});
    document["hotelInfo"] = HotelStore::_defaultHotelInfo();
    document["nextReceiptNumber"] = 1;
    document["nextInvoiceNumber"] = 1;
    return writersLayout ? compactJson(document) : document.dump(1);
}

// A stay of many paid days at start-up, then the figures its details dialog shows.
void BM_LoadLongStay(benchmark::State &state)
{
    HandOffPreferences prefs(longStayText(int(state.range(0)), state.range(1) != 0));
    ManualClock clock{kGeneratedNow};
    for (auto _ : state) {
        auto store = std::make_unique<HotelStore>(prefs, clock);
        store->load();
        benchmark::DoNotOptimize(store->remaining(*store->reservations().front()));
        benchmark::DoNotOptimize(store->weeklyRevenue());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(prefs.getString(kDataKey)->size()) / 1e6;
}

// The overlap check a booking ahead runs (its dialog, at each keystroke, for every room): warm,
// and the first one after a change, which builds the index of the stays holding rooms again.
void BM_OverlapCheck(benchmark::State &state)
{
    LoadedHotel hotel(int(state.range(0)));
    const QDate today = localDateTime(kGeneratedNow).date();
    const StayRange week{today.addDays(7), today.addDays(14), false};
    benchmark::DoNotOptimize(hotel.store.overlappingStay(QStringLiteral("101"), week));
    for (auto _ : state)
        benchmark::DoNotOptimize(hotel.store.overlappingStay(QStringLiteral("101"), week));
}

void BM_OverlapCheckAfterChange(benchmark::State &state)
{
    LoadedHotel hotel(int(state.range(0)));
    const QDate today = localDateTime(kGeneratedNow).date();
    const StayRange week{today.addDays(7), today.addDays(14), false};
    const RecordPtr info = hotel.store.rooms().front();
    for (auto _ : state) {
        state.PauseTiming();
        info->edit([](Json &) {});  // any record replaced makes the index stale
        state.ResumeTiming();
        benchmark::DoNotOptimize(hotel.store.overlappingStay(QStringLiteral("101"), week));
    }
}

// The stays of two weeks, as the calendar and the dashboard's arrivals and departures ask for them.
void BM_StaysOfTwoWeeks(benchmark::State &state)
{
    LoadedHotel hotel(int(state.range(0)));
    const QDate today = localDateTime(kGeneratedNow).date();
    for (auto _ : state) {
        int count = 0;
        hotel.store.forEachStayIn(today, today.addDays(14), [&](const RecordPtr &, StayStatus, const StayRange &) {
            ++count;
        });
        benchmark::DoNotOptimize(count);
    }
}

#define SIZES Arg(1000)->Arg(10000)->Arg(35000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Load)->SIZES;
BENCHMARK(BM_OpenPreferencesFile)->SIZES;
BENCHMARK(BM_SaveHandOff)->SIZES;
BENCHMARK(BM_SerialiseDocument)->SIZES;
BENCHMARK(BM_PageRows)->SIZES;
BENCHMARK(BM_PageRowsFirstBuild)->SIZES;
BENCHMARK(BM_WeeklyRevenue)->SIZES;
BENCHMARK(BM_SetDayPaid)->SIZES;
BENCHMARK(BM_StartFromFile)->SIZES;
BENCHMARK(BM_ChangeWrittenToFile)->SIZES;
BENCHMARK(BM_StaysOfTwoWeeks)->Arg(1000)->Arg(35000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapCheck)->Arg(1000)->Arg(35000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapCheckAfterChange)->Arg(1000)->Arg(35000)->Unit(benchmark::kMicrosecond);
// Paid days 20 000 and 80 000; 1 in the writer's layout, 0 spaced out.
BENCHMARK(BM_LoadLongStay)->ArgsProduct({{20000, 80000}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace rivanta::bench

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
