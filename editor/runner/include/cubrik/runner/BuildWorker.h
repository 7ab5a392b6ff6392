#pragma once
// The build worker: a process of its own that builds one state at a time for the editor, so
// that a build can be abandoned at once (the editor kills the process) and a builder that hangs
// or crashes never takes the editor with it. The desktop program runs it when started with
// BUILD_WORKER_FLAG.
#include <cstddef>
#include <string_view>

#include "cubrik/runner/BuildSteps.h"

namespace cubrik {

inline constexpr std::string_view BUILD_WORKER_FLAG = "--build-worker";
// The address space a worker may use: a runaway build fails with a message instead of
// taking the machine's memory.
inline constexpr std::size_t WORKER_MEMORY_BYTES = std::size_t{6} << 30;

// Sets up the process for building: its memory limit, a heap that keeps freed memory for the
// next build, and (on Linux) its end when the editor's process ends. Call first thing.
void prepareWorkerProcess(std::size_t memoryBytes = WORKER_MEMORY_BYTES);

// Says hello on outFd, then serves requests from inFd until it closes: for each, the segments
// reply, then the file reply. Gives 0 when the input ended, 2 when it was broken, 3 when the
// replies couldn't be written.
int runBuildWorker(int inFd, int outFd, const BuildSteps& steps = defaultBuildSteps());

}  // namespace cubrik
