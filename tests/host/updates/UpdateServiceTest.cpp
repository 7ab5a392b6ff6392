// The update state with a fake updater: statuses in order, percents, the busy and pending rules,
// the install's outcomes and the hourly thread.
#include "cubrik/host/updates/UpdateService.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace cubrik;
using namespace cubrik::host::updates;

namespace {

// Carries only a version. The fake updater's install never reads the bytes.
class FakePackage : public Package {
public:
    explicit FakePackage(std::string v) : version_(std::move(v)) {}
    const std::string& version() const override { return version_; }

private:
    std::string version_;
};

// Each public field scripts one behaviour or records one call, so a case sets up the updater
// before make() and checks the fields afterwards.
class FakeUpdater : public Updater {
public:
    std::optional<std::string> off;
    // An empty optional means no update is on offer. A case may store an Error to make the check
    // fail.
    Result<std::optional<Offer>> offer = std::optional<Offer>();
    // Each size is passed to the chunk listener in order, together with total. total stays empty
    // to mean the length is unknown.
    std::vector<std::uint64_t> chunks;
    std::optional<std::uint64_t> total;
    std::optional<std::string> downloadFails;
    std::optional<std::string> installFails;
    std::atomic<bool> hold{false};      // the download waits while set
    // Set while the download sits in the waiting loop, so the test knows the first check has
    // reached the download before it asks again.
    std::atomic<bool> holding{false};
    // Atomic because the service may call check from its own thread.
    std::atomic<int> checks{0};
    std::vector<InstallWhen> installs;
    int finished = 0;

    std::optional<std::string> unavailable() const override { return off; }
    Result<std::optional<Offer>> check() override {
        ++checks;
        return offer;
    }
    // Progress is reported for every chunk before downloadFails is consulted, so a failing
    // download still shows its percents. On success, the package carries the offered version.
    Result<std::shared_ptr<Package>> download(const Offer& o, const ChunkListener& chunk) override {
        holding = true;
        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        holding = false;
        for (auto c : chunks) chunk(c, total);
        if (downloadFails) return Error{*downloadFails};
        return std::shared_ptr<Package>(std::make_shared<FakePackage>(o.version));
    }
    Status install(Package&, InstallWhen when) override {
        installs.push_back(when);
        if (installFails) return Error{*installFails};
        return success();
    }
    void finish() override { ++finished; }
};

// Only the version matters to the fake. The other fields are left empty, apart from an address it
// never fetches.
Offer offerOf(std::string v) { return Offer{std::move(v), "", "https://example.invalid/p", ""}; }

struct Harness {
    std::shared_ptr<FakeUpdater> updater = std::make_shared<FakeUpdater>();
    std::vector<UpdateStatus> seen;
    std::vector<std::string> logged;
    // Guards seen and logged, because the callbacks may run on the service's own thread.
    std::mutex lock;
    std::unique_ptr<UpdateService> service;
    Unsubscribe stop;

    UpdateService& make(std::int64_t periodMs = 3600 * 1000) {
        ServiceOptions o;
        o.periodMs = periodMs;
        // A fixed clock, so every checked time equals 1'700'000'000'000.
        o.now = [] { return std::int64_t(1'700'000'000'000); };
        o.log = [this](const std::string& line) {
            std::lock_guard g(lock);
            logged.push_back(line);
        };
        service = std::make_unique<UpdateService>(updater, o);
        stop = service->onStatus([this](const UpdateStatus& s) {
            std::lock_guard g(lock);
            seen.push_back(s);
        });
        return *service;
    }
    ~Harness() {
        // Unsubscribes before the members go, so the service, destroyed first, cannot call into
        // the harness while it shuts down.
        if (stop) stop();
    }
    // Collects the percent of each Downloading status, in order. An empty optional stands for a
    // status with no percent.
    std::vector<std::optional<int>> percents() {
        std::vector<std::optional<int>> p;
        for (auto& s : seen)
            if (s.state == UpdateState::Downloading) p.push_back(s.percent);
        return p;
    }
};

}  // namespace

class UpdateServiceTest : public QObject {
    Q_OBJECT
private slots:
    void startsCurrentNeverChecked() {
        Harness h;
        UpdateService& s = h.make();
        // A never-checked service is Current, with empty fields and a checked time of 0.
        QCOMPARE(s.updateStatus(), (UpdateStatus{UpdateState::Current, {}, {}, {}, 0}));
    }

    void noUpdateGoesCheckingThenCurrent() {
        Harness h;
        UpdateService& s = h.make();
        UpdateStatus after = s.checkUpdates();
        QCOMPARE(after.state, UpdateState::Current);
        QCOMPARE(after.checked, std::int64_t(1'700'000'000'000));
        // Two statuses are emitted: Checking first, then the final Current.
        QCOMPARE(h.seen.size(), std::size_t(2));
        QCOMPARE(h.seen[0], (UpdateStatus{UpdateState::Checking, {}, {}, {}, 0}));
    }

    void percents_data() {
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<int>("total");  // -1: unknown
        QTest::addColumn<QList<int>>("expected");  // -1: null
        // Each download first emits a status with no percent. With a total of 1000, the running
        // sums 300, 600, 900 and 1000 give 30, 60, 90 and 100.
        QTest::newRow("known total") << QList<int>{300, 300, 300, 100} << 1000 << QList<int>{-1, 30, 60, 90, 100};
        QTest::newRow("unknown total") << QList<int>{300, 300, 300, 100} << -1 << QList<int>{-1};
        // A zero total gives no percents at all, the same as an unknown one.
        QTest::newRow("zero total") << QList<int>{10} << 0 << QList<int>{-1};
        // The running sums 1, 2 and 3 all round down to 0, which is emitted once. 10 gives 1, and
        // 1000 gives 100, so repeated values are not emitted again.
        QTest::newRow("steps under one percent") << QList<int>{1, 1, 1, 7, 990} << 1000 << QList<int>{-1, 0, 1, 100};
        // 800 gives 80. The sum 1600 would be 160 percent and is capped at 100.
        QTest::newRow("more than announced") << QList<int>{800, 800} << 1000 << QList<int>{-1, 80, 100};
    }
    void percents() {
        QFETCH(QList<int>, chunks);
        QFETCH(int, total);
        QFETCH(QList<int>, expected);
        Harness h;
        h.updater->offer = std::optional(offerOf("0.2.0"));
        for (int c : chunks) h.updater->chunks.push_back(std::uint64_t(c));
        if (total >= 0) h.updater->total = std::uint64_t(total);
        UpdateService& s = h.make();
        UpdateStatus after = s.checkUpdates();
        QCOMPARE(after.state, UpdateState::Ready);
        QCOMPARE(after.version, std::string("0.2.0"));
        std::vector<std::optional<int>> want;
        for (int e : expected) want.push_back(e < 0 ? std::nullopt : std::optional(e));
        QCOMPARE(h.percents(), want);
    }

    void failuresAreLoggedAndShown_data() {
        QTest::addColumn<bool>("askFails");
        QTest::addColumn<QString>("why");
        QTest::newRow("ask") << true << "Couldn't ask for updates: no answer from the server.";
        // The expected text is exactly what is logged. It is the updater's message behind a prefix
        // that names the step: asking, or downloading a version.
        QTest::newRow("download") << false << "Couldn't download 0.2.0: its signature doesn't match.";
    }
    void failuresAreLoggedAndShown() {
        QFETCH(bool, askFails);
        QFETCH(QString, why);
        Harness h;
        if (askFails) h.updater->offer = Error{"no answer from the server."};
        else {
            h.updater->offer = std::optional(offerOf("0.2.0"));
            h.updater->downloadFails = "its signature doesn't match.";
        }
        UpdateService& s = h.make();
        UpdateStatus after = s.checkUpdates();
        QCOMPARE(after.state, UpdateState::Failed);
        QCOMPARE(QString::fromStdString(after.why), why);
        QCOMPARE(after.checked, std::int64_t(1'700'000'000'000));
        QCOMPARE(h.logged, std::vector<std::string>{why.toStdString()});
        // After a failure nothing is pending.
        QVERIFY(!s.pendingVersion());
        // The next check starts afresh.
        h.updater->offer = std::optional<Offer>();
        QCOMPARE(s.checkUpdates().state, UpdateState::Current);
    }

    void pendingUpdateStopsChecks() {
        Harness h;
        h.updater->offer = std::optional(offerOf("0.2.0"));
        UpdateService& s = h.make();
        QCOMPARE(s.checkUpdates().state, UpdateState::Ready);
        std::size_t events = h.seen.size();
        // A ready update short-circuits the check. The updater is not asked again and no new
        // status is emitted.
        QCOMPARE(s.checkUpdates().state, UpdateState::Ready);
        QCOMPARE(h.seen.size(), events);
        QCOMPARE(h.updater->checks.load(), 1);
    }

    void checkWhileDownloadingAnswersAtOnce() {
        Harness h;
        h.updater->offer = std::optional(offerOf("0.2.0"));
        h.updater->hold = true;
        UpdateService& s = h.make();
        // The first check blocks in the held download on another thread. QTRY_VERIFY polls until
        // the download is waiting.
        std::thread first([&] { (void)s.checkUpdates(); });
        QTRY_VERIFY(h.updater->holding.load());
        // While a download runs, a check returns the current Downloading status at once without
        // asking the updater.
        UpdateStatus second = s.checkUpdates();
        QCOMPARE(second.state, UpdateState::Downloading);
        QCOMPARE(second.version, std::string("0.2.0"));
        QCOMPARE(h.updater->checks.load(), 1);
        h.updater->hold = false;
        first.join();
        QCOMPARE(s.updateStatus().state, UpdateState::Ready);
    }

    void installOutcomes() {
        Harness h;
        h.updater->offer = std::optional(offerOf("0.2.0"));
        UpdateService& s = h.make();
        QCOMPARE(QString::fromStdString(s.installUpdate().message()), QString("There's no update ready"));
        (void)s.checkUpdates();
        h.updater->installFails = "disk full.";
        Status failed = s.installUpdate();
        QCOMPARE(QString::fromStdString(failed.message()), QString("Couldn't install 0.2.0: disk full."));
        // A failed install is no longer "ready": nothing is pending, the next check downloads again.
        QCOMPARE(s.updateStatus().state, UpdateState::Failed);
        QCOMPARE(QString::fromStdString(s.updateStatus().why), QString("Couldn't install 0.2.0: disk full."));
        QCOMPARE(QString::fromStdString(s.installUpdate().message()), QString("There's no update ready"));
        // With nothing pending after the failed install, this check asks and downloads again
        // before the install that succeeds.
        QCOMPARE(s.checkUpdates().state, UpdateState::Ready);
        h.updater->installFails.reset();
        QVERIFY(s.installUpdate().ok());
        // installUpdate asks the updater for an immediate install, while installAtEnd asks for one
        // at the end.
        QCOMPARE(h.updater->installs.back(), InstallWhen::Now);
    }

    void installAtEnd() {
        Harness h;
        h.updater->offer = std::optional(offerOf("0.2.0"));
        UpdateService& s = h.make();
        s.installAtEnd();  // nothing pending: nothing installed
        QVERIFY(h.updater->installs.empty());
        (void)s.checkUpdates();
        h.updater->installFails = "disk full.";
        s.installAtEnd();
        QCOMPARE(h.updater->installs, std::vector<InstallWhen>{InstallWhen::AtEnd});
        // At the end the failure is only logged, starting in lower case, and no status is shown.
        QCOMPARE(h.logged.back(), std::string("couldn't install 0.2.0: disk full."));
        QVERIFY(!s.pendingVersion());
        // finish runs on each installAtEnd call, including the first, which had nothing to
        // install.
        QCOMPARE(h.updater->finished, 2);
    }

    void threadChecksAtStartAndEveryPeriod() {
        Harness h;
        // With a 50 ms period, three checks mean one at start and at least two periodic ones, well
        // within QTRY_VERIFY's wait.
        UpdateService& s = h.make(50);
        s.start();
        QTRY_VERIFY(h.updater->checks.load() >= 3);
        h.service.reset();  // stops and joins the thread
    }

    void offBuildNeverChecks() {
        Harness h;
        h.updater->off = "the program's folder can't be written.";
        UpdateService& s = h.make(10);
        s.start();
        QCOMPARE(s.checkUpdates(), UpdateStatus::off());
        // 50 ms covers five 10 ms periods, yet the thread of an unavailable updater never checks.
        QTest::qWait(50);
        QCOMPARE(h.updater->checks.load(), 0);
        QCOMPARE(s.updateStatus(), UpdateStatus::off());
    }
};

QTEST_GUILESS_MAIN(UpdateServiceTest)
#include "UpdateServiceTest.moc"
