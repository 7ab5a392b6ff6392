// The editor's history on a 2000-box level: commit, undo and redo, and what 200 past states
// cost in memory beyond the present one.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "cubrik/state/Editor.h"

namespace cubrik {
namespace {

// Lays out n cubes of 40 units, 40 to a row along x and then row after row along z, so room 41
// sits at x = 40, z = 40; every room whose index is a multiple of 7 is also rotated, and each room
// is held as a const shared pointer.
BlockoutRef bigLevel(int n) {
    auto b = std::make_shared<Blockout>();
    b->name = "Big";
    b->id = "big";
    for (int i = 0; i < n; ++i) {
        Room r;
        r.id = "room" + std::to_string(i);
        r.name = "Room number " + std::to_string(i);
        r.x = (i % 40) * 40;
        r.z = (i / 40) * 40;
        r.w = r.h = r.d = 40;
        if (i % 7 == 0) r.rot = std::array<double, 3>{10, 20, 30};
        b->rooms.push_back(std::make_shared<const Room>(r));
    }
    return b;
}

// Copies the level, which copies the room pointers and not the rooms, then swaps in a raised copy
// of room i alone, so the new state shares every other room with b.
BlockoutRef moved(const BlockoutRef& b, std::size_t i) {
    auto next = std::make_shared<Blockout>(*b);
    Room r = *next->rooms[i];
    r.y += 1;
    next->rooms[i] = std::make_shared<const Room>(r);
    return next;
}

// Bytes currently allocated through malloc, per glibc's mallinfo2; memory taken outside malloc is
// not counted.
std::size_t heapInUse() { return mallinfo2().uordblks; }

void BM_CommitUndoRedo(benchmark::State& state) {
    Editor e(bigLevel(2000));
    e.setReady();
    // Fills the history with 200 past states before timing, so commit, undo and redo run on a
    // history that already holds them.
    for (int i = 0; i < 200; ++i) (void)e.commit(moved(e.present(), std::size_t(i * 7 % 2000)));
    // The edits are made beforehand: the tools' work, not the history's.
    std::vector<BlockoutRef> edits;
    // Every edit is built from the same present state, each raising room k * 2, so they differ
    // from it by one room apiece.
    for (std::size_t k = 0; k < 1000; ++k) edits.push_back(moved(e.present(), k * 2));
    std::size_t i = 0;
    for (auto _ : state) {
        // After the undo and redo the present is the committed edit again, so each round leaves
        // the history where the next commit expects it.
        benchmark::DoNotOptimize(e.commit(edits[i++ % edits.size()]));
        benchmark::DoNotOptimize(e.undo());
        benchmark::DoNotOptimize(e.redo());
    }
    state.SetLabel("one commit + one undo + one redo");
}
BENCHMARK(BM_CommitUndoRedo)->Unit(benchmark::kMicrosecond);

void BM_HistoryMemory(benchmark::State& state) {
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto level = bigLevel(2000);
        const std::size_t one = heapInUse() - before;
        std::size_t changedRooms = 0;
        {
            Editor e(level);
            e.setReady();
            // Dropping this reference leaves the editor as the only holder of the level, so the
            // baseline below counts one state.
            level.reset();
            const std::size_t withEditor = heapInUse();
            for (int i = 0; i < 200; ++i) {
                const std::size_t b = heapInUse();
                auto next = moved(e.present(), std::size_t(i * 13 % 2000));
                // The new room alone: what the edit itself made.
                changedRooms += heapInUse() - b - sizeof(RoomRef) * 2000 - 64;
                (void)e.commit(std::move(next));
            }
            const std::size_t history = heapInUse() - withEditor;
            state.counters["one_state_kB"] = double(one) / 1024;
            state.counters["history_200_kB"] = double(history) / 1024;
            state.counters["changed_rooms_kB"] = double(changedRooms) / 1024;
            // History measured against two whole states plus the rooms the edits made; a value
            // under 1 means the 200 states cost less than that.
            state.counters["ratio_to_budget"] = double(history) / double(2 * one + changedRooms);
        }
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubrik

BENCHMARK_MAIN();
