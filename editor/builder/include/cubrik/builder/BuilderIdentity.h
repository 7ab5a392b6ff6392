#pragma once
// The builder's identity: stored segments made by another builder are never used.
#include <string_view>

namespace cubrik {

// Names the builder's output. Change it with every change to the code that decides segments
// (box cuts, shapes, turned solids and their fills, corners, relaxation): a level saved before
// then holds segments this builder might not make. The golden test of the segments holds the
// digest each identity stands for and fails when segments change under an old identity.
inline constexpr std::string_view BUILDER_IDENTITY = "cubrik-builder 10";

}  // namespace cubrik
