#pragma once
// The Inspector's rules for turning typed text into values, and its remaps between the level's
// axes and the ones the user reads (x across, y deep, z up).
#include "cubrik/builder/Blockout.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cubrik {

struct FieldBounds {
    int least;
    int most;
};

inline constexpr FieldBounds POSITION_FIELD{-9999, 9999};
inline constexpr FieldBounds SIZE_FIELD{1, 9999};
inline constexpr FieldBounds TURN_FIELD{-180, 180};
inline constexpr FieldBounds SIDES_MOST{0, 64};

// The value a typed text sets: the number rounded to a whole one (halves upward) and kept
// within the bounds; nothing for empty text, text that isn't a number, or a number that isn't
// finite.
std::optional<int> fieldValue(std::string_view text, FieldBounds bounds);

// The turn fields as the user reads them, from a room's rot (a, b, c): x = a, y = -c, z = b.
std::array<double, 3> turnShown(const std::optional<std::array<double, 3>>& rot);
// The rot the turn fields write: (x, z, -y), with -0 written as 0.
std::array<double, 3> turnWritten(const std::array<double, 3>& shown);

// A face's state in the last build, as the face grid shows it.
enum class FaceState { Joined, Wall, Inside };

struct FaceCell {
    std::string shown;     // "Joined", "Wall", "Open", "Grate" or "Illusion"
    bool toggle = false;   // the user can switch it
    bool on = false;       // for a toggle: the box's sides are used on this face
    std::string hint;      // empty for toggles
    std::string accessibleName;
};

// The cell of the face grid for one face of `room`; a face with no state counts as a wall.
FaceCell faceCell(const Room& room, FaceId face, std::optional<FaceState> state);

// The order of the face grid: Top, Back, Front, Bottom, Left, Right.
inline constexpr std::array<FaceId, 6> FACE_GRID = {FaceId::YPlus,  FaceId::ZPlus,
                                                    FaceId::ZMinus, FaceId::YMinus,
                                                    FaceId::XMinus, FaceId::XPlus};

// The room after its face cell was switched: on takes the face out of `open`, off adds it.
Room withFaceSwitched(const Room& room, FaceId face, bool on);

}  // namespace cubrik
