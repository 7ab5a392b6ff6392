#pragma once
// Replacing a file so that it always holds either its old bytes or the new ones.
#include <QByteArrayView>
#include <filesystem>
#include <QString>
#include <functional>
#include <optional>

#include "cubrik/Result.h"

namespace cubrik::host::levels {

// Called after the temporary file is on the disk and before it replaces the target;
// returning false stops the write there, as a crash or a power cut would (tests).
using BeforeReplace = std::function<bool()>;

// A failed write's cause in plain words for a system error number that has them ("The disk is
// full.", "The folder is read-only."); nothing for the others.
std::optional<QString> plainWriteCause(int error);

// Writes `bytes` to `temporary` (with the permissions `target` has, when it exists), makes
// sure they reached the disk, then renames it over `target` in one step. Errors carry the
// cause alone: in plain words for a full disk or a read-only folder, else the system's text.
// A failed write or rename removes the temporary file; only a stop by `beforeReplace` leaves it.
Status replaceFile(const std::filesystem::path& target, const std::filesystem::path& temporary,
                   QByteArrayView bytes, const BeforeReplace& beforeReplace = {});

}  // namespace cubrik::host::levels
