#include "cubrik/host/BackgroundTasks.h"

#include <algorithm>

namespace cubrik {

BackgroundTasks::BackgroundTasks(QObject* parent) : QObject(parent) {
    // The tasks mostly wait on disk and network, so more of them than cores may run at once.
    pool_.setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
}

BackgroundTasks::~BackgroundTasks() { pool_.waitForDone(); }

}  // namespace cubrik
