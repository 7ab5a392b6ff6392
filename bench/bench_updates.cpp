// The update download: a 50 MB signed package over loopback from a separate server process, streamed to a private file, hashed
// on the way and checked as soon as it is in; and the check alone.
#include "cubrik/host/updates/HttpUpdater.h"
#include "cubrik/host/updates/UpdateService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

using namespace cubrik;
using namespace cubrik::host::updates;

namespace {

// 50 << 20 is 52,428,800 bytes; it sets the package's size and the bytes each iteration reports as
// processed.
constexpr qsizetype PACKAGE_BYTES = 50 << 20;

// Gives the process's peak resident size in kB from the VmHWM line, or 0 when no such line is
// read. stol skips the spaces after "VmHWM:" and stops before " kB".
long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Made once and shared by both benchmarks: the package bytes on disk and in memory, a key pair
// made by minisign, and the package's signature text.
struct Fixture {
    QTemporaryDir dir;
    QByteArray package;
    QByteArray signature;
    QString pub;
    Fixture() {
        package.resize(PACKAGE_BYTES);
        // Deterministic bytes derived from each index, so every run signs and sends the same
        // content.
        for (qsizetype i = 0; i < package.size(); ++i) package[i] = char((i * 2654435761u) >> 24);
        QString file = dir.path() + "/pkg";
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(package);
        out.close();
        pub = dir.path() + "/k.pub";
        // Makes a key pair without a password (-W), overwriting old files (-f). The package is
        // then signed with the trusted comment naming 0.2.0, the same version the manifest offers.
        QProcess::execute("minisign", {"-G", "-W", "-f", "-p", pub, "-s", dir.path() + "/k.key"});
        QProcess::execute("minisign", {"-S", "-s", dir.path() + "/k.key", "-m", file, "-x", file + ".minisig",
                                       "-t", "cubrik version:0.2.0"});
        QFile sig(file + ".minisig");
        sig.open(QIODevice::ReadOnly);
        signature = sig.readAll();
    }
    // Reads the public key file again on each call and gives its whole content as Base64.
    QString key() const {
        QFile f(pub);
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll().toBase64());
    }
};

// A function-local static, so the package and keys are built once, on first use, and outlive both
// benchmarks.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// A static file server in another process, so that the memory measured is the client's alone.
class FileServer {
public:
    quint16 port = 0;
    FileServer() {
        Fixture& f = fixture();
        QString site = f.dir.path() + "/site";
        QDir().mkpath(site + "/u/linux/x86_64");
        QFile::copy(f.dir.path() + "/pkg", site + "/pkg");
        {
            // Listening on port 0 lets the system pick a free port. The probe closes at the end of
            // this block so the server process can bind that port.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        // The path matches the endpoint template below for target linux, arch x86_64 and current
        // version 0.1.0, so the check finds this manifest.
        QFile manifest(site + "/u/linux/x86_64/0.1.0");
        manifest.open(QIODevice::WriteOnly);
        manifest.write(QJsonDocument(QJsonObject{
            {"version", "0.2.0"}, {"url", "http://127.0.0.1:" + QString::number(port) + "/pkg"},
            {"signature", QString::fromLatin1(f.signature)}}).toJson());
        manifest.close();
        process_.setWorkingDirectory(site);
        process_.start("python3", {"-m", "http.server", "--bind", "127.0.0.1", QString::number(port)});
        process_.waitForStarted();
        // Waits until the server accepts connections: at most 200 tries of up to 50 ms to connect
        // plus a 20 ms pause, about 14 s in all.
        for (int i = 0; i < 200; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(50)) break;
            QThread::msleep(20);
        }
    }
    // The server process is killed and reaped, so none remains once the benchmark ends.
    ~FileServer() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

void BM_DownloadAndVerify50MB(benchmark::State& state) {
    Fixture& f = fixture();
    FileServer server;
    // The fixture already holds the package in memory here, so the growth counts only what the
    // download and check add.
    long before = peakKb();
    std::size_t events = 0;
    for (auto _ : state) {
        // A new updater and service are made for each iteration, all downloading into the same
        // folder.
        UpdaterOptions o;
        o.endpoint = "http://127.0.0.1:" + QString::number(server.port) + "/u/{{target}}/{{arch}}/{{current_version}}";
        o.publicKey = f.key();
        o.version = "0.1.0";
        o.target = "linux";
        o.arch = "x86_64";
        o.downloads = f.dir.path() + "/downloads";
        o.program = QCoreApplication::applicationFilePath();
        auto updater = std::make_shared<HttpUpdater>(o, nullptr);
        ServiceOptions so;
        UpdateService service(updater, so);
        events = 0;
        // The returned callable unsubscribes. Since events is reset each iteration, the counter
        // reports the last iteration's Downloading statuses.
        auto stop = service.onStatus([&](const UpdateStatus& s) {
            if (s.state == UpdateState::Downloading) ++events;
        });
        UpdateStatus after = service.checkUpdates();
        stop();
        // Any final state other than Ready marks the run as an error, with the service's reason.
        if (after.state != UpdateState::Ready) state.SkipWithError(after.why.c_str());
    }
    state.counters["progress_events"] = double(events);
    state.counters["peak_growth_MB"] = double(peakKb() - before) / 1024.0;
    state.SetBytesProcessed(state.iterations() * PACKAGE_BYTES);
}
BENCHMARK(BM_DownloadAndVerify50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Hashing and checking the signature of 50 MB, the part that runs after the last byte is in.
void BM_Verify50MB(benchmark::State& state) {
    Fixture& f = fixture();
    auto key = readPublicKey(f.key().toStdString());
    auto sig = readSignature(f.signature.toStdString());
    for (auto _ : state) {
        StreamingHash hash;
        // Hashed in 65,536-byte pieces, as a streamed download would feed it: 50 MB is exactly 800
        // of them. The min only matters when the size is not a multiple.
        for (qsizetype at = 0; at < f.package.size(); at += 1 << 16)
            hash.add(f.package.constData() + at, std::size_t(std::min<qsizetype>(1 << 16, f.package.size() - at)));
        bool ok = verifySignature(*key, *sig, hash.finish());
        if (!ok) state.SkipWithError("signature");
    }
    state.SetBytesProcessed(state.iterations() * PACKAGE_BYTES);
}
BENCHMARK(BM_Verify50MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
