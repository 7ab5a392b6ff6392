#pragma once
// The build runner on Qt: the program's clock and worker processes started with QProcess.
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>

#include "cubrik/app/QtClock.h"
#include "cubrik/runner/BuildRunner.h"

class QProcess;

namespace cubrik {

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
    std::optional<std::string> broken_;               // its output broke after these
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
    Clock& timers() { return timers_; }

private:
    QtClock timers_;
    BuildRunner runner_;
};

}  // namespace cubrik
