#include "cubrik/host/levels/LevelsFolder.h"

#include <QCryptographicHash>
#include <QStandardPaths>

#include "Files.h"
#include "cubrik/host/levels/LevelName.h"

namespace cubrik::host::levels {
namespace {

std::string message(const QString& text) { return text.toStdString(); }

Error failed(const char* verb, const QString& file, const QString& why) {
    return Error{message(QStringLiteral("Couldn't %1 %2: %3").arg(QLatin1String(verb), file, why))};
}

// The name check, then the path it gives in the folder.
Result<std::filesystem::path> checked(const std::filesystem::path& folder, const QString& file) {
    if (Status ok = checkLevelName(file); !ok) return ok.error();
    return folder / toPath(file);
}

// Whether the path, a link followed to its end, is a file directly in the folder.
Status leadsInside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return success();
    const auto target = std::filesystem::weakly_canonical(path, ec);
    if (ec) return Error{errorText(ec).toStdString()};
    const auto home = std::filesystem::weakly_canonical(folder, ec);
    if (ec || target.parent_path() != home)
        return Error{"it is a link to a file outside the levels folder"};
    return success();
}

// No entry at all under the path, not even a dangling link; an error counts as none.
bool isFree(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    return ec || status.type() == std::filesystem::file_type::not_found;
}

// ".{file}.saving", unless that passes the 255-byte limit most file systems set on a name (a
// long name in a script of three-byte characters can): then the file name is cut at a
// character boundary and a hash of the whole name keeps the temporary its own.
QString temporaryName(const QString& file) {
    constexpr qsizetype MOST = 255;
    QString name = u'.' + file + QStringLiteral(".saving");
    if (name.toUtf8().size() <= MOST) return name;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    QString cut = file;
    const qsizetype room = MOST - 1 - 1 - hash.size() - 7;  // ".", "~", hash, ".saving"
    while (cut.toUtf8().size() > room)
        cut.chop(cut.size() >= 2 && cut.back().isLowSurrogate() ? 2 : 1);
    return u'.' + cut + u'~' + hash + QStringLiteral(".saving");
}

}  // namespace

// What read_level reads of the file at path, with its messages; the list says the same.
Result<QByteArray> readLevelFile(const std::filesystem::path& path, const QString& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return Error{message(QStringLiteral("%1 isn't in the levels folder any more.").arg(file))};
    // Only plain files: reading a pipe or a device could wait for ever.
    if (!std::filesystem::is_regular_file(status))
        return failed("read", file, QStringLiteral("Not a file"));
    const auto size = std::filesystem::file_size(path, ec);
    const Error tooBig{message(QStringLiteral("%1 is too big to be a level.").arg(file))};
    if (!ec && size > std::uintmax_t(DOCUMENT_SIZE_LIMIT)) return tooBig;
    auto bytes = readFile(path, qint64(DOCUMENT_SIZE_LIMIT));
    if (!bytes) return failed("read", file, QString::fromStdString(bytes.message()));
    if (!*bytes) return tooBig;  // it grew since its size was read
    QByteArray& text = **bytes;
    if (!isUtf8(std::string_view(text.constData(), text.size())))
        return failed("read", file, QStringLiteral("Not UTF-8 text"));
    return std::move(text);
}

LevelsFolder::LevelsFolder() = default;

LevelsFolder::LevelsFolder(QString documents) : documents_(std::move(documents)) {}

Result<std::filesystem::path> LevelsFolder::make() const {
    QString documents = documents_.value_or(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (documents.isEmpty()) documents = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    if (documents.isEmpty()) return Error{"Neither a Documents folder nor a home folder is known."};
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(toPath(documents), ec) / toPath(FOLDER_NAME);
    if (!ec) std::filesystem::create_directories(folder, ec);
    if (ec)
        return Error{message(QStringLiteral("Couldn't make %1: %2").arg(toText(folder), errorText(ec)))};
    return folder;
}

Result<std::filesystem::path> LevelsFolder::levelPath(const QString& file) const {
    auto folder = make();
    if (!folder) return folder.error();
    return checked(*folder, file);
}

Result<QString> LevelsFolder::folder() const {
    auto folder = make();
    if (!folder) return folder.error();
    return toText(*folder);
}

Result<QString> LevelsFolder::pathOf(const QString& file) const {
    auto path = levelPath(file);
    if (!path) return path.error();
    return toText(*path);
}

Result<QByteArray> LevelsFolder::read(const QString& file) const {
    auto path = levelPath(file);
    if (!path) return path.error();
    return readLevelFile(*path, file);
}

Status LevelsFolder::write(const QString& file, QByteArrayView text) const {
    auto path = levelPath(file);
    if (!path) return path.error();
    // A level file that is a link is saved as the file it links to, which stays where it is;
    // the link stays a link.
    std::filesystem::path target = *path;
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (ec) return failed("save", file, errorText(ec));
        target = std::move(resolved);
    }
    const QString temporaryFile = temporaryName(toText(target.filename()));
    const auto temporary = target.parent_path() / toPath(temporaryFile);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(temporary, ec)))
        return failed("save", file,
                      QStringLiteral("a folder called %1 is in the way; move it or delete it")
                          .arg(temporaryFile));
    Status done = replaceFile(target, temporary, text, beforeReplace_);
    if (!done) return failed("save", file, QString::fromStdString(done.message()));
    return success();
}

bool LevelsFolder::writable(const QString& file) const {
    auto path = levelPath(file);
    return path && levels::writable(path->parent_path(), *path);
}

Status LevelsFolder::writeElsewhere(const QString& pathText, QByteArrayView text) const {
    std::error_code ec;
    const auto target = std::filesystem::absolute(toPath(pathText), ec);
    const QString shown = toText(target.filename());
    if (ec || target.filename().empty()) return failed("save", pathText, QStringLiteral("Not a file name"));
    if (std::filesystem::is_directory(target, ec)) return failed("save", shown, QStringLiteral("It is a folder"));
    const auto temporary = target.parent_path() / toPath(temporaryName(shown));
    Status done = replaceFile(target, temporary, text);
    if (!done) return failed("save", shown, QString::fromStdString(done.message()));
    return success();
}

Result<QString> LevelsFolder::freeNameIn(const std::filesystem::path& folder, const QString& name) const {
    const QString base = cleanLevelName(name);
    // A base that names a device on Windows ("Con") starts at "Con 2", which doesn't.
    for (qint64 k = isDeviceName(base) ? 2 : 1;; ++k) {
        const QString candidate =
            k == 1 ? base + EXTENSION : QStringLiteral("%1 %2%3").arg(base).arg(k).arg(EXTENSION);
        auto path = checked(folder, candidate);
        if (!path) return path.error();
        if (isFree(*path)) return candidate;
    }
}

Result<QString> LevelsFolder::freeName(const QString& name) const {
    auto folder = make();
    if (!folder) return folder.error();
    return freeNameIn(*folder, name);
}

Status LevelsFolder::rename(const QString& from, const QString& to) const {
    auto folder = make();
    if (!folder) return folder.error();
    auto source = checked(*folder, from);
    if (!source) return source.error();
    auto target = checked(*folder, to);
    if (!target) return target.error();
    // Only a change of letter case may rename onto an existing name, and only when that
    // name is the file itself: on a system that tells case apart it is another level.
    std::error_code ec;
    const bool sameFile = from == to || std::filesystem::equivalent(*source, *target, ec);
    if (!isFree(*target) && !(from.toLower() == to.toLower() && sameFile))
        return Error{message(QStringLiteral("There's already a level called %1.").arg(to))};
    std::filesystem::rename(*source, *target, ec);
    if (ec) return failed("rename", from, errorText(ec));
    return success();
}

Result<QString> LevelsFolder::duplicate(const QString& file) const {
    auto folder = make();
    if (!folder) return folder.error();
    auto source = checked(*folder, file);
    if (!source) return source.error();
    // A link to a file elsewhere would bring that file's contents into the folder.
    if (Status inside = leadsInside(*folder, *source); !inside)
        return failed("copy", file, QString::fromStdString(inside.message()));
    auto copyName = freeNameIn(*folder, stemOf(file) + QStringLiteral(" copy"));
    if (!copyName) return copyName.error();
    const auto target = *folder / toPath(*copyName);
    std::error_code ec;
    std::filesystem::copy_file(*source, target, std::filesystem::copy_options::none, ec);
    if (ec) {
        // A half-made copy is removed; an entry that appeared under the name meanwhile is not ours.
        std::error_code ignored;
        if (ec != std::errc::file_exists) std::filesystem::remove(target, ignored);
        return failed("copy", file, errorText(ec));
    }
    return *copyName;
}

}  // namespace cubrik::host::levels
