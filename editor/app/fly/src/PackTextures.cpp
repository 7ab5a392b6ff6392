/*
 * Uploads a pack's pictures as a layered R8 texture of palette indices and its colour table as an
 * RGBA8 texture, binds both to given units, and frees them. The GLSL helpers read an index back
 * from a layer and look it up in the table by light. Every call except release() with nothing to
 * free needs a current context.
 */
#include "cubrik/app/fly/PackTextures.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <vector>

namespace cubrik::scene {
namespace {

QOpenGLExtraFunctions* gl() { return QOpenGLContext::currentContext()->extraFunctions(); }

}  // namespace

// R8 texels come back normalised, so × 255 + 0.5 rounds them back to an index: 0.5 gives 128.
// Light 0.5 picks row 16, and light 1.0 gives row 32, which is clamped to 31.
const char* const PackTextures::GLSL = R"(
uniform sampler2DArray uIndex;
uniform sampler2D uLut;
int paletteIndex(ivec2 texel, int layer) {
    return int(texelFetch(uIndex, ivec3(texel, layer), 0).r * 255.0 + 0.5);
}
vec4 paletteColour(int index, float light) {
    int row = clamp(int(floor(light * 32.0)), 0, 31);
    return texelFetch(uLut, ivec2(index, row), 0);
}
)";

PackTextures::~PackTextures() {
    if (QOpenGLContext::currentContext()) release();
}

// release() runs first, so a failure leaves nothing uploaded. layerLimit can only lower the
// renderer's own limit.
Status PackTextures::upload(const Pack& pack, std::optional<int> layerLimit) {
    release();
    QOpenGLExtraFunctions* f = gl();
    GLint most = 0;
    f->glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &most);
    if (layerLimit) most = std::min(most, *layerLimit);
    const int layers = std::max(1, pack.pictures());
    if (layers > most) return Error{TOO_MANY_LAYERS};

    // Single-byte texels are read tightly packed whatever the row length; this setting stays in
    // effect afterwards.
    f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    f->glGenTextures(1, &index_);
    f->glBindTexture(GL_TEXTURE_2D_ARRAY, index_);
    // A pack without pictures still gets one blank layer, so that shaders have something to read.
    std::vector<std::uint8_t> blank;
    const std::uint8_t* pixels = pack.layers.data();
    if (pack.pictures() == 0) {
        blank.assign(PICTURE_BYTES, SEE_THROUGH);
        pixels = blank.data();
    }
    f->glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, PICTURE_SIDE, PICTURE_SIDE, layers, 0, GL_RED,
                    GL_UNSIGNED_BYTE, pixels);
    // Palette indices can't be blended: nearest texel, no mipmaps.
    f->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);

    f->glGenTextures(1, &lut_);
    f->glBindTexture(GL_TEXTURE_2D, lut_);
    // The table is 256 indices wide, with one row for each light level.
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, LIGHT_ROWS, 0, GL_RGBA, GL_UNSIGNED_BYTE, pack.lut.data());
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    f->glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    layers_ = layers;
    return success();
}

// Unit 0 is left active, as GL starts.
void PackTextures::bind(int indexUnit, int lutUnit) const {
    QOpenGLExtraFunctions* f = gl();
    f->glActiveTexture(GL_TEXTURE0 + indexUnit);
    f->glBindTexture(GL_TEXTURE_2D_ARRAY, index_);
    f->glActiveTexture(GL_TEXTURE0 + lutUnit);
    f->glBindTexture(GL_TEXTURE_2D, lut_);
    f->glActiveTexture(GL_TEXTURE0);
}

void PackTextures::release() {
    // With nothing to free, it returns before touching GL, so no context is needed then. Zeroing
    // the names makes ready() false.
    if (!index_ && !lut_) return;
    QOpenGLExtraFunctions* f = gl();
    if (index_) f->glDeleteTextures(1, &index_);
    if (lut_) f->glDeleteTextures(1, &lut_);
    index_ = lut_ = 0;
    layers_ = 0;
}

}  // namespace cubrik::scene
