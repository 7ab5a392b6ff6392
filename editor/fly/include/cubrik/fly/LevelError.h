#pragma once
// The failure of reading a level file for the fly-through.
#include <string>
#include <string_view>
#include <utility>

#include "cubrik/Result.h"

namespace cubrik {

// Its message is a finished sentence for the user; a Result carries it as its Error.
struct LevelError : Error {
    static constexpr std::string_view NAME = "LevelError";
};

inline LevelError levelError(std::string message) { return {{std::move(message)}}; }

}  // namespace cubrik
