#pragma once
// A texture pack on the GPU: its pictures as one layered texture of 8-bit palette indices (layer
// k is entry k, T + k sprite k) and its colour table as a 256 x 32 RGBA texture. Shared by every
// view that draws with the pack's textures. All members need the context they were made in to be
// current; release() before that context goes.
#include "cubrik/Result.h"
#include "cubrik/fly/Pack.h"

#include <optional>

namespace cubrik::scene {

inline constexpr const char* TOO_MANY_LAYERS = "This system's OpenGL can't hold all the game's textures.";

class PackTextures {
public:
    PackTextures() = default;
    PackTextures(const PackTextures&) = delete;
    PackTextures& operator=(const PackTextures&) = delete;
    ~PackTextures();

    // Uploads the pack, replacing what was there. Fails with TOO_MANY_LAYERS, leaving nothing
    // uploaded, when the renderer can't hold T + S layers (or `layerLimit` of them, when given).
    Status upload(const Pack& pack, std::optional<int> layerLimit = std::nullopt);
    // Binds the pictures to texture unit `indexUnit` and the colour table to `lutUnit`.
    void bind(int indexUnit, int lutUnit) const;
    // Frees both textures.
    void release();

    bool ready() const { return index_ != 0; }
    unsigned indexTexture() const { return index_; }
    unsigned lutTexture() const { return lut_; }
    int layers() const { return layers_; }

    // GLSL (3.30) for fragment shaders: `uniform sampler2DArray uIndex; uniform sampler2D uLut;`
    // and `int paletteIndex(ivec2 texel, int layer)` and `vec4 paletteColour(int index, float
    // light)` (light 0 to 1, row floor(light x 32) kept within 0 to 31).
    static const char* const GLSL;

private:
    unsigned index_ = 0;
    unsigned lut_ = 0;
    int layers_ = 0;
};

}  // namespace cubrik::scene
