// The updater against loopback servers: a QHttpServer for ordinary answers and a raw TCP fake
// for silence and stalls; keys and signatures made with minisign at test time.
#include "cubrik/host/updates/HttpUpdater.h"
#include "cubrik/host/updates/UpdateService.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace cubrik;
using namespace cubrik::host::updates;
using StatusCode = QHttpServerResponder::StatusCode;

namespace {

// A key pair made by minisign in a temporary folder; nothing private is kept in the sources.
struct Key {
    QString pub, sec;
    QString setting() const {
        QFile f(pub);
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll().toBase64());
    }
};

// Starts minisign from the search path and waits up to 20 seconds. The result is true only for a
// normal exit with code 0. Standard error is logged only for a nonzero exit code, so a timeout or
// crash returns false silently.
bool runMinisign(const QStringList& args) {
    QProcess p;
    p.start("minisign", args);
    if (!p.waitForFinished(20000)) return false;
    if (p.exitCode() != 0) qWarning() << p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// With -G, -W and -f, minisign writes a new pair with no password on the secret key, overwriting
// any files already at these paths. This lets later signing run without a prompt. qFatal ends the
// whole run, because every case needs working keys.
Key makeKey(const QString& folder, const QString& name) {
    Key k{folder + "/" + name + ".pub", folder + "/" + name + ".key"};
    if (!runMinisign({"-G", "-W", "-f", "-p", k.pub, "-s", k.sec})) qFatal("minisign -G failed");
    return k;
}

// Writes the bytes to a fresh file, signs it with the given trusted comment, and returns the text
// of the resulting .minisig file. When legacy is set, -l asks minisign for the legacy signature
// form.
QByteArray signBytes(const QString& folder, const Key& key, const QByteArray& bytes, const QString& comment,
                     bool legacy = false) {
    // The counter lives for the whole run, so each call gets its own pair of files. For example,
    // the first call writes signed-1 and signed-1.minisig. Cases therefore never overwrite each
    // other's signatures.
    static int n = 0;
    QString file = folder + "/signed-" + QString::number(++n);
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    // The trusted comment carries the version. sign() below builds it as "cubrik version:" plus
    // the version, and signedVersion reads it back.
    QStringList args{"-S", "-s", key.sec, "-m", file, "-x", file + ".minisig", "-t", comment};
    if (legacy) args << "-l";
    if (!runMinisign(args)) qFatal("minisign -S failed");
    QFile sig(file + ".minisig");
    sig.open(QIODevice::ReadOnly);
    return sig.readAll();
}

QByteArray manifest(const QString& version, const QString& url, const QByteArray& signature) {
    QJsonObject o{{"version", version}, {"notes", "Better."}, {"pub_date", "2026-12-10T00:00:00Z"},
                  {"url", url}, {"signature", QString::fromLatin1(signature)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The update service's answers, set per case.
struct Site {
    QHttpServer http;
    quint16 port = 0;
    // 204 is the default and means nothing newer is on offer. It is answered without a body,
    // because a 204 answer carries none. Any other code sends manifestBody as JSON with that
    // status, errors included.
    int manifestCode = 204;
    QByteArray manifestBody;
    // The routes below read these fields on every request. A case can therefore change the answers
    // after the server starts, as the install test does with package.
    int packageCode = 200;
    QByteArray package;
    // An empty list of versions, used unless a case sets its own.
    QByteArray changelog = "{\"versions\":[]}";

    // The manifest route must equal what options() makes of the endpoint template for linux,
    // x86_64 and 0.1.0. If the two differ, every check gets the server's own 404.
    Site() {
        http.route("/u/linux/x86_64/0.1.0", [this] {
            if (manifestCode == 204) return QHttpServerResponse(StatusCode::NoContent);
            return QHttpServerResponse("application/json", manifestBody, StatusCode(manifestCode));
        });
        http.route("/pkg", [this] {
            return QHttpServerResponse("application/octet-stream", package, StatusCode(packageCode));
        });
        http.route("/u/changelog", [this] { return QHttpServerResponse("application/json", changelog); });
        // Port 0 lets the system pick a free port. The chosen port is kept for base().
        port = http.listen(QHostAddress::LocalHost, 0);
    }
    // Plain http on the loopback address, which allowedAddress accepts (see onlySecureAddresses).
    QString base() const { return "http://127.0.0.1:" + QString::number(port); }
};

// What QHttpServer can't do: stay silent, stall half way, or send no length.
class RawServer : public QObject {
public:
    // Silent reads the request and never answers. StallHalf announces the full length, sends half
    // and keeps the connection open. NoLength sends no Content-Length and marks the end by closing
    // the connection.
    enum Mode { Silent, StallHalf, NoLength };
    // The package served in the StallHalf and NoLength modes.
    QByteArray body;
    // Each accepted socket is parented to this object, so it is deleted together with the server.
    // The loop drains every pending connection on each signal.
    explicit RawServer(Mode mode) : mode_(mode) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                s->setParent(this);
                // The socket is the context object, so the connection goes away with the socket.
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
            }
        });
    }
    QString base() const { return "http://127.0.0.1:" + QString::number(server_.serverPort()); }

private:
    void answer(QTcpSocket* s) {
        // An answer is written only after the blank line that ends the request headers; any body
        // is ignored. Silent stops here every time, so the client waits until its own limit runs
        // out.
        if (!s->readAll().contains("\r\n\r\n") || mode_ == Silent) return;
        if (mode_ == StallHalf) {
            // The length counts the whole body while only its first half is written. For 1900
            // bytes, the header says 1900 and 950 are sent.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
            s->write(body.left(body.size() / 2));
            return;
        }
        // With Connection: close and no length, the client learns the total only when the server
        // disconnects. Each 300-byte piece is flushed separately. A 1900-byte body goes out as six
        // pieces of 300 bytes and a last one of 100.
        s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        for (int at = 0; at < body.size(); at += 300) {
            s->write(body.mid(at, 300));
            s->flush();
        }
        s->disconnectFromHost();
    }
    Mode mode_;
    QTcpServer server_;
};

// Records each program it is asked to start and counts calls to quit; nothing is run or ended.
// start always reports success.
class FakeLauncher : public Launcher {
public:
    QStringList started;
    int quits = 0;
    bool start(const QString& program, const QStringList&) override {
        started << program;
        return true;
    }
    void quit() override { ++quits; }
};

// Both programs are shell scripts. The install test runs the installed one and expects it to print
// "new".
const QByteArray OLD_PROGRAM = "#!/bin/sh\necho old\n";
const QByteArray NEW_PROGRAM = "#!/bin/sh\necho new\n";

}  // namespace

class HttpUpdaterTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The updater trusts key_. other_ signs only in the "another key" case.
    Key key_, other_;
    int programs_ = 0;

    // The program to replace: a copy of a dummy executable in a folder of its own.
    QString dummyProgram() {
        // Each call makes a new folder, app1, app2 and so on, holding only the program. Cases then
        // never share a program, and the install test can check that nothing else appears beside
        // it.
        QString folder = dir_.path() + "/app" + QString::number(++programs_);
        QDir().mkpath(folder);
        QString path = folder + "/cubrik";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(OLD_PROGRAM);
        f.close();
        // The owner may read, write and run the file, so the install test can check that the
        // replacement is still executable.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        return path;
    }

    UpdaterOptions options(const QString& base, const Key& key) {
        UpdaterOptions o;
        // With the values below, the template becomes /u/linux/x86_64/0.1.0, the Site's manifest
        // route.
        o.endpoint = base + "/u/{{target}}/{{arch}}/{{current_version}}";
        o.publicKey = key.setting();
        o.version = "0.1.0";
        o.target = "linux";
        o.arch = "x86_64";
        // Every case shares one downloads folder. A failed case checks that the folder holds no
        // files afterwards.
        o.downloads = dir_.path() + "/downloads";
        o.program = dummyProgram();
        // The oversized cases send 2 << 20 bytes, twice the 1 << 20 in the last place of the
        // package and changelog limits.
        o.checkLimits = {400, 3000, 64 * 1024};
        o.packageLimits = {400, 5000, 1 << 20};
        o.changelogLimits = {400, 3000, 1 << 20};
        return o;
    }

    QByteArray sign(const QByteArray& bytes, const QString& version, const Key* key = nullptr) {
        // Signs with key_ unless another key is given. The trusted comment names the version, so a
        // signature is tied to both the bytes and the version.
        return signBytes(dir_.path(), key ? *key : key_, bytes, "cubrik version:" + version);
    }

private slots:
    // The two key pairs are made once per run and reused by every case.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        key_ = makeKey(dir_.path(), "good");
        other_ = makeKey(dir_.path(), "other");
    }

    void readsKeysAndSignatures() {
        QVERIFY(readPublicKey(key_.setting().toStdString()).ok());
        // A short string that is not a public key is refused, and so is an empty one.
        QVERIFY(!readPublicKey("bm90IGEga2V5").ok());
        QVERIFY(!readPublicKey("").ok());
        QByteArray sig = sign(NEW_PROGRAM, "0.2.0");
        auto read = readSignature(sig.toStdString());
        QVERIFY(read.ok());
        // signedVersion takes the version back out of the trusted comment written by sign().
        QCOMPARE(signedVersion(read->trustedComment), std::optional<std::string>("0.2.0"));
        // Legacy signatures sign the whole file in memory: refused.
        QByteArray legacy = signBytes(dir_.path(), key_, NEW_PROGRAM, "cubrik version:0.2.0", true);
        QVERIFY(!readSignature(legacy.toStdString()).ok());
        // A lone untrusted comment line with no signature lines after it is refused.
        QVERIFY(!readSignature("untrusted comment: x\n").ok());
    }

    void checksAndDownloads_data() {
        // checksAndDownloads picks its setup by comparing kase with these row names. A name
        // changed here but not there runs as the good case and fails on the expected state.
        QTest::addColumn<QString>("kase");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("why");
        // why is empty for the rows that end Ready or Current.
        auto row = [](const char* name, UpdateState s, QString why = {}) {
            QTest::newRow(name) << QString(name) << int(s) << why;
        };
        row("good", UpdateState::Ready);
        row("nothing newer (204)", UpdateState::Current);
        row("older version offered", UpdateState::Current);
        row("same version offered", UpdateState::Current);
        row("tampered package", UpdateState::Failed, "Couldn't download 0.2.0: its signature doesn't match.");
        row("another key", UpdateState::Failed, "Couldn't download 0.2.0: its signature doesn't match.");
        row("signature for another version", UpdateState::Failed, "Couldn't download 0.2.0: its signature doesn't match.");
        row("older signed package replayed", UpdateState::Failed, "Couldn't download 0.2.0: its signature doesn't match.");
        row("signature not minisign", UpdateState::Failed, "Couldn't download 0.2.0: its signature doesn't match.");
        row("manifest not JSON", UpdateState::Failed, "Couldn't ask for updates: the update service's answer isn't an update description.");
        row("manifest missing fields", UpdateState::Failed, "Couldn't ask for updates: the update service's answer isn't an update description.");
        row("manifest wrong types", UpdateState::Failed, "Couldn't ask for updates: the update service's answer isn't an update description.");
        row("manifest 404", UpdateState::Failed, "Couldn't ask for updates: the update service answered 404.");
        row("manifest 500", UpdateState::Failed, "Couldn't ask for updates: the update service answered 500.");
        row("silent server", UpdateState::Failed, "Couldn't ask for updates: the server stopped answering.");
        row("package 404", UpdateState::Failed, "Couldn't download 0.2.0: the package isn't there (404).");
        row("package 500", UpdateState::Failed, "Couldn't download 0.2.0: the server answered 500.");
        row("package over the cap", UpdateState::Failed, "Couldn't download 0.2.0: the answer is larger than it may be.");
        row("package stalled halfway", UpdateState::Failed, "Couldn't download 0.2.0: the answer stopped part way.");
        row("package from an insecure address", UpdateState::Failed, "Couldn't download 0.2.0: its address isn't a secure one.");
        row("unknown total length", UpdateState::Ready);
    }
    // Every case starts from a good offer: version 0.2.0, signed by key_, with its package on the
    // Site. Each branch below changes one thing.
    void checksAndDownloads() {
        QFETCH(QString, kase);
        QFETCH(int, state);
        QFETCH(QString, why);
        Site site;
        std::unique_ptr<RawServer> raw;
        QString base = site.base();
        QString packageUrl = site.base() + "/pkg";
        site.package = NEW_PROGRAM;
        QByteArray signature = sign(NEW_PROGRAM, "0.2.0");
        QString offered = "0.2.0";
        Key* key = &key_;
        site.manifestCode = 200;
        if (kase == "nothing newer (204)") site.manifestCode = 204;
        // The signature matches the offered version in both of these cases, so only the version
        // comparison with 0.1.0 decides the Current outcome.
        if (kase == "older version offered") offered = "0.0.9", signature = sign(NEW_PROGRAM, "0.0.9");
        if (kase == "same version offered") offered = "0.1.0", signature = sign(NEW_PROGRAM, "0.1.0");
        // The bytes change after signing, so the signature no longer matches them.
        if (kase == "tampered package") site.package = NEW_PROGRAM + "rm -rf ~\n";
        if (kase == "another key") signature = sign(NEW_PROGRAM, "0.2.0", &other_);
        // These two signatures are valid for the same bytes but name 0.3.0 and 0.0.9 while the
        // manifest offers 0.2.0. For that reason they must fail like a bad signature.
        if (kase == "signature for another version") signature = sign(NEW_PROGRAM, "0.3.0");
        if (kase == "older signed package replayed") signature = sign(NEW_PROGRAM, "0.0.9");
        if (kase == "signature not minisign") signature = "hello";
        // Built after the signature changes above. The manifest cases below replace the body
        // entirely.
        site.manifestBody = manifest(offered, packageUrl, signature);
        if (kase == "manifest not JSON") site.manifestBody = "<html>update</html>";
        if (kase == "manifest missing fields") site.manifestBody = R"({"version":"0.2.0"})";
        if (kase == "manifest wrong types") site.manifestBody = R"({"version":2,"url":[],"signature":{}})";
        if (kase == "manifest 404") site.manifestCode = 404;
        if (kase == "manifest 500") site.manifestCode = 500;
        if (kase == "package 404") site.packageCode = 404;
        if (kase == "package 500") site.packageCode = 500;
        // 2 << 20 is 2,097,152 bytes, twice the package limit of 1 << 20. The signature is
        // correct, so only the size can make this case fail.
        if (kase == "package over the cap") {
            site.package = QByteArray(2 << 20, 'x');
            site.manifestBody = manifest(offered, packageUrl, sign(site.package, "0.2.0"));
        }
        // The check itself goes to the silent server, so the Site is never asked.
        if (kase == "silent server") {
            raw = std::make_unique<RawServer>(RawServer::Silent);
            base = raw->base();
        }
        // The manifest comes from the Site while the package comes from the raw server. The
        // 1900-byte body is signed as 0.2.0, so a complete download verifies.
        if (kase == "package stalled halfway" || kase == "unknown total length") {
            raw = std::make_unique<RawServer>(kase == "unknown total length" ? RawServer::NoLength : RawServer::StallHalf);
            raw->body = NEW_PROGRAM.repeated(100);
            site.manifestBody = manifest(offered, raw->base() + "/pkg", sign(raw->body, "0.2.0"));
        }
        // Plain http to a remote host, with a valid signature, so only the address can be refused.
        if (kase == "package from an insecure address")
            site.manifestBody = manifest(offered, "http://example.com/pkg", signature);

        auto launcher = std::make_shared<FakeLauncher>();
        auto updater = std::make_shared<HttpUpdater>(options(base, *key), launcher);
        // Empty here, because the program's folder exists and the key parses.
        QVERIFY(!updater->unavailable());
        ServiceOptions so;
        std::vector<std::string> logged;
        so.log = [&](const std::string& line) { logged.push_back(line); };
        UpdateService service(updater, so);
        std::vector<UpdateStatus> seen;
        auto stop = service.onStatus([&](const UpdateStatus& s) { seen.push_back(s); });
        // The final state is read from the return value, so checkUpdates returns only after any
        // download has ended.
        UpdateStatus after = service.checkUpdates();
        // Unsubscribing here stops the callback, which refers to seen, from being called later.
        stop();
        QCOMPARE(int(after.state), state);
        QCOMPARE(QString::fromStdString(after.why), why);
        QVERIFY(after.checked > 0);
        if (after.state == UpdateState::Ready) {
            QCOMPARE(after.version, std::string("0.2.0"));
            int downloading = 0;
            for (auto& s : seen) {
                if (s.state != UpdateState::Downloading) continue;
                ++downloading;
                if (kase == "unknown total length") QVERIFY(!s.percent);
            }
            // The count allows one Downloading status without a percent plus one for each percent
            // from 0 to 100, which makes 102 at most.
            QVERIFY(downloading >= 1 && downloading <= 102);
            // Without a known total there is only the first Downloading status and no percents, as
            // in the unknown-total row of UpdateServiceTest.
            if (kase == "unknown total length") QCOMPARE(downloading, 1);
        }
        // A failed package leaves nothing behind in the downloads folder.
        if (after.state == UpdateState::Failed) {
            // Each failure is logged exactly once.
            QCOMPARE(logged.size(), std::size_t(1));
            // Hidden is included so that leftover partial or temporary files count too.
            QVERIFY(QDir(dir_.path() + "/downloads").entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    }

    void installReplacesTheProgramAndRestarts() {
        Site site;
        site.manifestCode = 200;
        site.package = NEW_PROGRAM;
        site.manifestBody = manifest("0.2.0", site.base() + "/pkg", sign(NEW_PROGRAM, "0.2.0"));
        auto launcher = std::make_shared<FakeLauncher>();
        UpdaterOptions o = options(site.base(), key_);
        const QString program = o.program;
        auto updater = std::make_shared<HttpUpdater>(o, launcher);
        UpdateService service(updater);
        QCOMPARE(service.checkUpdates().state, UpdateState::Ready);
        // The server changing its package later changes nothing: the checked bytes are installed.
        site.package = "#!/bin/sh\necho evil\n";
        QVERIFY(service.installUpdate().ok());
        QFile f(program);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), NEW_PROGRAM);
        QVERIFY(QFileInfo(program).isExecutable());
        // Only the program remains in its folder, with no backup or temporary file beside it.
        QCOMPARE(QDir(QFileInfo(program).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"cubrik"});
        // installUpdate asks the program to quit once but starts nothing. The restart comes only
        // from installAtEnd.
        QCOMPARE(launcher->quits, 1);
        QVERIFY(launcher->started.isEmpty());
        // The new program starts once this one has ended.
        service.installAtEnd();
        QCOMPARE(launcher->started, QStringList{program});
        // Running the script needs /bin/sh. Its output proves the new bytes were installed.
        QProcess run;
        run.start(program, {});
        QVERIFY(run.waitForFinished(5000));
        QCOMPARE(run.readAllStandardOutput(), QByteArray("new\n"));
    }

    void installAtEndReplacesWithoutRestart() {
        Site site;
        site.manifestCode = 200;
        site.package = NEW_PROGRAM;
        site.manifestBody = manifest("0.2.0", site.base() + "/pkg", sign(NEW_PROGRAM, "0.2.0"));
        auto launcher = std::make_shared<FakeLauncher>();
        UpdaterOptions o = options(site.base(), key_);
        auto updater = std::make_shared<HttpUpdater>(o, launcher);
        UpdateService service(updater);
        QCOMPARE(service.checkUpdates().state, UpdateState::Ready);
        service.installAtEnd();
        QFile f(o.program);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), NEW_PROGRAM);
        // Without installUpdate first, installAtEnd replaces the file but neither quits nor starts
        // anything.
        QCOMPARE(launcher->quits, 0);
        QVERIFY(launcher->started.isEmpty());
    }

    void failedInstallSaysFailed() {
        Site site;
        site.manifestCode = 200;
        site.package = NEW_PROGRAM;
        site.manifestBody = manifest("0.2.0", site.base() + "/pkg", sign(NEW_PROGRAM, "0.2.0"));
        auto launcher = std::make_shared<FakeLauncher>();
        UpdaterOptions o = options(site.base(), key_);
        auto updater = std::make_shared<HttpUpdater>(o, launcher);
        ServiceOptions so;
        so.log = [](const std::string&) {};
        UpdateService service(updater, so);
        QCOMPARE(service.checkUpdates().state, UpdateState::Ready);
        // The program's folder goes away under it.
        QVERIFY(QDir(QFileInfo(o.program).absolutePath()).removeRecursively());
        Status installed = service.installUpdate();
        QVERIFY(!installed.ok());
        QVERIFY(QString::fromStdString(installed.message()).startsWith("Couldn't install 0.2.0: "));
        QCOMPARE(service.updateStatus().state, UpdateState::Failed);
        QCOMPARE(service.updateStatus().why, installed.message());
        QCOMPARE(launcher->quits, 0);
        // A failed install clears the pending update, so a second install has nothing to do.
        QCOMPARE(QString::fromStdString(service.installUpdate().message()), QString("There's no update ready"));
    }

    void offWhereTheProgramCantBeReplaced() {
        Site site;
        UpdaterOptions o = options(site.base(), key_);
        // The folder does not exist, so the updater reports itself unavailable. The service then
        // stays off, and checkUpdates returns the off status without asking the server.
        o.program = dir_.path() + "/missing/cubrik";
        UpdateService service(std::make_shared<HttpUpdater>(o, std::make_shared<FakeLauncher>()));
        QCOMPARE(service.updateStatus(), UpdateStatus::off());
        QCOMPARE(service.checkUpdates(), UpdateStatus::off());
        UpdaterOptions badKey = options(site.base(), key_);
        // A public key that does not parse is enough to make the updater unavailable.
        badKey.publicKey = "AAAA";
        QVERIFY(HttpUpdater(badKey, std::make_shared<FakeLauncher>()).unavailable().has_value());
    }

    void changelogFetchIsCapped() {
        Site site;
        site.changelog = R"({"versions":[{"version":"0.2.0","date":"2026-12-20","notes":[]}]})";
        HttpUpdater updater(options(site.base(), key_), std::make_shared<FakeLauncher>());
        // The expected address is the Site's changelog route, on the same host as the endpoint.
        QCOMPARE(updater.changelogAddress().toString(), site.base() + "/u/changelog");
        auto text = updater.changelog();
        QVERIFY(text.ok());
        QCOMPARE(QByteArray::fromStdString(*text), site.changelog);
        // The same updater asks again. The Site reads the new text per request, and 2 << 20 bytes
        // of spaces exceed the changelog limit of 1 << 20.
        site.changelog = QByteArray(2 << 20, ' ');
        QVERIFY(!updater.changelog().ok());
    }

    void onlySecureAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        // Https is accepted anywhere. Plain http is accepted only for loopback, by address or by
        // the localhost name. File and ftp addresses are always refused.
        QTest::newRow("https") << "https://updates.example.com/x" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http localhost") << "http://localhost/x" << true;
        QTest::newRow("http remote") << "http://updates.example.com/x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://example.com/x" << false;
    }
    void onlySecureAddresses() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(allowedAddress(QUrl(url)), allowed);
    }
};

QTEST_GUILESS_MAIN(HttpUpdaterTest)
#include "HttpUpdaterTest.moc"
