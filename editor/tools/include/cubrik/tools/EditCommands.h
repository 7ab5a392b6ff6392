#pragma once
// The commands that edit the level with the tools rather than the editor's state alone: paste,
// duplicate, insert, stepping the face, and the drawing order, of boxes and things alike. Each
// edit is one undo step; a refused one is said in the status line.
#include <utility>

#include "cubrik/doc/Ids.h"
#include "cubrik/state/Commands.h"

namespace cubrik::tools {

class EditCommands final : public EditTarget {
public:
    EditCommands(Editor& editor, IdSource ids) : editor_(editor), ids_(std::move(ids)) {}

    void paste() override;
    void duplicate() override;
    void insert() override;
    void stepFace(bool next) override;
    void sendBackward(bool backward) override;

private:
    Editor& editor_;
    IdSource ids_;
};

}  // namespace cubrik::tools
