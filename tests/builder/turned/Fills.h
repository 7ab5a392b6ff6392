#pragma once
// Fills of segments with corners of their own, for the relaxation's tests: a grid of cells
// whose shared corners can be moved.
#include <array>
#include <functional>
#include <vector>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik::test {

struct Grid {
    int nx, ny, nz;
    double cell;
    std::vector<V3> at;  // the corners, x fastest

    Grid(int x, int y, int z, double size) : nx(x), ny(y), nz(z), cell(size) {
        for (int k = 0; k <= nz; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) at.push_back(V3{i * cell, j * cell, k * cell});
    }
    V3& corner(int i, int j, int k) { return at[(k * (ny + 1) + j) * (nx + 1) + i]; }
    bool inside(int i, int j, int k) const {
        return i > 0 && i < nx && j > 0 && j < ny && k > 0 && k < nz;
    }
    // Moves every corner inside the grid (none on its outside) by what `by` gives for it.
    void moveInside(const std::function<V3(int, int, int)>& by) {
        for (int k = 0; k <= nz; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i)
                    if (inside(i, j, k)) corner(i, j, k) = corner(i, j, k) + by(i, j, k);
    }
    // One segment a cell, its corners taken from the grid.
    Segments segments() {
        Segments out;
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    SegmentBox s;
                    std::array<V3, 8> p;
                    for (int c = 0; c < 8; ++c)
                        p[c] = corner(i + CORNER[c][0], j + CORNER[c][1], k + CORNER[c][2]);
                    s.pts = p;
                    s.lo = {i * cell, j * cell, k * cell};
                    s.hi = {(i + 1) * cell, (j + 1) * cell, (k + 1) * cell};
                    out.push_back(s);
                }
        return out;
    }
};

}  // namespace cubrik::test
