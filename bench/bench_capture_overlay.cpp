// Time from a capture request to the overlay shown on a full screen, the way a hotkey asks for it.
#include "app/WebApplication.h"
#include "screenshot/shootwidget.h"

#include <QTest>
#include <benchmark/benchmark.h>

namespace {

shootwidget* visibleOverlay()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* overlay = qobject_cast<shootwidget*>(widget);
        if (overlay && overlay->isVisible())
            return overlay;
    }
    return nullptr;
}

void openCaptureOverlay(benchmark::State& state)
{
    auto* application = WebApplication::instance();
    for (auto _ : state) {
        application->launchScreenshot();
        shootwidget* overlay = visibleOverlay();
        if (!overlay || !QTest::qWaitForWindowExposed(overlay)) {
            state.SkipWithError("the overlay did not show");
            break;
        }
        state.PauseTiming();
        overlay->cacnelScreen();
        QTest::qWait(50);
        state.ResumeTiming();
    }
}

} // namespace

// Twenty single openings, reported as their median; the first opening builds the overlays.
BENCHMARK(openCaptureOverlay)->Iterations(1)->Repetitions(20)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char* argv[])
{
    WebApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
