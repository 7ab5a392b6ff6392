// Making the texture pack from a full-size texture file: as many bitmaps as the game takes
// (1,799 besides its stand-in), every texture slot and video clip in use, half of the bitmaps
// compressed. Synthetic, since no game data may be kept here.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "cubrik/fly/pig/GamePack.h"
#include "fly/pig/GameData.h"

namespace {

using namespace cubrik;
using namespace cubrik::test;

Bytes fullSizePig() {
    TestPig p;
    for (int i = 0; i < pig::MAX_BITMAPS - 1; ++i) {
        TestBitmap b;
        b.name = "bm" + std::to_string(i);
        b.rle = i % 2 == 1;
        b.flags = b.rle ? 1 : 0;
        // Runs and single pixels alike, so that the compressed ones are neither all runs nor none.
        b.pixels =
            filled(64, 64, [i](int x, int y) { return (x / 3 + y * 7 + i) % 2 ? (x * y + i) % 250 : 255; });
        p.bitmaps.push_back(std::move(b));
    }
    for (int t = 0; t < pig::MAX_TEXTURES; ++t) p.textures.push_back(1 + t * 2 % (pig::MAX_BITMAPS - 1));
    for (int v = 0; v < pig::MAX_VCLIPS; ++v) p.vclips.push_back({1 + (v * 13 + 1) % (pig::MAX_BITMAPS - 1)});
    p.sounds = 250;
    return makePig(p);
}

void BM_PackFromTextureFile(benchmark::State& state) {
    pig::GameFiles files;
    files.pig = fullSizePig();
    files.pigName = "DESCENT.PIG";
    files.palette = makePalette();
    files.paletteName = "PALETTE.256";
    for (auto _ : state) {
        Result<std::vector<std::uint8_t>> pack = pig::packFromGameFiles(files);
        if (!pack) state.SkipWithError(pack.message().c_str());
        benchmark::DoNotOptimize(pack);
    }
    state.counters["pig_MB"] = static_cast<double>(files.pig.size()) / 1e6;
}
BENCHMARK(BM_PackFromTextureFile)->Unit(benchmark::kMillisecond);

// The same from the files on disk, as the editor and cubrik-cli make it.
void BM_PackFromGameFolder(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "cubrik-bench-pig";
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] :
         {std::pair{"DESCENT.PIG", fullSizePig()}, std::pair{"PALETTE.256", makePalette()}})
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    for (auto _ : state) {
        Result<std::vector<std::uint8_t>> pack = pig::packFromGame(folder);
        if (!pack) state.SkipWithError(pack.message().c_str());
        benchmark::DoNotOptimize(pack);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PackFromGameFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
