// The profile editor sheet as the Profile Management page opens it: construct, Initialize and the
// first page shown (target under 100 ms), and a full OK, the page in front validated and the
// record stored (target under 5 ms).
#include <QApplication>

#include <benchmark/benchmark.h>

#include "platform/MessageBox.h"
#include "tests/editor/FullProfileRecord.h"
#include "zelgui/editor/WgConfigPropSheet.h"

namespace {

// Active supplicant 1 and 51 existing profile names, "Profile 0" to "Profile 49" plus "Office",
// shared by both benchmarks.
WgVirtualAdapter Adapter() {
    WgVirtualAdapter adapter;
    adapter.activeSupplicant = 1;
    for (int i = 0; i < 50; ++i) adapter.existingProfiles << QStringLiteral("Profile %1").arg(i);
    adapter.existingProfiles << QStringLiteral("Office");
    return adapter;
}

// Each iteration builds a fresh record and sheet, so construction, Initialize, the first show and
// the event pass after it are all timed; reject closes the sheet before it is destroyed at the end
// of the iteration.
void BM_OpenSheet(benchmark::State& state) {
    const WgVirtualAdapter adapter = Adapter();
    for (auto _ : state) {
        WcProfileData record = FullProfileRecord();
        WgConfigPropSheet sheet(QStringLiteral("Profile Management"));
        sheet.Initialize(&adapter, &record, 0, WG_INVOKER_PROGRAM);
        sheet.show();
        QApplication::processEvents();
        sheet.reject();
    }
}
BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMillisecond);

void BM_FullOk(benchmark::State& state) {
    // Every message box on the OK path answers Ok without a user, so accept never waits; the hook
    // is cleared at the end.
    MessageBox::SetTestHook([](const MessageBox::Request&) { return MessageBox::Answer::Ok; });
    const WgVirtualAdapter adapter = Adapter();
    WcProfileData record = FullProfileRecord();
    WgConfigPropSheet sheet(QStringLiteral("Profile Management"));
    sheet.Initialize(&adapter, &record, 0, WG_INVOKER_PROGRAM);
    // The sheet is built once; each iteration shows it again and copies the record with timing
    // paused, so only accept and UpdateProfile are measured.
    for (auto _ : state) {
        state.PauseTiming();
        sheet.show();
        QApplication::processEvents();
        WcProfileData out = record;
        state.ResumeTiming();
        sheet.accept();
        sheet.UpdateProfile(&out);
        benchmark::DoNotOptimize(out);
        // A sheet that is not Accepted after accept refused the OK, and the run is marked as
        // failed instead of reported.
        if (sheet.result() != QDialog::Accepted) state.SkipWithError("OK was refused");
    }
    MessageBox::SetTestHook({});
}
BENCHMARK(BM_FullOk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Defaults to Qt's offscreen platform so no display is needed, keeping any platform already
    // set; the QApplication must exist before any widget is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
