#pragma once
// The build runner on Qt: QTimer timers and worker processes started with QProcess.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <unordered_map>

#include "cubrik/runner/BuildRunner.h"

class QProcess;
class QTimer;

namespace cubrik {

// Single-shot QTimers on the calling thread's event loop; the clock is monotonic.
class QtBuildTimers final : public BuildTimers {
public:
    QtBuildTimers();
    ~QtBuildTimers() override;
    Id start(int ms, std::function<void()> fire) override;
    void cancel(Id id) override;
    std::int64_t now() const override;

private:
    QObject context_;
    QElapsedTimer clock_;
    Id next_ = 0;
    std::unordered_map<Id, QTimer*> timers_;
};

// A worker process: program started with arguments, speaking the build messages on its
// standard input and output; its error output goes to ours. Replies are read on a pool thread
// (a big level's segments take milliseconds) and handed on in the order they came.
class ProcessWorker final : public WorkerHandle {
public:
    ProcessWorker(const QString& program, const QStringList& arguments, WorkerEvents events);
    // Kills the process at once; its QProcess is deleted once the process has ended.
    ~ProcessWorker() override;
    void send(const BuildRequest& request) override;
    // The process's id, 0 before it has started.
    qint64 processId() const;

    struct Mailbox;
    struct Incoming;

private:
    void readOutput();
    void deliver();
    void fail(std::string message);

    QProcess* process_;
    FrameReader frames_;
    WorkerEvents events_;
    bool failed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // gone with this worker
    std::shared_ptr<Mailbox> mailbox_;
    std::deque<std::shared_ptr<Incoming>> incoming_;  // in the order they came
    std::optional<std::string> ended_;                // the process ended after these
};

// Starts program with arguments for each worker.
WorkerFactory processWorkers(QString program, QStringList arguments);
// This program itself in worker mode (BUILD_WORKER_FLAG).
WorkerFactory desktopWorkers();

// The runner with its Qt timers, building in this program's worker processes by default.
class QtBuildRunner {
public:
    explicit QtBuildRunner(WorkerFactory makeWorker = desktopWorkers(),
                           BuildSteps inPlaceSteps = defaultBuildSteps());
    BuildRunner& runner() { return runner_; }
    BuildTimers& timers() { return timers_; }

private:
    QtBuildTimers timers_;
    BuildRunner runner_;
};

}  // namespace cubrik
