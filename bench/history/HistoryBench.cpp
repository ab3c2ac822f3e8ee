// The Events History with 10,000 lines, shown as in the main window: appending one event (target
// under 1 ms) and saving the whole history through the page's Save (target under 50 ms).
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "wmapp/status/WmHistoryPage.h"

namespace {

constexpr int LINES = 10000;

QString Line(int i) {
    return QStringLiteral("WC_EVENT_ASSOCIATED: HomeNet 00:1a:2b:3c:4d:%1").arg(i % 100, 2, 10, QLatin1Char('0'));
}

void Fill(WmHistoryPage& page) {
    page.OnClear();
    for (int i = 0; i < LINES; ++i) page.AddEvent(Line(i));
}

void BM_AppendToTenThousandLines(benchmark::State& state) {
    WmHistoryPage page;
    page.EnsureInitialized();
    page.resize(580, 460);
    page.show();
    Fill(page);
    int i = 0;
    for (auto _ : state) {
        page.AddEvent(Line(i));
        QApplication::processEvents();
        // Keep the history near its size: refill outside the measurement now and then.
        if (++i % 1000 == 0) {
            state.PauseTiming();
            Fill(page);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AppendToTenThousandLines)->Unit(benchmark::kMicrosecond);

void BM_SaveTenThousandLines(benchmark::State& state) {
    char pattern[] = "/tmp/zelvo-history-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    const QString path = QString::fromStdString(dir + "/history.txt");
    FileDialog::SetTestHook([&](const FileDialog::Request&) -> std::optional<QString> { return path; });
    MessageBox::SetTestHook([](const MessageBox::Request&) { return MessageBox::Answer::Yes; });
    WmHistoryPage page;
    page.EnsureInitialized();
    Fill(page);
    for (auto _ : state) page.OnSave();
    FileDialog::SetTestHook({});
    MessageBox::SetTestHook({});
    std::remove((dir + "/history.txt").c_str());
    std::remove(dir.c_str());
}
BENCHMARK(BM_SaveTenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
