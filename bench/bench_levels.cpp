// The list of levels reads every document whole and checks it as opening would: how long one
// large document takes, and a folder of ordinary ones.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "cubrik/host/levels/DocumentSummary.h"
#include "cubrik/host/levels/LevelsFolder.h"

namespace {

using namespace cubrik::host::levels;

// A document of about `bytes` bytes: many rooms and a preview picture; more rooms than a level
// may hold, for the summary's own pace.
std::string manyRoomsOf(std::size_t bytes) {
    std::string text = R"({"format":"cubrik","version":1,"level":{"name":"Hall","rooms":[)";
    const std::string room = R"({"id":"abc1234","name":"Room","x":0,"y":0,"z":0,"w":20,"h":20,"d":20,"theme":"rock"},)";
    while (text.size() + room.size() < bytes / 2) text += room;
    text += R"({}]},"segments":1234,"preview":"data:image/jpeg;base64,)";
    text += std::string(bytes - text.size() - 2, 'A');
    text += "\"}";
    return text;
}

// A document of about `bytes` bytes that the editor can open: up to 2000 rooms (the most a
// level holds) and a preview picture, as the editor saves.
std::string documentOf(std::size_t bytes) {
    std::string text = R"({"format":"cubrik","version":1,"level":{"name":"Hall","rooms":[)";
    for (int i = 0; i < 2000 && text.size() < bytes / 2; ++i) {
        if (i > 0) text += ',';
        text += R"({"id":"r)" + std::to_string(i) +
                R"(","name":"Room","x":0,"y":0,"z":0,"w":20,"h":20,"d":20,"theme":"rock"})";
    }
    text += R"(]},"segments":1234,"preview":"data:image/jpeg;base64,)";
    text += std::string(bytes - text.size() - 2, 'A');
    text += "\"}";
    return text;
}

void summarizeLargest(benchmark::State& state) {
    const std::string text = manyRoomsOf(8'000'000);
    for (auto _ : state) benchmark::DoNotOptimize(summarize(text));
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(summarizeLargest)->Unit(benchmark::kMillisecond);

void listFolder(benchmark::State& state) {
    QTemporaryDir documents;
    LevelsFolder folder(documents.path());
    const std::string text = documentOf(200'000);
    (void)folder.folder();
    for (int i = 0; i < state.range(0); ++i)
        std::ofstream(documents.filePath("Cubrik/Level " + QString::number(i) + ".cubrik").toStdString()) << text;
    for (auto _ : state) benchmark::DoNotOptimize(folder.list());
}
BENCHMARK(listFolder)->Arg(100)->Unit(benchmark::kMillisecond);

void listLargest(benchmark::State& state) {
    QTemporaryDir documents;
    LevelsFolder folder(documents.path());
    (void)folder.folder();
    std::ofstream(documents.filePath("Cubrik/Largest.cubrik").toStdString()) << documentOf(8'000'000);
    for (auto _ : state) {
        auto listed = folder.list();
        if (!listed || listed->size() != 1 || (*listed)[0].broken) state.SkipWithError("not listed whole");
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(listLargest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
