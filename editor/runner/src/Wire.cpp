/*
 * Turns build requests and replies into versioned, length-prefixed frames and reads them back.
 * Writer appends little-endian integers, doubles as raw bit patterns, length-prefixed text and
 * whole records to a byte vector. frame() writes a header of version, kind and four length bytes,
 * runs the payload writer, then fills in the length. FrameReader gathers incoming bytes and cuts
 * out whole frames, and readRequest and readReply decode a payload with Reader. Reader throws
 * Broken on a short, out-of-range or leftover byte, and that becomes an Error, so Reader must read
 * fields in exactly the order Writer wrote them.
 */
#include "cubrik/runner/Wire.h"

#include <bit>
#include <cstring>
#include <unordered_map>

namespace cubrik {

namespace {

// ---- Writing ----

class Writer {
public:
    // Writer keeps a reference, so `out` must outlive it; every method only appends.
    explicit Writer(Bytes& out) : out_(out) {}

    void u8(std::uint8_t v) { out_.push_back(v); }
    void u32(std::uint32_t v) {
        // Lowest byte first: 0x01020304 goes out as 04 03 02 01, the order Reader::u32 rebuilds.
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The two's-complement pattern passes through unchanged: -1 becomes FF FF FF FF, and
    // Reader::i32 casts it back.
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f64(double v) {
        // The bit pattern is sent rather than a rounded form, so every double, infinities and
        // signed zero included, comes back identical.
        auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void text(std::string_view s) {
        // No terminator is written; Reader::text reads this count and then exactly that many
        // bytes.
        u32(static_cast<std::uint32_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void point(const V3& p) {
        f64(p.x);
        f64(p.y);
        f64(p.z);
    }
    void room(const Room& r) {
        text(r.id);
        text(r.name);
        // Six ints in the order x, y, z, w, h, d, the order Reader::room assigns them.
        for (int v : {r.x, r.y, r.z, r.w, r.h, r.d}) i32(v);
        u8(static_cast<std::uint8_t>(r.theme));
        u8(r.solid);
        u8(static_cast<std::uint8_t>(r.sides));
        i32(r.grate);
        // One byte of count; Reader refuses more than six and checks each face against 0..5.
        u8(static_cast<std::uint8_t>(r.open.size()));
        for (FaceId f : r.open) u8(static_cast<std::uint8_t>(f));
        // A presence byte, then the three angles only when present; Reader::flag accepts only 0 or
        // 1 here.
        u8(r.rot.has_value());
        if (r.rot)
            for (double a : *r.rot) f64(a);
        u8(static_cast<std::uint8_t>(r.shape));
        u8(r.sideCount.has_value());
        if (r.sideCount) f64(*r.sideCount);
        i32(r.axis);
        u8(static_cast<std::uint8_t>(r.key));
        u8(r.energy);
    }
    void door(const DoorLook& d) {
        u8(d.clip);
        u32(d.texture);
    }
    void values(const GameValues& v) {
        u8(v.fromGameData);
        // No count is written: both sides list the same five looks in the same order.
        for (const DoorLook* d : {&v.door, &v.blueDoor, &v.redDoor, &v.goldDoor, &v.exit}) door(*d);
        i32(v.reactorModel);
        i32(v.reactorSize);
        // No count here either; Reader fills the container's existing elements in place, so its
        // size must be the same on both sides.
        for (std::int32_t c : v.powerupVclip) i32(c);
        i32(v.hostageVclip);
    }
    void thing(const Thing& t) {
        text(t.id);
        u8(static_cast<std::uint8_t>(t.kind));
        i32(t.type);
        point(t.at);
        f64(t.facing);
        text(t.raw);
    }

    // A room table (each room a segment refers to, once) and the segments by table index.
    void segments(const Segments& segs) {
        // Rooms are keyed by pointer, so two equal rooms behind different pointers get two table
        // entries.
        std::unordered_map<const Room*, std::uint32_t> at;
        std::vector<const Room*> table;
        auto index = [&](const RoomRef& r) {
            // try_emplace only inserts a pointer seen for the first time, giving it the next
            // index: rooms A, B, A get 0, 1, and then 0 again.
            auto [it, added] = at.try_emplace(r.get(), static_cast<std::uint32_t>(table.size()));
            if (added) table.push_back(r.get());
            return it->second;
        };
        for (const SegmentBox& s : segs) {
            // The first pass indexes every room before anything is written, because the table has
            // to come before the segments that refer to it.
            index(s.room);
            if (s.around) index(s.around);
            if (s.bent) index(s.bent);
            if (s.inner && s.inner->solid) index(s.inner->solid);
        }
        u32(static_cast<std::uint32_t>(table.size()));
        for (const Room* r : table) room(*r);
        u32(static_cast<std::uint32_t>(segs.size()));
        for (const SegmentBox& s : segs) {
            point(s.lo);
            point(s.hi);
            // at.at cannot miss here, since the first pass indexed every pointer this loop looks
            // up.
            u32(at.at(s.room.get()));
            const bool solid = s.inner && s.inner->solid;
            // Presence bits are 1 corners, 2 around, 4 bent, 8 inner side and 16 inner solid room.
            // For example, corners plus an inner side with no solid room gives 1|8 = 9, and Reader
            // refuses anything above 31.
            u8((s.pts ? 1 : 0) | (s.around ? 2 : 0) | (s.bent ? 4 : 0) | (s.inner ? 8 : 0) |
               (solid ? 16 : 0));
            if (s.pts)
                for (const V3& p : *s.pts) point(p);
            if (s.around) u32(at.at(s.around.get()));
            if (s.bent) u32(at.at(s.bent.get()));
            if (s.inner) {
                u8(static_cast<std::uint8_t>(s.inner->side));
                if (solid) u32(at.at(s.inner->solid.get()));
                for (const auto& uv : s.inner->uv) {
                    f64(uv[0]);
                    f64(uv[1]);
                }
                // 0xff stands for no look; Reader accepts it or 0..5.
                u8(s.inner->look ? static_cast<std::uint8_t>(*s.inner->look) : 0xff);
                u8(s.inner->plain);
            }
        }
    }

    // A count, then for each problem its text, its note flag and an optional room id.
    void problems(const BuildProblems& issues) {
        u32(static_cast<std::uint32_t>(issues.size()));
        for (const BuildProblem& p : issues) {
            text(p.text);
            u8(p.note);
            u8(p.room.has_value());
            if (p.room) text(*p.room);
        }
    }

private:
    Bytes& out_;
};

// Writes a frame whose payload write() appends, then fills in its length.
template <class Write>
void frame(Bytes& out, FrameKind kind, Write&& write) {
    // The frame may follow others in `out`, so its offset is kept for the length patch.
    const std::size_t start = out.size();
    // The length bytes start as zeros, because the payload's size is known only after write runs.
    out.insert(out.end(), {WIRE_VERSION, static_cast<std::uint8_t>(kind), 0, 0, 0, 0});
    Writer w(out);
    write(w);
    // Only the payload is counted: a Hello frame, whose writer appends nothing, gets length 0.
    const auto length = static_cast<std::uint32_t>(out.size() - start - FRAME_HEADER_BYTES);
    // Patches bytes start+2..start+5 lowest first, the order FrameReader::next decodes.
    for (int i = 0; i < 4; ++i) out[start + 2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

// ---- Reading ----

struct Broken {
    // A static message thrown from inside Reader and caught by readRequest or readReply.
    const char* what;
};

class Reader {
public:
    // Reader only views `in`; the spans from take and raw point into it, so the payload must
    // outlive them.
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

    std::uint8_t u8() { return take(1)[0]; }
    std::uint32_t u32() {
        auto b = take(4);
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64() {
        auto b = take(8);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= std::uint64_t{b[i]} << (8 * i);
        return std::bit_cast<double>(bits);
    }
    bool flag() {
        std::uint8_t v = u8();
        // Any byte but 0 or 1 is refused, so the bits of a mangled byte never pass as a boolean.
        if (v > 1) throw Broken{"a flag that is neither 0 nor 1"};
        return v == 1;
    }
    std::string text() {
        std::uint32_t n = u32();
        auto b = take(n);
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }
    // A count of items each at least `least` bytes long, checked against what is left, so that
    // a wrong count can't make the reader reserve more than the payload could hold.
    std::uint32_t count(std::size_t least) {
        std::uint32_t n = u32();
        // Dividing what is left avoids overflowing n*least: with 100 bytes left and least 53, at
        // most 1 item is allowed.
        if (n > (in_.size() - at_) / least) throw Broken{"a count past the payload"};
        return n;
    }
    template <class E>
    E choice(int last) {
        std::uint8_t v = u8();
        // `last` is the highest value allowed: choice<ThemeId>(2) accepts 0, 1 and 2.
        if (v > last) throw Broken{"a value out of range"};
        return static_cast<E>(v);
    }
    V3 point() {
        V3 p;
        p.x = f64();
        p.y = f64();
        p.z = f64();
        return p;
    }

    RoomRef room() {
        Room r;
        r.id = text();
        r.name = text();
        r.x = i32(), r.y = i32(), r.z = i32(), r.w = i32(), r.h = i32(), r.d = i32();
        r.theme = choice<ThemeId>(2);
        r.solid = flag();
        r.sides = choice<SideKind>(4);
        r.grate = i32();
        std::uint8_t open = u8();
        // At most six faces, each then range-checked by choice.
        if (open > 6) throw Broken{"too many open faces"};
        for (int i = 0; i < open; ++i) r.open.push_back(choice<FaceId>(5));
        if (flag()) r.rot = std::array<double, 3>{f64(), f64(), f64()};
        r.shape = choice<Shape>(4);
        if (flag()) r.sideCount = f64();
        r.axis = i32();
        r.key = choice<DoorKey>(3);
        r.energy = flag();
        // The room becomes shared and const; segments() hands out these same pointers through its
        // table.
        return std::make_shared<const Room>(std::move(r));
    }

    DoorLook door() {
        DoorLook d;
        d.clip = u8();
        const std::uint32_t texture = u32();
        // Sent as 32 bits but kept in 16, so larger values are refused rather than cut down.
        if (texture > 0xFFFF) throw Broken{"a door texture out of range"};
        d.texture = static_cast<std::uint16_t>(texture);
        return d;
    }
    GameValues values() {
        GameValues v;
        v.fromGameData = flag();
        for (DoorLook* d : {&v.door, &v.blueDoor, &v.redDoor, &v.goldDoor, &v.exit}) *d = door();
        v.reactorModel = i32();
        v.reactorSize = i32();
        for (std::int32_t& c : v.powerupVclip) c = i32();
        v.hostageVclip = i32();
        return v;
    }
    Thing thing() {
        Thing t;
        t.id = text();
        t.kind = choice<ThingKind>(5);
        t.type = i32();
        t.at = point();
        t.facing = f64();
        t.raw = text();
        return t;
    }

    std::shared_ptr<Segments> segments() {
        // The count is checked against the bytes left before the vector allocates.
        std::vector<RoomRef> table(count(ROOM_BYTES));
        for (RoomRef& r : table) r = room();
        auto ref = [&] {
            std::uint32_t i = u32();
            // Indexes are checked, so a segment can only name a room already in the table.
            if (i >= table.size()) throw Broken{"a room reference past the table"};
            return table[i];
        };
        auto segs = std::make_shared<Segments>(count(SEGMENT_BYTES));
        for (SegmentBox& s : *segs) {
            s.lo = point();
            s.hi = point();
            s.room = ref();
            std::uint8_t has = u8();
            // Above 31 means a bit past the five known ones.
            if (has > 31) throw Broken{"unknown segment fields"};
            if (has & 1) {
                std::array<V3, 8> pts;
                for (V3& p : pts) p = point();
                s.pts = pts;
            }
            if (has & 2) s.around = ref();
            if (has & 4) s.bent = ref();
            if (has & 8) {
                InnerSide in;
                in.side = u8();
                if (in.side > 5) throw Broken{"a side past 5"};
                if (has & 16) in.solid = ref();
                for (auto& uv : in.uv) uv = {f64(), f64()};
                std::uint8_t look = u8();
                if (look != 0xff) {
                    if (look > 5) throw Broken{"a side past 5"};
                    in.look = look;
                }
                in.plain = flag();
                s.inner = in;
            }
        }
        return segs;
    }

    BuildProblems problems() {
        BuildProblems out(count(PROBLEM_BYTES));
        for (BuildProblem& p : out) {
            p.text = text();
            p.note = flag();
            if (flag()) p.room = text();
        }
        return out;
    }

    void end() const {
        // Every payload must be read to its last byte; anything left over is an error.
        if (at_ != in_.size()) throw Broken{"bytes past the message"};
    }

    std::span<const std::uint8_t> raw(std::size_t n) { return take(n); }

    // The smallest encoded room: two empty texts (4+4), six ints (24), three single bytes, grate
    // (4), four more single bytes, axis (4), key and energy (2).
    static constexpr std::size_t ROOM_BYTES = 4 + 4 + 24 + 3 + 4 + 1 + 1 + 1 + 1 + 4 + 2;
    // An id text (4), kind (1), type (4), point (24), facing (8) and raw text (4), both texts
    // empty.
    static constexpr std::size_t THING_BYTES = 4 + 1 + 4 + 24 + 8 + 4;

private:
    // Two points (48), a room index (4) and the presence byte (1).
    static constexpr std::size_t SEGMENT_BYTES = 48 + 4 + 1;
    // An empty text (4), the note flag (1) and the room flag (1).
    static constexpr std::size_t PROBLEM_BYTES = 4 + 1 + 1;

    std::span<const std::uint8_t> take(std::size_t n) {
        // Compared with what is left rather than as at_+n, so a huge n cannot wrap around.
        if (n > in_.size() - at_) throw Broken{"a message cut short"};
        auto b = in_.subspan(at_, n);
        at_ += n;
        return b;
    }

    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

Error brokenMessage(const char* what) { return Error{std::string("The builder's message is broken: ") + what + "."}; }

}  // namespace

void appendHello(Bytes& out) {
    // Hello carries an empty payload.
    frame(out, FrameKind::Hello, [](Writer&) {});
}

void appendRequest(Bytes& out, const BuildRequest& request) {
    frame(out, FrameKind::Request, [&](Writer& w) {
        w.u32(request.id);
        const Blockout& b = *request.b;
        w.u8(b.id.has_value());
        if (b.id) w.text(*b.id);
        w.text(b.name);
        w.f64(b.light);
        w.i32(b.maxSegment);
        w.u32(static_cast<std::uint32_t>(b.rooms.size()));
        for (const RoomRef& r : b.rooms) w.room(*r);
        w.u32(static_cast<std::uint32_t>(b.things.size()));
        for (const Thing& t : b.things) w.thing(t);
        // A presence byte, then the kept segments when there are any.
        w.u8(request.kept != nullptr);
        if (request.kept) w.segments(*request.kept);
        w.values(request.values);
    });
}

void appendSegmentsReply(Bytes& out, std::uint32_t id, const Segments& segs,
                         const BuildProblems& issues) {
    frame(out, FrameKind::Segments, [&](Writer& w) {
        w.u32(id);
        w.segments(segs);
        w.problems(issues);
    });
}

void appendFileReply(Bytes& out, std::uint32_t id, const Bytes* bytes,
                     const std::optional<std::string>& error) {
    frame(out, FrameKind::File, [&](Writer& w) {
        w.u32(id);
        w.u8(bytes != nullptr);
        if (bytes) {
            w.u32(static_cast<std::uint32_t>(bytes->size()));
            // Appended straight to `out`, the same vector the Writer fills, so the bytes land
            // right after their length.
            out.insert(out.end(), bytes->begin(), bytes->end());
        }
        w.u8(error.has_value());
        if (error) w.text(*error);
    });
}

void appendReply(Bytes& out, const BuildReply& reply) {
    // Any part other than File is sent as a Segments frame; missing segments go out as an empty
    // list.
    if (reply.part == ReplyPart::File)
        appendFileReply(out, reply.id, reply.bytes.get(), reply.error);
    else
        appendSegmentsReply(out, reply.id, reply.segs ? *reply.segs : Segments{}, reply.issues);
}

void FrameReader::feed(const std::uint8_t* data, std::size_t size) {
    // Bytes already taken are dropped here only when every byte has been taken; otherwise next()
    // handles that.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

Result<std::optional<Frame>> FrameReader::next() {
    const std::size_t have = buffer_.size() - start_;
    // Too few bytes for a header is not an error: no frame yet.
    if (have < FRAME_HEADER_BYTES) return std::optional<Frame>{};
    const std::uint8_t* h = buffer_.data() + start_;
    if (h[0] != WIRE_VERSION) return brokenMessage("another version");
    if (h[1] < 1 || h[1] > 4) return brokenMessage("an unknown kind");
    const std::uint32_t length = std::uint32_t{h[2]} | std::uint32_t{h[3]} << 8 |
                                 std::uint32_t{h[4]} << 16 | std::uint32_t{h[5]} << 24;
    // An oversized length is refused at once rather than waited on.
    if (length > MAX_FRAME_BYTES) return brokenMessage("a length past the limit");
    // Part of the payload is still to come, so the frame stays buffered for a later call.
    if (have - FRAME_HEADER_BYTES < length) return std::optional<Frame>{};
    Frame f{static_cast<FrameKind>(h[1]), Bytes(h + FRAME_HEADER_BYTES, h + FRAME_HEADER_BYTES + length)};
    start_ += FRAME_HEADER_BYTES + length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > (1u << 20) && start_ * 2 > buffer_.size()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    return std::optional<Frame>{std::move(f)};
}

Result<BuildRequest> readRequest(std::span<const std::uint8_t> payload) {
    try {
        Reader r(payload);
        BuildRequest request;
        request.id = r.u32();
        auto b = std::make_shared<Blockout>();
        if (r.flag()) b->id = r.text();
        b->name = r.text();
        b->light = r.f64();
        b->maxSegment = r.i32();
        b->rooms.resize(r.count(Reader::ROOM_BYTES));
        for (RoomRef& room : b->rooms) room = r.room();
        b->things.resize(r.count(Reader::THING_BYTES));
        for (Thing& t : b->things) t = r.thing();
        request.b = std::move(b);
        if (r.flag()) request.kept = r.segments();
        request.values = r.values();
        r.end();
        return request;
    } catch (const Broken& e) {
        return brokenMessage(e.what);
    } catch (const std::bad_alloc&) {
        return brokenMessage("more than memory holds");
    }
}

Result<BuildReply> readReply(FrameKind kind, std::span<const std::uint8_t> payload) {
    try {
        Reader r(payload);
        BuildReply reply;
        reply.id = r.u32();
        if (kind == FrameKind::Segments) {
            reply.part = ReplyPart::Segments;
            reply.segs = r.segments();
            reply.issues = r.problems();
        } else if (kind == FrameKind::File) {
            reply.part = ReplyPart::File;
            // A File reply carries an empty segment list rather than a null one.
            reply.segs = std::make_shared<Segments>();
            if (r.flag()) {
                // The length is read first; raw then refuses it if it runs past what is left.
                auto raw = r.raw(r.u32());
                reply.bytes = std::make_shared<const Bytes>(raw.begin(), raw.end());
            }
            if (r.flag()) reply.error = r.text();
        } else {
            // Any other frame kind is refused as a reply.
            return brokenMessage("a reply of an unknown kind");
        }
        r.end();
        return reply;
    } catch (const Broken& e) {
        return brokenMessage(e.what);
    } catch (const std::bad_alloc&) {
        return brokenMessage("more than memory holds");
    }
}

}  // namespace cubrik
