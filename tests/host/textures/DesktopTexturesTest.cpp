/*
 * Qt Test suite for DesktopTextures::texturePack, which fetches a texture pack by version and
 * name. Packs are downloaded from a local QHttpServer or a RawServer, cached as
 * textures/<version>/<name>.bin, and otherwise built from a game folder's DESCENT.PIG. The tests
 * also cover validPackIdentity, packAddress and how the game folder is remembered. Fetches run on
 * worker threads while the main thread runs the event loop, because the servers live on the main
 * thread and answer only there. requests_ counts the requests the HTTP server receives and is
 * reset before each test, and each test uses its own cache folder under home_.
 */
#include "cubrik/host/textures/DesktopTextures.h"
#include "cubrik/host/textures/PackIdentity.h"

#include "cubrik/fly/Pack.h"
#include "fly/TestPack.h"
#include "fly/pig/GameData.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

using namespace cubrik;
using namespace cubrik::host::textures;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the vector's bytes into a QByteArray, ready for writing to files and sockets.
QByteArray qbytes(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())); }

// A small pack of 3 textures and 1 sprite; the tests compare results against fresh calls, so each
// call must give the same bytes.
Bytes testPack() {
    test::PackPlan s;
    s.textures = 3;
    s.sprites = 1;
    return test::makeTestPack(s);
}

// Runs requests on worker threads, as the host does, while this thread serves.
std::vector<Result<Bytes>> fetchAtOnce(DesktopTextures& service, int count, int version = 3,
                                       const std::string& name = "d1") {
    // Each thread writes only its own slot, so the results need no lock.
    std::vector<std::unique_ptr<Result<Bytes>>> results(static_cast<std::size_t>(count));
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&, out = &r] {
            *out = std::make_unique<Result<Bytes>>(service.texturePack(version, name));
            // Atomic because the main thread reads the count while the workers add to it.
            ++done;
        });
    while (done < count) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The join only follows once done has reached count, so every thread has already returned.
    for (std::thread& t : threads) t.join();
    std::vector<Result<Bytes>> answers;
    for (auto& r : results) answers.push_back(std::move(*r));
    return answers;
}

Result<Bytes> fetch(DesktopTextures& service, int version = 3, const std::string& name = "d1") {
    return fetchAtOnce(service, 1, version, name)[0];
}

// A success reads as "(bytes)", so comparing against an expected message also shows an unexpected
// success plainly.
QString message(const Result<Bytes>& r) { return r.ok() ? "(bytes)" : QString::fromStdString(r.message()); }

// What QHttpServer can't do: stay silent, or close before the body its header promised.
class RawServer : public QObject {
public:
    // Silent reads the request and never answers. ShortBody sends the whole pack's Content-Length
    // but only half the pack, then disconnects. HugeLength claims 900000000 bytes and sends four.
    enum Mode { Silent, ShortBody, HugeLength };
    explicit RawServer(Mode mode) : mode_(mode) {
        // Port 0 lets the system pick a free port, read back through port().
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // Parenting each socket to the server object frees it when the RawServer goes.
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }

private:
    void answer(QTcpSocket* s) {
        // It answers only once a read holds the blank line that ends the request headers.
        if (!s->readAll().contains("\r\n\r\n") || mode_ == Silent) return;
        if (mode_ == HugeLength) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 900000000\r\n\r\nDTEX");
            return;
        }
        const QByteArray pack = qbytes(testPack());
        s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(pack.size()) + "\r\n\r\n");
        // Half the pack, then flushing and disconnecting, so the body ends short of its promised
        // length.
        s->write(pack.left(pack.size() / 2));
        s->flush();
        s->disconnectFromHost();
    }
    Mode mode_;
    QTcpServer server_;
};

class DesktopTexturesTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QHttpServer http_;
    quint16 port_ = 0;
    // Counts hits on the QHttpServer routes only; a RawServer's connections are not counted.
    std::atomic<int> requests_{0};
    // The User-Agent of the last request, checked against the service's product string.
    QByteArray userAgent_;

    QString packPath(const QString& root, const QString& name = "d1") { return root + "/textures/3/" + name + ".bin"; }

    TexturesOptions options(const QString& server, const QString& cache) {
        TexturesOptions o;
        o.server = server;
        o.cacheFolder = cache;
        // 400 ms without data counts as no answer, so the Silent server fails fast; 5000 ms caps a
        // whole fetch.
        o.limits.inactivityMs = 400;
        o.limits.deadlineMs = 5000;
        return o;
    }
    QString local() { return "http://127.0.0.1:" + QString::number(port_); }

    // A game folder of the player's: a small registered texture file and its palette.
    QString gameFolder(const QString& name, const Bytes& pig = gamePig()) {
        // Writes DESCENT.PIG and palette.256 into a fresh folder under home_; a test passes other
        // bytes as pig to make the texture file bad.
        const QString folder = home_.path() + "/" + name;
        QDir().mkpath(folder);
        for (const auto& [file, bytes] : {std::pair{QString("DESCENT.PIG"), pig}, std::pair{QString("palette.256"), test::makePalette()}}) {
            QFile f(folder + "/" + file);
            f.open(QIODevice::WriteOnly);
            f.write(qbytes(bytes));
        }
        return folder;
    }
    static Bytes gamePig() {
        test::TestPig pig;
        // One 64 by 64 bitmap named "rock" with x^y pixels, and a texture list of {1, 0}, which
        // madeFromTheGame expects to come out as the names "rock" and "".
        pig.bitmaps = {{"rock", -1, 64, 64, 0, false, test::filled(64, 64, [](int x, int y) { return x ^ y; })}};
        pig.textures = {1, 0};
        return test::makePig(pig);
    }
    static bool madeFromTheGame(const Result<Bytes>& r) {
        if (!r) return false;
        Result<Pack> p = parsePack(*r);
        // A result counts as built from the game only if it parses as a pack whose names are
        // exactly "rock" and "".
        return p.ok() && p->names == std::vector<std::string>{"rock", ""};
    }
    QString refusingServer() {
        QTcpServer closed;
        // The server closes when it goes out of scope on return, so the address it gives has a
        // free port with nothing listening.
        closed.listen(QHostAddress::LocalHost, 0);
        return "http://127.0.0.1:" + QString::number(closed.serverPort());
    }

    // Files under the cache other than whole packs: temporaries left behind.
    QStringList leftovers(const QString& root) {
        // Hidden files are listed too, so dot-named temporaries count; only the whole d1.bin is
        // left out.
        QStringList names = QDir(root + "/textures/3").entryList(QDir::Files | QDir::Hidden);
        names.removeAll("d1.bin");
        return names;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // Test mode sends QStandardPaths locations to test folders instead of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("cubrik-tests");
        QCoreApplication::setApplicationName("textures");
        const QByteArray pack = qbytes(testPack());
        const QByteArray gz = qbytes(test::gzipped(testPack()));
        // Builds a route handler that counts the request, keeps its User-Agent and answers with a
        // fixed body and status.
        auto serve = [this](QByteArray body, QHttpServerResponse::StatusCode code) {
            return [this, body, code](const QHttpServerRequest& request) {
                ++requests_;
                userAgent_ = request.value("User-Agent");
                return QHttpServerResponse("application/octet-stream", body, code);
            };
        };
        using Code = QHttpServerResponse::StatusCode;
        http_.route("/textures/3/d1.bin", serve(pack, Code::Ok));
        http_.route("/textures/3/d2-gz.bin", serve(gz, Code::Ok));
        http_.route("/textures/3/d2-busy.bin", serve("busy", Code::ServiceUnavailable));
        http_.route("/textures/3/d2-html.bin", serve("<html><body>Sign in</body></html>", Code::Ok));
        http_.route("/textures/3/d2-missing.bin", serve("gone", Code::NotFound));
        // listen gives the port it picked, or 0 if it failed, which the next check catches.
        port_ = http_.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port_ != 0);
    }

    void init() { requests_ = 0; }

    void identity_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        // Valid versions run from 1 to 1000; the names accepted are "d1" and "d2-" followed by
        // lowercase text.
        QTest::newRow("d1 3") << 3 << "d1" << true;
        QTest::newRow("d1 1") << 1 << "d1" << true;
        QTest::newRow("d1 1000") << 1000 << "d1" << true;
        QTest::newRow("d1 0") << 0 << "d1" << false;
        QTest::newRow("d1 1001") << 1001 << "d1" << false;
        QTest::newRow("d1 -3") << -3 << "d1" << false;
        QTest::newRow("d3") << 3 << "d3" << false;
        QTest::newRow("D1") << 3 << "D1" << false;
        QTest::newRow("d2") << 3 << "d2" << false;
        QTest::newRow("d2-Ice") << 3 << "d2-Ice" << false;
        QTest::newRow("d2- alone") << 3 << "d2-" << true;
        QTest::newRow("d2-ice") << 3 << "d2-ice" << true;
        // "d2-" plus 17 letters is 20 characters and passes; one more letter makes 21 and fails.
        QTest::newRow("20 characters") << 3 << "d2-" + QString(17, 'a') << true;
        QTest::newRow("21 characters") << 3 << "d2-" + QString(18, 'a') << false;
        QTest::newRow("a path") << 3 << "d2-../../x" << false;
        QTest::newRow("a slash") << 3 << "d2-a/b" << false;
    }
    void identity() {
        QFETCH(int, version);
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(validPackIdentity(version, name.toStdString()), valid);
        if (valid) return;
        // A refused identity never reaches the disk or the network.
        DesktopTextures service(options(local(), home_.path() + "/identity"));
        // A refused identity gives NO_SUCH_TEXTURES without a request, and the cache folder is
        // never created.
        QCOMPARE(message(fetch(service, version, name.toStdString())), QString(NO_SUCH_TEXTURES));
        QCOMPARE(requests_.load(), 0);
        QVERIFY(!QDir(home_.path() + "/identity").exists());
    }

    void downloadsOnceThenAnswersFromTheCacheWithoutNetwork() {
        const QString cache = home_.path() + "/once";
        DesktopTextures service(options(local(), cache));
        Result<Bytes> first = fetch(service);
        QVERIFY2(first.ok(), qPrintable(message(first)));
        QVERIFY(*first == testPack());
        QCOMPARE(requests_.load(), 1);
        QCOMPARE(userAgent_, QByteArray("Cubrik/0.1.0 (textures)"));
        QVERIFY(QFile::exists(packPath(cache)));
        QCOMPARE(leftovers(cache), QStringList());

        // No server at all now: the cached pack still loads.
        DesktopTextures offline(options("", cache));
        Result<Bytes> again = fetch(offline);
        QVERIFY2(again.ok(), qPrintable(message(again)));
        QVERIFY(*again == testPack());
        QCOMPARE(requests_.load(), 1);
    }

    void aGzipPackIsCachedAsItCame() {
        const QString cache = home_.path() + "/gz";
        DesktopTextures service(options(local(), cache));
        Result<Bytes> r = fetch(service, 3, "d2-gz");
        QVERIFY2(r.ok(), qPrintable(message(r)));
        // A gzipped body is returned and cached byte for byte as served, not unpacked.
        QVERIFY(*r == test::gzipped(testPack()));
        QVERIFY(QFile::exists(packPath(cache, "d2-gz")));
    }

    void failuresGiveTheirMessageAndCacheNothing_data() {
        QTest::addColumn<QString>("name");
        // 0 and up are RawServer modes.
        QTest::addColumn<int>("raw");  // -1: the HTTP server; -2: nothing listening
        QTest::addColumn<QString>("expected");
        QTest::newRow("404") << "d2-missing" << -1 << NOT_THERE;
        // A name with no route gets QHttpServer's own 404, so it must read the same as a real 404.
        QTest::newRow("no route is a 404 too") << "d2-nothing" << -1 << NOT_THERE;
        QTest::newRow("503") << "d2-busy" << -1 << TRY_LATER;
        QTest::newRow("an HTML page with 200") << "d2-html" << -1 << PACK_UNKNOWN;
        QTest::newRow("connection refused") << "d1" << -2 << NO_ANSWER;
        QTest::newRow("a server that never answers") << "d1" << int(RawServer::Silent) << NO_ANSWER;
        QTest::newRow("a body short of its Content-Length") << "d1" << int(RawServer::ShortBody) << PACK_INCOMPLETE;
        // A huge Content-Length is taken as not a pack, rather than waited for.
        QTest::newRow("a body over the cap") << "d1" << int(RawServer::HugeLength) << PACK_UNKNOWN;
    }
    void failuresGiveTheirMessageAndCacheNothing() {
        QFETCH(QString, name);
        QFETCH(int, raw);
        QFETCH(QString, expected);
        std::unique_ptr<RawServer> fake;
        QString server = local();
        if (raw >= 0) {
            fake = std::make_unique<RawServer>(RawServer::Mode(raw));
            server = "http://127.0.0.1:" + QString::number(fake->port());
        } else if (raw == -2) {
            // Destroyed at the end of this block, so by the time of the fetch the port refuses
            // connections.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            server = "http://127.0.0.1:" + QString::number(closed.serverPort());
        }
        // The first character of the data tag is turned into its number, so the "404" row uses
        // "fail-52d2-missing" because '4' is 52.
        const QString cache = home_.path() + "/fail-" + QString::number(QTest::currentDataTag()[0]) + name;
        DesktopTextures service(options(server, cache));
        QCOMPARE(message(fetch(service, 3, name.toStdString())), expected);
        QVERIFY(!QFile::exists(packPath(cache, name)));
        // Neither the pack nor any temporary may be left in the cache.
        QCOMPARE(QDir(cache + "/textures/3").entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void anUnwritableCacheStillGivesThePackEachTime() {
        // A cache folder under a plain file can never be made.
        const QString file = home_.path() + "/plain-file";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        DesktopTextures service(options(local(), file + "/cache"));
        for (int i = 1; i <= 2; ++i) {
            Result<Bytes> r = fetch(service);
            QVERIFY2(r.ok(), qPrintable(message(r)));
            QVERIFY(*r == testPack());
            QCOMPARE(requests_.load(), i);
        }
    }

    void aDamagedCachedPackIsReplacedByADownload() {
        const QString cache = home_.path() + "/damaged";
        QVERIFY(QDir().mkpath(cache + "/textures/3"));
        QFile f(packPath(cache));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the first 9000 bytes of the pack, which the service must not return as the cached
        // pack.
        f.write(qbytes(testPack()).left(9000));
        f.close();
        DesktopTextures service(options(local(), cache));
        Result<Bytes> r = fetch(service);
        QVERIFY2(r.ok(), qPrintable(message(r)));
        QVERIFY(*r == testPack());
        QCOMPARE(requests_.load(), 1);
        QFile kept(packPath(cache));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The download is written over the damaged file, so the cache now holds the whole pack.
        QCOMPARE(kept.readAll(), qbytes(testPack()));

        // Damaged and no server: the download's failure, and the bad file is gone.
        QFile g(packPath(cache, "d2-x"));
        QVERIFY(g.open(QIODevice::WriteOnly));
        // A four-byte file stands in the cache for the name "d2-x".
        g.write("DTEX");
        g.close();
        DesktopTextures offline(options("", cache));
        // With no server the fetch fails with NO_SERVER, and the bad cached file is removed even
        // so.
        QCOMPARE(message(fetch(offline, 3, "d2-x")), QString(NO_SERVER));
        QVERIFY(!QFile::exists(packPath(cache, "d2-x")));
    }

    void twoLoadsOfOnePackAtOnceBothSucceed() {
        const QString cache = home_.path() + "/twice";
        DesktopTextures service(options(local(), cache));
        // Three fetches of one pack at once must all succeed and leave a single whole file with no
        // temporaries.
        for (const Result<Bytes>& r : fetchAtOnce(service, 3)) QVERIFY(r.ok() && *r == testPack());
        QFile kept(packPath(cache));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), qbytes(testPack()));
        QCOMPARE(leftovers(cache), QStringList());
    }

    void withoutAServerTheGameFolderMakesThePackOnce() {
        const QString cache = home_.path() + "/game-once";
        const QString game = gameFolder("game-once-files");
        TexturesOptions o = options("", cache);
        o.gameFolder = game;
        DesktopTextures service(o);
        // Three at once: one makes it, the others wait and take it from the cache.
        const std::vector<Result<Bytes>> atOnce = fetchAtOnce(service, 3);
        const Result<Bytes>& first = atOnce[0];
        QVERIFY2(madeFromTheGame(first), qPrintable(message(first)));
        for (const Result<Bytes>& r : atOnce) QVERIFY(r.ok() && *r == *first);
        QFile kept(packPath(cache));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The cached file is exactly the pack that every concurrent caller received.
        QCOMPARE(kept.readAll(), qbytes(*first));
        QCOMPARE(leftovers(cache), QStringList());

        // The game's files gone, later loads answer from the cache.
        QVERIFY(QDir(game).removeRecursively());
        Result<Bytes> again = fetch(service);
        QVERIFY2(again.ok() && *again == *first, qPrintable(message(again)));
        // No server is configured, so a count of 0 shows the answer came from the cache after the
        // game files were deleted.
        QCOMPARE(requests_.load(), 0);
    }

    void theServerStaysFirstAndTheGameFolderAnswersWhenItFails() {
        const QString game = gameFolder("game-second");
        TexturesOptions working = options(local(), home_.path() + "/server-first");
        working.gameFolder = game;
        DesktopTextures served(working);
        // With a working server the download is used even though a game folder is set.
        Result<Bytes> r = fetch(served);
        QVERIFY2(r.ok() && *r == testPack(), qPrintable(message(r)));
        QCOMPARE(requests_.load(), 1);

        const QString cache = home_.path() + "/server-down";
        // Nothing listens at this address, so the fetch falls back to the game folder and caches
        // what it builds.
        TexturesOptions down = options(refusingServer(), cache);
        down.gameFolder = game;
        DesktopTextures service(down);
        r = fetch(service);
        QVERIFY2(madeFromTheGame(r), qPrintable(message(r)));
        QVERIFY(QFile::exists(packPath(cache)));
        // Only the first game's pack comes from the player's files.
        QCOMPARE(message(fetch(service, 3, "d2-ice")), QString(NO_ANSWER));
        QCOMPARE(message(fetch(service, 2, "d1")), QString(NO_ANSWER));
    }

    void aBadGameFolderSaysWhatIsWrongAndCachesNothing_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not the texture file") << gameFolder("game-text", Bytes(64, 'x'))
                                              << "DESCENT.PIG isn't the first game's texture file (DESCENT.PIG).";
        // Only the first 20000 bytes of a good texture file.
        Bytes cut = gamePig();
        cut.resize(20000);
        QTest::newRow("cut short") << gameFolder("game-cut", cut)
                                   << "DESCENT.PIG ends early: it is cut short or damaged.";
        const QString missing = home_.path() + "/no-game";
        QTest::newRow("no such folder") << missing << "Couldn't find the game folder " + missing + ": choose the folder the game is installed in.";
        // The parent of a made game folder is home_, which has no DESCENT.PIG, and the message
        // keeps the path as it was given, ".." included.
        QTest::newRow("a folder without the game") << gameFolder("game-empty-parent") + "/.."
                                                   << home_.path() + "/game-empty-parent/.. has no DESCENT.PIG: choose the folder the game is installed in.";
    }
    void aBadGameFolderSaysWhatIsWrongAndCachesNothing() {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        // The data tag with spaces turned into hyphens names each row's cache folder.
        const QString cache = home_.path() + "/bad-" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        TexturesOptions o = options("", cache);
        o.gameFolder = folder;
        DesktopTextures service(o);
        QCOMPARE(message(fetch(service)), expected);
        QCOMPARE(QDir(cache + "/textures/3").entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void theGameFolderIsSetAndRemembered() {
        const QString game = gameFolder("game-set");
        const QString cache = home_.path() + "/game-set-cache";
        DesktopTextures service(options("", cache));
        QVERIFY(!service.hasGameFolder());
        // With no game folder and no server, "d1" asks for a game folder while other names report
        // that there is no server.
        QCOMPARE(message(fetch(service)), QString(NO_GAME_FOLDER));
        QCOMPARE(message(fetch(service, 3, "d2-ice")), QString(NO_SERVER));
        service.setGameFolder(game.toStdString());
        QVERIFY(service.hasGameFolder());
        // Without rememberGameFolder, setting the folder writes nothing to QSettings.
        QVERIFY(!QSettings().contains(GAME_FOLDER_KEY));  // the tests' services keep nothing
        QVERIFY(madeFromTheGame(fetch(service)));

        TexturesOptions o = options("", cache);
        o.rememberGameFolder = true;
        DesktopTextures remembering(o);
        remembering.setGameFolder(game.toStdString());
        QCOMPARE(QSettings().value(GAME_FOLDER_KEY).toString(), game);
        // desktopTexturesOptions picks up the remembered folder, and GAME_FOLDER_VARIABLE in the
        // environment overrides it.
        QCOMPARE(desktopTexturesOptions("test", "0.1.0").gameFolder, game);
        qputenv(GAME_FOLDER_VARIABLE, "/somewhere/else");
        QCOMPARE(desktopTexturesOptions("test", "0.1.0").gameFolder, QString("/somewhere/else"));
        qunsetenv(GAME_FOLDER_VARIABLE);
        // Setting an empty folder clears it and removes the remembered key.
        remembering.setGameFolder("");
        QVERIFY(!remembering.hasGameFolder());
        QVERIFY(!QSettings().contains(GAME_FOLDER_KEY));
    }

    void theServerAddressMustBeSecureUnlessLocal_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");  // the address, or the failure
        // A trailing slash on the base doesn't double up when the pack path is joined on.
        QTest::newRow("https") << "https://textures.example/packs/" << "https://textures.example/packs/textures/3/d1.bin";
        QTest::newRow("http loopback") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080/textures/3/d1.bin";
        QTest::newRow("http localhost") << "http://localhost:1" << "http://localhost:1/textures/3/d1.bin";
        QTest::newRow("http ipv6 loopback") << "http://[::1]:9" << "http://[::1]:9/textures/3/d1.bin";
        // Plain http is allowed only for loopback addresses and localhost; any other scheme or
        // host gives INSECURE_SERVER.
        QTest::newRow("http elsewhere") << "http://textures.example" << INSECURE_SERVER;
        QTest::newRow("ftp") << "ftp://127.0.0.1" << INSECURE_SERVER;
        QTest::newRow("a file") << "file:///etc" << INSECURE_SERVER;
        QTest::newRow("none") << "" << NO_SERVER;
    }
    void theServerAddressMustBeSecureUnlessLocal() {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        Result<QUrl> r = packAddress(base, 3, "d1");
        QCOMPARE(r.ok() ? r->toString() : QString::fromStdString(r.message()), expected);
    }
};

}  // namespace

// Runs with a QCoreApplication and no GUI; the moc include below is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(DesktopTexturesTest)
#include "DesktopTexturesTest.moc"
