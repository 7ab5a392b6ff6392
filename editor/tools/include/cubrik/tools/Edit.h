#pragma once
// What a tool gives back: a new block-out state with the selection and face that go with it.
// Tools never touch the history; the editor commits the state as one undo step.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Bounds.h"
#include "cubrik/doc/Ids.h"

namespace cubrik::tools {

struct ToolEdit {
    BlockoutRef state;
    std::optional<std::string> selection;  // the room to select, or none
    std::optional<FaceId> face;            // the face to pick on it, or none
};

// The messages of edits refused for the document's bounds (TOO_MANY_BOXES beside these).
inline constexpr std::string_view OUT_OF_BOUNDS =
    "That would take the box past 30000 units from the middle of the level.";
inline constexpr std::string_view NO_SUCH_BOX = "Select a box first.";

// The place of the room with that id in the state, or nothing.
std::optional<std::size_t> indexOf(const Blockout& b, std::string_view id);

// A new state: b's fields with these rooms.
BlockoutRef withRooms(const Blockout& b, std::vector<RoomRef> rooms);

// A new state with the room at i replaced (the others shared).
BlockoutRef withRoom(const Blockout& b, std::size_t i, Room r);

// A new id that no room or thing of b has (they are picked by id alike).
std::string newRoomId(const Blockout& b, const IdSource& ids);

// A name as a document keeps it: at most 60 characters.
std::string roomName(std::string_view name);

}  // namespace cubrik::tools
