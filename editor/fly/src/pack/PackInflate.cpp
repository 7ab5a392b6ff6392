#include <zlib.h>

#include <memory>

#include "PackHeader.h"
#include "cubrik/fly/Pack.h"

namespace cubrik {
namespace {

class Inflater {
public:
    explicit Inflater(std::span<const std::uint8_t> in) {
        s_.next_in = const_cast<Bytef*>(in.data());  // zlib's API is not const, but only reads
        s_.avail_in = static_cast<uInt>(in.size());
        ok_ = inflateInit2(&s_, 16 + MAX_WBITS) == Z_OK;
    }
    ~Inflater() {
        if (ok_) inflateEnd(&s_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    bool ended() const { return ended_; }

    // Fills out[from, to) from the stream; false when the stream is damaged or ends first.
    bool fill(std::uint8_t* out, std::size_t from, std::size_t to) {
        s_.next_out = out + from;
        s_.avail_out = static_cast<uInt>(to - from);
        while (s_.avail_out > 0) {
            if (ended_) return false;
            const int z = inflate(&s_, Z_NO_FLUSH);
            if (z == Z_STREAM_END) {
                ended_ = true;
            } else if (z != Z_OK) {
                return false;  // damaged, or no input left (Z_BUF_ERROR)
            }
        }
        return true;
    }

    // Whether the stream ends here, with not one byte more to give.
    bool endsNow() {
        if (ended_) return true;
        std::uint8_t spare;
        s_.next_out = &spare;
        s_.avail_out = 1;
        const int z = inflate(&s_, Z_NO_FLUSH);
        return z == Z_STREAM_END && s_.avail_out == 1;
    }

private:
    z_stream s_{};
    bool ok_ = false;
    bool ended_ = false;
};

}  // namespace

Result<std::vector<std::uint8_t>> inflatePack(std::span<const std::uint8_t> gzip) {
    Inflater in(gzip);
    if (!in.ok()) return Error{PACK_INCOMPLETE};
    std::uint8_t header[pack::HEADER_BYTES];
    if (!in.fill(header, 0, sizeof header)) {
        // A stream that ends inside the header may still show another format in its first bytes.
        return Error{PACK_INCOMPLETE};
    }
    Result<pack::Counts> counts = pack::readHeader(header);
    if (!counts) return counts.error();
    const std::size_t size = packSize(counts->textures, counts->sprites);
    if (size > MAX_PACK_BYTES) return Error{PACK_UNKNOWN};
    std::vector<std::uint8_t> out(size);
    std::copy(std::begin(header), std::end(header), out.begin());
    if (!in.fill(out.data(), sizeof header, size) || !in.endsNow()) return Error{PACK_INCOMPLETE};
    return out;
}

}  // namespace cubrik
