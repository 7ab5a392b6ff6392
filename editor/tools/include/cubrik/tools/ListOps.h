#pragma once
// The list operations on the selected room: duplicate, copy, cut, paste, delete and reorder.
#include <optional>
#include <string_view>

#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/tools/Edit.h"

namespace cubrik::tools {

// A copy of the room with a new id and " copy" after its name, moved along x by its width,
// right after it; selected. Refused past 2000 boxes or the level's bounds.
Result<ToolEdit> duplicateRoom(const BlockoutRef& b, std::string_view id, const IdSource& ids);

// The room as the clipboard keeps it, or nothing when there is no such room.
RoomRef copyRoom(const Blockout& b, std::string_view id);

// The state without the room; nothing selected.
Result<ToolEdit> deleteRoom(const BlockoutRef& b, std::string_view id);

// What Cut gives: the clipboard's new room and the state without it.
struct CutResult {
    RoomRef clipboard;
    ToolEdit edit;
};
Result<CutResult> cutRoom(const BlockoutRef& b, std::string_view id);

// A copy of the clipboard's room with a new id and " copy" after its name, right after the room
// with the clipboard's id or at the end; selected. It goes where the room was when no box is
// there in the same place and size (after Cut), else along x by its width, as Duplicate puts
// it, until it is on its own. Refused past 2000 boxes or the level's bounds.
Result<ToolEdit> pasteRoom(const BlockoutRef& b, const Room& clipboard, const IdSource& ids);

// The room that the selected one would go before (backward) or after (forward): the first one
// in that direction whose box shares volume with it (touching does not count). Nothing
// disables the button.
std::optional<std::size_t> backwardTarget(const Blockout& b, std::string_view id);
std::optional<std::size_t> forwardTarget(const Blockout& b, std::string_view id);

// The room taken out and put right before (backward) or after (forward) that room.
Result<ToolEdit> sendBackward(const BlockoutRef& b, std::string_view id);
Result<ToolEdit> bringForward(const BlockoutRef& b, std::string_view id);

}  // namespace cubrik::tools
