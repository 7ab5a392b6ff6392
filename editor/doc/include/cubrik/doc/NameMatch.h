#pragma once
// Whether a level's file is already named for the level.
#include <string>
#include <string_view>

namespace cubrik {

// The level name as a file name can hold it: characters that file names can't hold become
// spaces, runs of dots are halved, the ends are trimmed, leading dots removed, and the result cut
// to 60 characters; "Untitled" when nothing is left. Case is kept.
std::string cleanName(std::string_view levelName);

// True when the file (with or without its .cubrik) is named for the level: its name is the
// clean level name, or that name, a space and a number ("hall 2.cubrik" for "Hall"), in any case.
bool namedFor(std::string_view fileName, std::string_view levelName);

}  // namespace cubrik
