/*
 * Adapts the levels folder to the host's level commands. Commands that take a level file name
 * first turn it into text through fileName, which refuses one that isn't UTF-8; they then hand it
 * to LevelsFolder or to the new-file and show-in-folder functions, and turn text results back into
 * UTF-8 strings. The only members are the folder and the file manager, both const.
 */
#include "cubrik/host/levels/DesktopLevels.h"

#include "Files.h"
#include "cubrik/host/levels/LevelName.h"
#include "cubrik/host/levels/NewLevelFile.h"

namespace cubrik::host::levels {
namespace {

// An error passes on unchanged; a name comes back as its UTF-8 bytes.
Result<std::string> asText(const Result<QString>& r) {
    if (!r) return r.error();
    return r->toStdString();
}

}  // namespace

Result<QString> DesktopLevels::fileName(const std::string& file) const {
    // One that isn't UTF-8 can't name a level file, and decoding it loosely could name another.
    // It is refused as any bad name is: after the folder is made.
    if (isUtf8(file)) return QString::fromStdString(file);
    // When the folder can't be found or made, its error is given instead of the name message.
    if (auto folder = folder_.folder(); !folder) return folder.error();
    return badName(QString::fromStdString(file));
}

DesktopLevels::DesktopLevels(LevelsFolder folder, FileManager manager)
    : folder_(std::move(folder)), manager_(std::move(manager)) {}

Result<std::string> DesktopLevels::levelsFolder() { return asText(folder_.folder()); }

Result<std::vector<LevelEntry>> DesktopLevels::listLevels() { return folder_.list(); }

Result<std::string> DesktopLevels::readLevel(const std::string& file) {
    auto name = fileName(file);
    if (!name) return name.error();
    auto text = folder_.read(*name);
    if (!text) return text.error();
    // The file's bytes are copied as they stand, so the editor gets the text undecoded.
    return text->toStdString();
}

Status DesktopLevels::writeLevel(const std::string& file, const std::string& text) {
    auto name = fileName(file);
    if (!name) return name.error();
    // The std::string is passed as a byte view of its own UTF-8 bytes.
    return folder_.write(*name, text);
}

Result<bool> DesktopLevels::createLevel(const std::string& file, const std::string& text) {
    auto name = fileName(file);
    if (!name) return name.error();
    // The levels:: qualifier is needed, since the member of the same name would otherwise hide the
    // free function.
    return levels::createLevel(folder_, *name, text);
}

Result<FileStamp> DesktopLevels::stampLevel(const std::string& file) {
    auto name = fileName(file);
    if (!name) return name.error();
    return levels::stampLevel(folder_, *name);
}

Result<std::string> DesktopLevels::freeName(const std::string& name) {
    // A level name is only a start for a file name: whatever it holds is cleaned away.
    return asText(folder_.freeName(QString::fromStdString(name)));
}

bool DesktopLevels::canWriteLevel(const std::string& file) {
    auto name = fileName(file);
    // A name that isn't UTF-8 gives false here rather than an error.
    return name && folder_.writable(*name);
}

Status DesktopLevels::writeElsewhere(const std::string& path, const std::string& text) {
    // No name check: this is a full path outside the folder, not a level file name.
    return folder_.writeElsewhere(QString::fromStdString(path), text);
}

Status DesktopLevels::renameLevel(const std::string& from, const std::string& to) {
    auto source = fileName(from);
    if (!source) return source.error();
    auto target = fileName(to);
    if (!target) return target.error();
    // Both names pass the check before the folder is touched.
    return folder_.rename(*source, *target);
}

Result<std::string> DesktopLevels::duplicateLevel(const std::string& file) {
    auto name = fileName(file);
    if (!name) return name.error();
    return asText(folder_.duplicate(*name));
}

Status DesktopLevels::trashLevel(const std::string& file) {
    auto name = fileName(file);
    if (!name) return name.error();
    return folder_.trash(*name);
}

Status DesktopLevels::showInFolder(const std::optional<std::string>& file) {
    // Without a file, no name is checked and the folder opens alone.
    if (!file) return levels::showInFolder(folder_, std::nullopt, manager_);
    auto name = fileName(*file);
    if (!name) return name.error();
    return levels::showInFolder(folder_, *name, manager_);
}

}  // namespace cubrik::host::levels
