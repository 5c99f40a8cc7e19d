// Time from a theme switch or a page change to its next rendered frame, offscreen at 1280 x 800,
// with 35 000 reservations in the store. Rendering is forced with grabWindow (software renderer),
// so each figure includes one full frame and its read-back: an upper bound of the frame time.

#include "hotel_generator.h"
#include "ui/app_main.h"
#include "ui/hotel_home_state.h"

#include <QApplication>
#include <QFile>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

namespace {

struct App {
    QTemporaryDir dir;
    QQuickView view;
    rivanta::HotelHomeState *home = nullptr;

    explicit App(int reservations)
    {
        const QString path = dir.filePath("preferences.json");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const nlohmann::json prefs{{"rivanta_data_v2", rivanta::bench::generateHotel(reservations)}};
        file.write(QByteArray::fromStdString(prefs.dump()));
        file.close();
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        if (!rivanta::startApp(view, {path}))
            qFatal("the application could not start");
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the window was never shown");
        home = rivanta::homeStateOf(view);
        QTest::qWait(400);
    }
};

App &app()
{
    static App instance(35000);
    return instance;
}

void BM_ThemeSwitchToFrame(benchmark::State &state)
{
    App &a = app();
    for (auto _ : state) {
        a.home->changeTheme();
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
    QTest::qWait(200);  // let the queued theme writes finish
}
BENCHMARK(BM_ThemeSwitchToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_PageChangeToFrame(benchmark::State &state)
{
    App &a = app();
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % 5;
        a.home->navigate(page);
        benchmark::DoNotOptimize(a.view.grabWindow());
    }
}
BENCHMARK(BM_PageChangeToFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rivanta"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
