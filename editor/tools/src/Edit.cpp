#include "cubrik/tools/Edit.h"

#include <algorithm>
#include <memory>

#include "cubrik/doc/Limits.h"
#include "cubrik/doc/Text.h"

namespace cubrik::tools {

std::optional<std::size_t> indexOf(const Blockout& b, std::string_view id) {
    for (std::size_t i = 0; i < b.rooms.size(); ++i)
        if (b.rooms[i]->id == id) return i;
    return std::nullopt;
}

BlockoutRef withRooms(const Blockout& b, std::vector<RoomRef> rooms) {
    auto next = std::make_shared<Blockout>();
    next->id = b.id;
    next->name = b.name;
    next->light = b.light;
    next->maxSegment = b.maxSegment;
    next->rooms = std::move(rooms);
    next->things = b.things;
    return next;
}

BlockoutRef withRoom(const Blockout& b, std::size_t i, Room r) {
    std::vector<RoomRef> rooms = b.rooms;
    rooms.at(i) = std::make_shared<const Room>(std::move(r));
    return withRooms(b, std::move(rooms));
}

namespace {

// Rooms and things are picked by id alike: an id is taken when either has it.
bool idTaken(const Blockout& b, std::string_view id) {
    return indexOf(b, id) ||
           std::any_of(b.things.begin(), b.things.end(), [id](const Thing& t) { return t.id == id; });
}

}  // namespace

std::string newRoomId(const Blockout& b, const IdSource& ids) {
    // Random ids of 7 characters almost never meet; drawing again settles it when they do.
    for (int tries = 0; tries < 64; ++tries) {
        std::string id = ids();
        if (!id.empty() && !idTaken(b, id)) return id;
    }
    // A source that keeps repeating itself: count up instead (a level has at most 2000 rooms).
    for (std::size_t n = 0;; ++n) {
        std::string id(NEW_ID_CHARS, '0');
        for (std::size_t i = NEW_ID_CHARS, v = n; i-- > 0 && v > 0; v /= 36)
            id[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
        if (!idTaken(b, id)) return id;
    }
}

std::string roomName(std::string_view name) { return firstChars(name, ROOM_TEXT_CHARS); }

}  // namespace cubrik::tools
