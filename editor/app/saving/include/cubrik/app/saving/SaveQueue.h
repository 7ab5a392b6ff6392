#pragma once
// Level saves and the operations that wait for them run one after another: each job starts
// when the one before it has called its `next`.
#include <deque>
#include <functional>

namespace cubrik {

class SaveQueue {
public:
    using Next = std::function<void()>;
    using Job = std::function<void(Next next)>;

    // Runs the job now when nothing runs, else after the jobs before it. `next` must be called
    // exactly once; later calls do nothing.
    void push(Job job);
    bool idle() const { return !running_ && jobs_.empty(); }

private:
    void pump();

    std::deque<Job> jobs_;
    bool running_ = false;
};

}  // namespace cubrik
