/*
 * Enlarges the buffer by doubling, from START when empty, until n more bytes fit after pos_.
 */
#include "cubrik/game/ByteWriter.h"

namespace cubrik {

void ByteWriter::grow(std::size_t n) {
    std::size_t size = buf_.empty() ? START : buf_.size();
    while (pos_ + n > size) size *= 2;
    buf_.resize(size);
}

}  // namespace cubrik
