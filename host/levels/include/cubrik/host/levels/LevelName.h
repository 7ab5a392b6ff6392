#pragma once
// Level file names: the check every name from the editor passes before a file is touched,
// and the cleaning that turns a level's name into the base of a file name.
#include <QString>

#include "cubrik/Result.h"

namespace cubrik::host::levels {

inline constexpr int NAME_LIMIT = 120;       // characters in a file name, extension included
inline constexpr int LEVEL_NAME_LIMIT = 60;  // characters in a listed name and in a free name's base
inline const QString EXTENSION = QStringLiteral(".cubrik");
inline const QString UNTITLED = QStringLiteral("Untitled");

// Characters as the user counts them (Unicode scalar values, not UTF-16 units).
int charCount(const QString& text);
// The first n characters, never splitting a surrogate pair.
QString leftChars(const QString& text, int n);

// Control characters: U+0000 to U+001F and U+007F to U+009F.
bool isControl(char32_t c);
// Characters no file name may hold on any system we run on, and the bidirectional controls,
// which would make the name read as another.
bool isForbidden(char32_t c);

// Whether Windows keeps the name for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to
// LPT9, in any case, whatever follows a full stop). Refused on every system, so that level
// files move between systems.
bool isDeviceName(const QString& file);

// The name message for a refused file name.
Error badName(const QString& file);
// Whether the editor may use this file name; the error is badName(file).
Status checkLevelName(const QString& file);
// The file name without its extension (which may be in any letter case).
QString stemOf(const QString& file);

// The base of a free file name for a level name: bidirectional controls are dropped, other
// forbidden characters become spaces,
// the name is trimmed, has no full stop at either end, no two in a row, and is at most
// 60 characters; "Untitled" when nothing is left.
QString cleanLevelName(const QString& name);

}  // namespace cubrik::host::levels
