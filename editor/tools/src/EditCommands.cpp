/*
 * Turns editor commands into edits on the present level: paste, duplicate, insert, face stepping
 * and drawing order. Each reads the selection, clipboard and face from the editor and commits the
 * result. apply reports failed edits as a message; reordering drops them silently instead.
 */
#include "cubrik/tools/EditCommands.h"

#include "cubrik/tools/Insert.h"
#include "cubrik/tools/ListOps.h"
#include "cubrik/tools/ThingEdits.h"

namespace cubrik::tools {
namespace {

// A failed edit only reports its message and leaves the level as it is. A successful one commits
// state and selection, then sets the face only when the edit carries one, so otherwise the current
// face stays.
void apply(Editor& editor, Result<ToolEdit> edit) {
    if (!edit) {
        editor.say(edit.message(), true);
        return;
    }
    (void)editor.commit(edit->state, edit->selection);
    if (edit->face) editor.setFace(edit->face);
}

}  // namespace

void EditCommands::paste() {
    // A copied room wins over a copied thing when both are held.
    if (editor_.clipboard()) apply(editor_, pasteRoom(editor_.present(), *editor_.clipboard(), ids_));
    else if (editor_.copiedThing()) apply(editor_, pasteThing(editor_.present(), *editor_.copiedThing(), ids_));
}

void EditCommands::duplicate() {
    if (RoomRef r = editor_.selectedRoom()) apply(editor_, duplicateRoom(editor_.present(), r->id, ids_));
    else if (const Thing* t = editor_.selectedThing())
        apply(editor_, duplicateThing(editor_.present(), t->id, ids_));
}

void EditCommands::insert() {
    RoomRef r = editor_.selectedRoom();
    // canInsert also needs the selected room to exist and not be turned.
    if (r && editor_.face() && canInsert(*editor_.present(), editor_.selection(), editor_.face()))
        apply(editor_, insertNext(editor_.present(), r->id, *editor_.face(), ids_));
}

void EditCommands::stepFace(bool next) {
    if (canStepFace(*editor_.present(), editor_.selection()))
        editor_.setFace(tools::stepFace(editor_.face(), next));
}

void EditCommands::sendBackward(bool backward) {
    RoomRef r = editor_.selectedRoom();
    if (!r) return;
    auto edit = backward ? tools::sendBackward(editor_.present(), r->id) : bringForward(editor_.present(), r->id);
    // Already first or last: nothing to say.
    if (edit) (void)editor_.commit(edit->state, edit->selection);
}

}  // namespace cubrik::tools
