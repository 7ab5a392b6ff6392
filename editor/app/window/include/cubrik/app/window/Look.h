#pragma once
// The plain shell's colours, around the editor's ground colour #061015.
#include <QColor>

namespace cubrik::look {

inline const QColor GROUND{0x06, 0x10, 0x15};
inline const QColor BAR{0x0a, 0x19, 0x20};
inline const QColor LINE{0x15, 0x2a, 0x33};
inline const QColor TEXT{0xc3, 0xd1, 0xd8};
inline const QColor HOVER{0x1a, 0x2e, 0x37};
inline const QColor ALERT{0xd9, 0x3a, 0x3a};

}  // namespace cubrik::look
