#pragma once
// The failure of building or writing a level file.
#include <string>
#include <string_view>
#include <utility>

#include "cubrik/Result.h"

namespace cubrik {

// Its message is a finished sentence for the user; a Result carries it as its Error.
struct LevelFileError : Error {
    static constexpr std::string_view NAME = "LevelFileError";
};

inline LevelFileError levelFileError(std::string message) { return {{std::move(message)}}; }

}  // namespace cubrik
