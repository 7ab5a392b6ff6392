#pragma once
// Where pieces meet face to face: the openings between them.
#include <optional>
#include <vector>

#include "cubrik/builder/Pieces.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

// Two boxes meeting on a face: the axis across which they touch and the rectangle they share
// (on that axis both ends are left 0).
struct Touch {
    int k = 0;
    V3 lo, hi;
};

// Where a and b touch on a face with a shared rectangle of positive area; nothing when they
// are apart, overlap, or meet only at an edge or a corner.
std::optional<Touch> faceTouch(const Span& a, const Span& b);

// Two pieces i < j that touch on a face.
struct Contact {
    int i = 0, j = 0;
    Touch face;
};
using Contacts = std::vector<Contact>;

// Every contact between pieces, ordered by i, then j.
Contacts contactsOf(const Pieces& pieces);

}  // namespace cubrik
