/*
 * Finds, fetches and installs updates over HTTP, trusting a package only through its minisign
 * signature. check fills the endpoint template with target, arch and running version, and keeps a
 * JSON offer only when its version is newer. download checks the signature's key id and signed
 * version first, then streams the package into an owner-only temporary file while hashing it,
 * verifies the signature against that hash and hands back the still-open file with its digest.
 * install copies from that same open file, hashing again, and puts the copy in place: on Windows
 * as an msiexec installer after which the program quits, elsewhere by renaming it over the
 * program's file, with finish starting the new program when Now asked for a restart.
 */
#include "cubrik/host/updates/HttpUpdater.h"

#include "cubrik/window/VersionOrder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>

#ifndef _WIN32
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#endif

namespace cubrik::host::updates {
namespace {

// check fills the three placeholders and changelogAddress removes the whole tail, so unavailable
// demands that the endpoint end with exactly this.
constexpr auto TEMPLATE_TAIL = "/{{target}}/{{arch}}/{{current_version}}";
constexpr auto BAD_SIGNATURE = "its signature doesn't match.";
constexpr qsizetype MAX_VERSION_CHARS = 64;

// A package in a private temporary file, kept open from download to install: its path is never
// opened again, so no other program can swap what was checked.
class FilePackage : public Package {
public:
    FilePackage(std::string version, std::unique_ptr<QTemporaryFile> file, MinisignSignature sig, PackageHash hash)
        : version_(std::move(version)), file_(std::move(file)), sig_(std::move(sig)), hash_(hash) {}
    const std::string& version() const override { return version_; }
    QTemporaryFile& file() { return *file_; }
    const MinisignSignature& signature() const { return sig_; }
    const PackageHash& hash() const { return hash_; }

private:
    std::string version_;
    std::unique_ptr<QTemporaryFile> file_;
    MinisignSignature sig_;
    // The digest taken while downloading; install hashes the file again and must get the same
    // bytes.
    PackageHash hash_;
};

std::string text(const QString& s) { return s.toStdString(); }

// What the answer to a check offers, or none when it isn't an update description.
std::optional<Offer> readOffer(const QByteArray& body) {
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    QJsonObject o = doc.object();
    QJsonValue version = o.value("version"), url = o.value("url"), signature = o.value("signature"),
               notes = o.value("notes");
    if (!version.isString() || !url.isString() || !signature.isString()) return std::nullopt;
    // notes may be missing or null, which gives empty notes; any other non-string type rejects the
    // answer.
    if (!notes.isUndefined() && !notes.isNull() && !notes.isString()) return std::nullopt;
    QString v = version.toString();
    if (v.isEmpty() || v.size() > MAX_VERSION_CHARS) return std::nullopt;
    // Only 1 to 64 ASCII letters, digits, '.', '-' and '+' are kept, since isLetterOrNumber alone
    // would let non-ASCII letters through. For example, 1.2.0-beta+3 passes and 1.2 0 fails.
    for (QChar c : v)
        if (!(c.isLetterOrNumber() || c == '.' || c == '-' || c == '+') || c.unicode() > 127) return std::nullopt;
    return Offer{text(v), text(notes.toString()), text(url.toString()), text(signature.toString())};
}

}  // namespace

bool SystemLauncher::start(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

void SystemLauncher::quit() { QCoreApplication::quit(); }

UpdaterOptions desktopUpdaterOptions(const QString& endpoint, const QString& publicKey, const QString& version) {
    UpdaterOptions o;
    o.endpoint = endpoint;
    o.publicKey = publicKey;
    o.version = version;
#ifdef _WIN32
    o.target = "windows";
#else
    o.target = "linux";
#endif
    o.arch = QSysInfo::currentCpuArchitecture();
    o.downloads = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/updates";
    // Inside an AppImage, the image file named by APPIMAGE is what gets replaced and restarted.
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    o.program = appImage.isEmpty() ? QCoreApplication::applicationFilePath() : appImage;
    // The arguments without the program's own name, given again when the new version is started.
    o.arguments = QCoreApplication::arguments().mid(1);
    return o;
}

HttpUpdater::HttpUpdater(UpdaterOptions options, std::shared_ptr<Launcher> launcher)
    : options_(std::move(options)), launcher_(std::move(launcher)) {
    auto key = readPublicKey(text(options_.publicKey));
    // A bad key leaves key_ empty: unavailable reports it, and download and install refuse.
    if (key) key_ = *key;
}

std::optional<std::string> HttpUpdater::unavailable() const {
    if (!key_) return "the update key isn't a minisign public key.";
    if (!options_.endpoint.endsWith(TEMPLATE_TAIL)) return "the update address isn't a template.";
#ifndef _WIN32
    // The program replaces itself: only where its file and folder may be written.
    QFileInfo program(options_.program);
    if (options_.program.isEmpty() || !program.isFile()) return "the program's file isn't known.";
    if (!QFileInfo(program.absolutePath()).isWritable() || !program.isWritable())
        return "the program's folder can't be written.";
#endif
    return std::nullopt;
}

QUrl HttpUpdater::checkAddress() const {
    QString address = options_.endpoint;
    // Each value is percent-encoded, so a slash or space in it can't add path segments. A strict
    // parse that fails gives an invalid address, which fetch refuses.
    address.replace("{{target}}", QString::fromUtf8(QUrl::toPercentEncoding(options_.target)));
    address.replace("{{arch}}", QString::fromUtf8(QUrl::toPercentEncoding(options_.arch)));
    address.replace("{{current_version}}", QString::fromUtf8(QUrl::toPercentEncoding(options_.version)));
    return QUrl(address, QUrl::StrictMode);
}

QUrl HttpUpdater::changelogAddress() const {
    QString base = options_.endpoint;
    // A base ending in the tail loses it, so the changelog lives at that base plus /changelog.
    if (base.endsWith(TEMPLATE_TAIL)) base.chop(int(qstrlen(TEMPLATE_TAIL)));
    return QUrl(base + "/changelog", QUrl::StrictMode);
}

Result<std::optional<Offer>> HttpUpdater::check() {
    QByteArray body;
    auto fetched = fetch(checkAddress(), options_.checkLimits, [&](const QByteArray& piece, auto) {
        body += piece;
        return true;
    }, &stopping_);
    if (!fetched) return fetched.error();
    // 204 No Content is how the service says there's nothing newer.
    if (fetched->code == 204) return std::optional<Offer>();
    if (fetched->code < 200 || fetched->code > 299)
        return Error{"the update service answered " + std::to_string(fetched->code) + "."};
    std::optional<Offer> offer = readOffer(body);
    if (!offer) return Error{"the update service's answer isn't an update description."};
    // Only a newer version is an update; an older one offered again is ignored.
    if (compareVersions(offer->version, text(options_.version)) <= 0) return std::optional<Offer>();
    return offer;
}

Result<std::shared_ptr<Package>> HttpUpdater::download(const Offer& offer, const ChunkListener& chunk) {
    if (!key_) return Error{BAD_SIGNATURE};
    // What the signature says is checked before a byte is fetched: it must be this key's, and
    // its signed comment must name the version offered, newer than the running one.
    auto sig = readSignature(offer.signature);
    if (!sig || sig->id != key_->id) return Error{BAD_SIGNATURE};
    auto named = signedVersion(sig->trustedComment);
    if (!named || *named != offer.version || compareVersions(*named, text(options_.version)) <= 0)
        return Error{BAD_SIGNATURE};

    QUrl url(QString::fromStdString(offer.url), QUrl::StrictMode);
    if (!allowedAddress(url)) return Error{"its address isn't a secure one."};
    if (!QDir().mkpath(options_.downloads)) return Error{"its folder can't be made."};
    // The download folder is kept to its owner only.
    QFile::setPermissions(options_.downloads, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QTemporaryFile replaces XXXXXX with a unique name and removes the file when it is destroyed,
    // so every early return below discards the package.
    auto file = std::make_unique<QTemporaryFile>(options_.downloads + "/package-XXXXXX");
    if (!file->open()) return Error{"its file can't be made: " + text(file->errorString()) + "."};

    StreamingHash hash;
    bool written = true;
    auto fetched = fetch(url, options_.packageLimits, [&](const QByteArray& piece, std::optional<std::int64_t> total) {
        // A short write makes the sink refuse, which stops the fetch; written is checked first so
        // the file's own error is reported instead of the fetch's.
        if (file->write(piece) != piece.size()) {
            written = false;
            return false;
        }
        hash.add(piece.constData(), static_cast<std::size_t>(piece.size()));
        std::optional<std::uint64_t> length;
        // A negative total is treated as no total.
        if (total && *total >= 0) length = static_cast<std::uint64_t>(*total);
        chunk(static_cast<std::uint64_t>(piece.size()), length);
        return true;
    }, &stopping_);
    if (!written) return Error{"its file can't be written: " + text(file->errorString()) + "."};
    if (!fetched) return fetched.error();
    if (fetched->code == 404) return Error{"the package isn't there (404)."};
    if (fetched->code < 200 || fetched->code > 299)
        return Error{"the server answered " + std::to_string(fetched->code) + "."};
    // Flushed so the bytes are in the file when install reads it back from the start.
    if (!file->flush()) return Error{"its file can't be written: " + text(file->errorString()) + "."};
    PackageHash digest = hash.finish();
    if (!verifySignature(*key_, *sig, digest)) return Error{BAD_SIGNATURE};  // the file goes with it
    return std::shared_ptr<Package>(std::make_shared<FilePackage>(offer.version, std::move(file), *sig, digest));
}

Status HttpUpdater::install(Package& package, InstallWhen when) {
    // Only a FilePackage has the open file and the digest that install checks again.
    auto* p = dynamic_cast<FilePackage*>(&package);
    if (!p || !key_) return Error{"the package isn't one this updater downloaded."};
    QTemporaryFile& source = p->file();
    // The download left the position at the end; the copy reads from the start.
    if (!source.seek(0)) return Error{"the package can't be read."};

#ifdef _WIN32
    // The package is a Windows installer, run in passive mode.
    QString installer = QDir::tempPath() + "/Cubrik-" + QString::fromStdString(p->version()) + ".msi";
    // The old installer is removed so the exclusive NewOnly open can make a fresh one.
    QFile::remove(installer);
    QFile out(installer);
#else
    const QFileInfo program(options_.program);
    // A hidden sibling in the program's own folder, so the later rename stays within one folder.
    const QString installer = program.absolutePath() + "/." + program.fileName() + ".update";
    QFile::remove(installer);
    QFile out(installer);
#endif
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Error{text(out.errorString()) + "."};
    // Copied from the open package, hashed again on the way: only bytes that match the
    // signature are put in place.
    StreamingHash hash;
    QByteArray buffer;
    for (;;) {
        buffer = source.read(1 << 20);
        if (buffer.isEmpty()) break;
        hash.add(buffer.constData(), static_cast<std::size_t>(buffer.size()));
        if (out.write(buffer) != buffer.size()) {
            QString why = out.errorString();
            out.remove();
            return Error{text(why) + "."};
        }
    }
    if (!out.flush()) {
        QString why = out.errorString();
        out.remove();
        return Error{text(why) + "."};
    }
    PackageHash digest = hash.finish();
    // The cheap comparison with the download's digest comes first; the signature is then checked
    // again on the bytes actually written.
    if (digest != p->hash() || !verifySignature(*key_, p->signature(), digest)) {
        out.remove();
        return Error{"the package changed after it was checked."};
    }
#ifdef _WIN32
    // Closed so the installer can read it. The program quits whatever when asks, and msiexec runs
    // on its own.
    out.close();
    if (!QProcess::startDetached("msiexec", {"/i", QDir::toNativeSeparators(installer), "/passive"}))
        return Error{"the installer didn't start."};
    launcher_->quit();
    (void)when;
    return success();
#else
    ::fsync(out.handle());
    // The contents were synced to disk just above, before the rename makes them the program. The
    // old program's permissions are kept, and the owner can read, write and run the new file.
    out.setPermissions(program.permissions() | QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    out.close();
    // One rename puts the new program in place, so a crash leaves the old one or the new one.
    if (std::rename(QFile::encodeName(installer).constData(), QFile::encodeName(program.absoluteFilePath()).constData()) != 0) {
        std::string why = std::strerror(errno);
        QFile::remove(installer);
        return Error{why + "."};
    }
    // Now marks a restart for finish and quits; AtEnd only replaces the file, leaving it for the
    // next launch.
    if (when == InstallWhen::Now) {
        restart_ = true;
        launcher_->quit();
    }
    return success();
#endif
}

void HttpUpdater::finish() {
    // restart_ is cleared first so a second finish starts nothing; the restart uses the program
    // path and arguments fixed in the options.
    if (!restart_) return;
    restart_ = false;
    if (!launcher_->start(options_.program, options_.arguments))
        std::fprintf(stderr, "updates: couldn't start the new version\n");
}

Result<std::string> HttpUpdater::changelog() {
    QByteArray body;
    auto fetched = fetch(changelogAddress(), options_.changelogLimits, [&](const QByteArray& piece, auto) {
        body += piece;
        return true;
    }, &stopping_);
    if (!fetched) return fetched.error();
    if (fetched->code < 200 || fetched->code > 299)
        return Error{"the update service answered " + std::to_string(fetched->code) + "."};
    // The body is returned as received; nothing here checks that it is JSON.
    return body.toStdString();
}

}  // namespace cubrik::host::updates
