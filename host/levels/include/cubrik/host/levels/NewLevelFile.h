#pragma once
// What lets the editor's saves never overwrite a file they didn't write: a first write that
// creates the file and never replaces one, and a file's size and last write to compare.
#include <QByteArrayView>
#include <QString>

#include "cubrik/Result.h"
#include "cubrik/services/LevelFiles.h"
#include "cubrik/host/levels/LevelsFolder.h"

namespace cubrik::host::levels {

// Writes a new level file in one step, through a temporary: gives false, writing nothing, when
// something already has the name. Fails with "Couldn't save {F}: {E}".
Result<bool> createLevel(const LevelsFolder& levels, const QString& file, QByteArrayView text);

// The level file's size and last write; fails with "{F} isn't in the levels folder any more."
// when there is no such file.
Result<FileStamp> stampLevel(const LevelsFolder& levels, const QString& file);

}  // namespace cubrik::host::levels
