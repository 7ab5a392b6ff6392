#pragma once
// Replacing a file so that it always holds either its old bytes or the new ones.
#include <QByteArrayView>
#include <filesystem>
#include <functional>

#include "cubrik/Result.h"

namespace cubrik::host::levels {

// Called after the temporary file is on the disk and before it replaces the target;
// returning false stops the write there, as a crash or a power cut would (tests).
using BeforeReplace = std::function<bool()>;

// Writes `bytes` to `temporary` (with the permissions `target` has, when it exists), makes
// sure they reached the disk, then renames it over `target` in one step. Errors carry the
// system's text alone. A failed rename removes the temporary file; a failed write of the
// temporary may leave it behind.
Status replaceFile(const std::filesystem::path& target, const std::filesystem::path& temporary,
                   QByteArrayView bytes, const BeforeReplace& beforeReplace = {});

}  // namespace cubrik::host::levels
