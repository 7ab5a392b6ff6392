// Reading texture packs: a 900-picture pack parsed, inflated, and checked as the cache does.
#include <benchmark/benchmark.h>

#include "FlyLevels.h"
#include "cubrik/fly/Pack.h"

namespace cubrik {
namespace {

const test::PackImage& plain() {
    // Built once, on the first call, and shared by every benchmark here, so making the pack is
    // never timed.
    static const test::PackImage p = bench::benchPack(880, 20);
    return p;
}
const test::PackImage& gzip() {
    static const test::PackImage p = test::gzipped(plain());
    return p;
}

void BM_ParsePack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(parsePack(plain()));
    // Throughput is counted against the uncompressed pack.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain().size()));
}
BENCHMARK(BM_ParsePack)->Unit(benchmark::kMillisecond);

void BM_InflatePack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(inflatePack(gzip()));
    // The compressed size is reported, since the input is the gzipped pack.
    state.counters["gzip_bytes"] = static_cast<double>(gzip().size());
}
BENCHMARK(BM_InflatePack)->Unit(benchmark::kMillisecond);

void BM_ReadGzipPack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readPack(gzip()));
}
BENCHMARK(BM_ReadGzipPack)->Unit(benchmark::kMillisecond);

void BM_CheckPlainPack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(checkPack(plain()));
}
BENCHMARK(BM_CheckPlainPack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
