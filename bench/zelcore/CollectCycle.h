#pragma once
// What the adapter monitor reads from the client library in one polling cycle: the diagnostic
// record, both statistics records, the scan list and the single values, as the benchmarks of
// either client library run it.
#include <benchmark/benchmark.h>

#include <vector>

#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterDriver.h"

struct CollectCycle {
    WcDriverDiagnosticData diag{};
    WcDriverStatisticData stats{};
    WcDriverStatisticData2 stats2{};
    std::vector<WcBSSID> scan;
    WcAPInfo ap;

    // One collection; the number of networks in the scan list.
    size_t Run(WcAdapter* adapter, WcAdapterDriver* d) {
        uint32_t u = 0;
        int32_t i = 0;
        d->GetDiagnosticData(&diag);
        d->GetConnectionMode(&u);
        d->GetRadioState(&u);
        d->GetAPInfo(&ap);
        d->GetHardwareStatus(&u);
        d->GetStatistics(&stats);
        d->GetStatistics2(&stats2);
        d->GetBSSIDList(&scan);
        d->GetMICAlgorithm(&u);
        d->GetAuthAlgorithm(&u);
        d->GetUpTime(&i);
        d->GetTransmitPower(&u);
        d->GetNoiseFloor(&i);
        d->GetSignalQuality(&i);
        d->GetAPPowerControl(&u);
        d->GetQosInfo(&u);
        adapter->GetState(&u);
        benchmark::DoNotOptimize(diag);
        benchmark::DoNotOptimize(stats);
        return scan.size();
    }
};
