#include "cubrik/app/runner/QtBuildRunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThreadPool>

#include <mutex>

#include "cubrik/runner/BuildWorker.h"

namespace cubrik {

// ---- Worker processes ----

// Where pool threads leave what they have read: the receiver lives on the editor's thread and
// is cleared, under the lock, when the worker goes (its pending calls go with it).
struct ProcessWorker::Mailbox {
    std::mutex lock;
    QObject* receiver = nullptr;
};

// A message as it came: read at once (hello), or being read on a pool thread.
struct ProcessWorker::Incoming {
    FrameKind kind;
    std::optional<Result<BuildReply>> reply;
    bool read = false;
};

ProcessWorker::ProcessWorker(const QString& program, const QStringList& arguments,
                             WorkerEvents events)
    : process_(new QProcess), events_(std::move(events)), mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->receiver = new QObject;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Every slot checks that this worker still lives: queued calls can come after it is gone.
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(process_, &QProcess::readyReadStandardOutput, process_, [this, alive] {
        if (!alive.expired()) readOutput();
    });
    // Queued: a process that can't start reports it from inside start(), before the runner
    // holds this worker.
    QObject::connect(
        process_, &QProcess::errorOccurred, process_,
        [this, alive](QProcess::ProcessError error) {
            if (!alive.expired() && error == QProcess::FailedToStart)
                fail("The builder couldn't be started.");
        },
        Qt::QueuedConnection);
    QObject::connect(
        process_, &QProcess::finished, process_,
        [this, alive] {
            if (alive.expired()) return;
            ended_ = "The builder stopped unexpectedly.";
            readOutput();  // what it said last comes first
        },
        Qt::QueuedConnection);
    process_->start(program, arguments, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

ProcessWorker::~ProcessWorker() {
    alive_.reset();
    {
        std::lock_guard hold(mailbox_->lock);
        delete mailbox_->receiver;
        mailbox_->receiver = nullptr;
    }
    QProcess* p = process_;
    QObject::disconnect(p, nullptr, nullptr, nullptr);
    if (p->state() == QProcess::NotRunning) {
        p->deleteLater();
        return;
    }
    // Killed now; deleting a QProcess that still runs would wait for it.
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    p->kill();
}

qint64 ProcessWorker::processId() const { return process_->processId(); }

void ProcessWorker::send(const BuildRequest& request) {
    if (failed_) return;
    Bytes out;
    appendRequest(out, request);
    process_->write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
}

void ProcessWorker::readOutput() {
    if (failed_) return;
    const QByteArray data = process_->readAllStandardOutput();
    if (broken_) return deliver();  // nothing after a broken frame can be trusted
    frames_.feed(reinterpret_cast<const std::uint8_t*>(data.constData()),
                 static_cast<std::size_t>(data.size()));
    for (;;) {
        auto next = frames_.next();
        // The whole frames before it still count: a hello read in the same chunk says the
        // worker started, so this is a breakdown, not a worker that couldn't start.
        if (!next) {
            broken_ = next.message();
            break;
        }
        if (!*next) break;
        auto in = std::make_shared<Incoming>();
        in->kind = (*next)->kind;
        incoming_.push_back(in);
        if (in->kind != FrameKind::Segments && in->kind != FrameKind::File) {
            in->read = true;
            continue;
        }
        auto payload = std::make_shared<Bytes>(std::move((*next)->payload));
        std::weak_ptr<bool> alive = alive_;
        QThreadPool::globalInstance()->start([this, alive, in, payload, mailbox = mailbox_] {
            auto reply = std::make_shared<Result<BuildReply>>(readReply(in->kind, *payload));
            std::lock_guard hold(mailbox->lock);
            if (!mailbox->receiver) return;
            QMetaObject::invokeMethod(
                mailbox->receiver,
                [this, alive, in, reply] {
                    if (alive.expired()) return;
                    in->reply = std::move(*reply);
                    in->read = true;
                    deliver();
                },
                Qt::QueuedConnection);
        });
    }
    deliver();
}

void ProcessWorker::deliver() {
    std::weak_ptr<bool> alive = alive_;
    while (!failed_ && !incoming_.empty() && incoming_.front()->read) {
        std::shared_ptr<Incoming> in = incoming_.front();
        incoming_.pop_front();
        if (in->kind == FrameKind::Hello) {
            if (events_.ready) events_.ready();
        } else if (in->kind == FrameKind::Segments || in->kind == FrameKind::File) {
            if (!*in->reply) return fail(in->reply->message());
            if (events_.reply) events_.reply(std::move(in->reply->value()));
        } else {
            return fail("The builder's message is broken: a request from the builder.");
        }
        // The runner may have ended this worker from inside the event.
        if (alive.expired()) return;
    }
    if (incoming_.empty() && (broken_ || ended_)) fail(broken_ ? *broken_ : *ended_);
}

void ProcessWorker::fail(std::string message) {
    if (failed_) return;
    failed_ = true;
    if (events_.failed) events_.failed(std::move(message));
}

WorkerFactory processWorkers(QString program, QStringList arguments) {
    return [program, arguments](WorkerEvents events) -> std::unique_ptr<WorkerHandle> {
        if (!QFileInfo(program).isExecutable()) return nullptr;
        return std::make_unique<ProcessWorker>(program, arguments, std::move(events));
    };
}

WorkerFactory desktopWorkers() {
    return processWorkers(QCoreApplication::applicationFilePath(),
                          {QString::fromLatin1(BUILD_WORKER_FLAG.data(),
                                               static_cast<qsizetype>(BUILD_WORKER_FLAG.size()))});
}

QtBuildRunner::QtBuildRunner(WorkerFactory makeWorker, BuildSteps inPlaceSteps)
    : runner_(timers_, std::move(makeWorker), std::move(inPlaceSteps)) {}

}  // namespace cubrik
