/*
 * Moves the grid to the next finer or coarser entry of GRID_STEPS, which is ordered largest first.
 * Past either end, the smallest or the largest step is kept.
 */
#include "cubrik/tools/Grid.h"

#include "cubrik/builder/Blockout.h"

namespace cubrik::tools {

int finerGrid(int g) {
    for (int step : GRID_STEPS)  // largest first
        if (step < g) return step;
    return GRID_STEPS.back();
}

int coarserGrid(int g) {
    for (auto it = GRID_STEPS.rbegin(); it != GRID_STEPS.rend(); ++it)
        if (*it > g) return *it;
    return GRID_STEPS.front();
}

}  // namespace cubrik::tools
