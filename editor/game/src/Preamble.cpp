/*
 * Writes the preamble: the level name ending in a zero byte, then a 16-bit count and each POF name
 * zero-padded to POF_NAME_BYTES.
 */
#include "cubrik/game/Preamble.h"

#include "Utf8.h"
#include "cubrik/game/ByteWriter.h"

namespace cubrik {

std::string writtenLevelName(std::string_view name) {
    if (name.empty()) return "Untitled";
    std::string out(utf8::cut(name, WRITTEN_NAME_CHARS, WRITTEN_NAME_BYTES));
    // A zero byte inside would end the name early when read; line breaks become spaces too.
    for (char& c : out)
        if (c == '\0' || c == '\n' || c == '\r') c = ' ';
    return out;
}

Bytes preamble(std::string_view name) {
    const std::string written = writtenLevelName(name);
    ByteWriter w;
    w.bytes({reinterpret_cast<const std::uint8_t*>(written.data()), written.size()});
    w.u8(0);
    w.i16(static_cast<std::int64_t>(POF_NAMES.size()));
    for (std::string_view pof : POF_NAMES) {
        w.bytes({reinterpret_cast<const std::uint8_t*>(pof.data()), pof.size()});
        w.zeros(POF_NAME_BYTES - pof.size());
    }
    return std::move(w).take();
}

}  // namespace cubrik
