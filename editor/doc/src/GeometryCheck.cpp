// Checking a stored geometry cache against a state. The cache comes from a file: every value is
// checked before it is used, and any fault drops the whole cache (the state is then built).
#include <cmath>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "cubrik/doc/CanonicalJson.h"
#include "cubrik/doc/GeometryCache.h"

namespace cubrik {

namespace {

// Thrown by the checks below; caught once, where the cache is dropped.
struct Refused {};

void require(bool ok) {
    if (!ok) throw Refused{};
}

const Json* member(const Json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

double finite(const Json& v) {
    require(v.is_number());
    double x = v.get<double>();
    require(std::isfinite(x));
    return x;
}

int wholeIn(const Json& v, int least, int most) {
    double x = finite(v);
    require(x == std::floor(x) && x >= least && x <= most);
    return static_cast<int>(x);
}

V3 point(const Json& v) {
    require(v.is_array() && v.size() == 3);
    return {finite(v[0]), finite(v[1]), finite(v[2])};
}

// The state's rooms that the stored rooms stand for, by place in the stored list.
std::vector<RoomRef> matchRooms(const Blockout& b, const Json& stored) {
    std::unordered_map<std::string_view, const RoomRef*> byId;
    byId.reserve(b.rooms.size());
    for (const RoomRef& r : b.rooms) byId.emplace(r->id, &r);
    std::vector<RoomRef> rooms;
    rooms.reserve(stored.size());
    std::string ours, theirs;
    for (const Json& s : stored) {
        require(s.is_object());
        const Json* id = member(s, "id");
        require(id && id->is_string());
        auto it = byId.find(id->get_ref<const std::string&>());
        // A segment of a room the state doesn't hold as stored would stand apart from the level
        // (no player start, no walls against it): such a cache wasn't made for this state.
        require(it != byId.end());
        ours.clear();
        theirs.clear();
        appendCanonicalRoom(ours, **it->second);
        appendCanonical(theirs, s);
        require(ours == theirs);
        rooms.push_back(*it->second);
    }
    return rooms;
}

class SegmentReader {
public:
    explicit SegmentReader(const std::vector<RoomRef>& rooms) : rooms_(rooms) {}

    SegmentBox read(const Json& v) const {
        require(v.is_object());
        SegmentBox s;
        s.lo = point(required(v, "lo"));
        s.hi = point(required(v, "hi"));
        s.room = ref(required(v, "room"));
        if (const Json* pts = member(v, "pts")) {
            require(pts->is_array() && pts->size() == 8);
            std::array<V3, 8> p;
            for (std::size_t i = 0; i < 8; ++i) p[i] = point((*pts)[i]);
            s.pts = p;
        }
        if (const Json* around = member(v, "around")) s.around = ref(*around);
        if (const Json* bent = member(v, "bent")) s.bent = ref(*bent);
        if (const Json* inner = member(v, "inner")) s.inner = innerSide(*inner);
        return s;
    }

private:
    static const Json& required(const Json& obj, std::string_view key) {
        const Json* v = member(obj, key);
        require(v != nullptr);
        return *v;
    }

    RoomRef ref(const Json& v) const {
        require(v.is_object());
        const Json* r = member(v, "$r");
        require(r && !rooms_.empty());
        return rooms_[wholeIn(*r, 0, static_cast<int>(rooms_.size()) - 1)];
    }

    InnerSide innerSide(const Json& v) const {
        require(v.is_object());
        InnerSide in;
        in.side = wholeIn(required(v, "side"), 0, 5);
        in.solid = ref(required(v, "solid"));
        const Json& uv = required(v, "uv");
        require(uv.is_array() && uv.size() == 4);
        for (std::size_t i = 0; i < 4; ++i) {
            require(uv[i].is_array() && uv[i].size() == 2);
            in.uv[i] = {finite(uv[i][0]), finite(uv[i][1])};
        }
        if (const Json* look = member(v, "look")) in.look = wholeIn(*look, 0, 5);
        if (const Json* plain = member(v, "plain")) {
            require(plain->is_boolean());
            in.plain = plain->get<bool>();
        }
        return in;
    }

    const std::vector<RoomRef>& rooms_;
};

SegmentsRef check(const Blockout& b, const Json& stored) {
    require(stored.is_object());
    const Json* key = member(stored, "key");
    const Json* rooms = member(stored, "rooms");
    const Json* segs = member(stored, "segs");
    require(key && key->is_string() && rooms && rooms->is_array() && segs && segs->is_array());
    require(rooms->size() <= MAX_CACHE_ENTRIES && segs->size() <= MAX_CACHE_ENTRIES);
    require(key->get_ref<const std::string&>() == cacheKey(b));
    std::vector<RoomRef> resolved = matchRooms(b, *rooms);
    SegmentReader reader(resolved);
    auto out = std::make_shared<Segments>();
    out->reserve(segs->size());
    for (const Json& s : *segs) out->push_back(reader.read(s));
    return out;
}

}  // namespace

SegmentsRef checkGeometryCache(const Blockout& b, const Json& stored) {
    try {
        return check(b, stored);
    } catch (const Refused&) {
        return nullptr;
    } catch (const std::exception&) {  // a value of an unexpected kind deep inside
        return nullptr;
    }
}

}  // namespace cubrik
