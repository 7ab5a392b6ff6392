/*
 * Runs queued jobs one at a time in push order; each job gets a finish callback, and only the
 * first call of it starts the next job.
 */
#include "cubrik/app/saving/SaveQueue.h"

#include <memory>

namespace cubrik {

void SaveQueue::push(Job job) {
    jobs_.push_back(std::move(job));
    pump();
}

void SaveQueue::pump() {
    if (running_ || jobs_.empty()) return;
    running_ = true;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    auto called = std::make_shared<bool>(false);
    job([this, called] {
        if (*called) return;
        *called = true;
        running_ = false;
        pump();
    });
}

}  // namespace cubrik
