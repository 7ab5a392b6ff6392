#include "cubrik/app/fly/FlyRenderer.h"

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

#include "cubrik/app/gl/Programs.h"

namespace cubrik::scene {
namespace {

// The same units serve both for binding the textures in draw() and for the sampler uniforms set
// once in init().
constexpr int INDEX_UNIT = 0;
constexpr int LUT_UNIT = 1;

// Eleven floats per vertex, in the order of the widths {3, 2, 1, 3, 2} given to upload():
// position, tile coordinates, light, texture triple (base layer, overlay layer, quarter turns) and
// slide. The coordinates scroll by aSlide × uTime, and the triple is rounded because vertex
// attributes arrive as floats.
const char* const LEVEL_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aLight;
layout(location = 3) in vec3 aTex;
layout(location = 4) in vec2 aSlide;
uniform mat4 uViewProjection;
uniform float uTime;
out vec2 vUv;
out float vLight;
flat out ivec3 vTex;
out vec3 vWorld;
void main() {
    vWorld = aPos;
    vUv = aUv + aSlide * uTime;
    vLight = aLight;
    vTex = ivec3(round(aTex));
    gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

// Without #version, because withPalette() puts the version, the defines and the palette helpers
// ahead of it. Coordinates wrap to a 64 × 64 tile by masking. An overlay layer of -1 or below
// means no overlay, and vTex.z turns the overlay by quarter turns; with z = 2, texel (10, 5) reads
// overlay texel (53, 58). An overlay index of 254 discards the point, one below 254 replaces the
// base, and 255 keeps the base. SOLID removes both discards, and PLAIN also removes the overlay
// lookup.
const char* const LEVEL_FRAGMENT = R"(
in vec2 vUv;
in float vLight;
flat in ivec3 vTex;
out vec4 fragColour;
void main() {
    ivec2 t = ivec2(floor(vUv * 64.0)) & 63;
    int c = paletteIndex(t, vTex.x);
#ifndef PLAIN
    if (vTex.y >= 0) {
        ivec2 o = t;
        if (vTex.z == 1) o = ivec2(t.y, 63 - t.x);
        else if (vTex.z == 2) o = ivec2(63 - t.x, 63 - t.y);
        else if (vTex.z == 3) o = ivec2(63 - t.y, t.x);
        int over = paletteIndex(o, vTex.y);
#ifndef SOLID
        if (over == 254) discard;
#endif
        if (over < 254) c = over;
    }
#endif
#ifndef SOLID
    // Only where a point can be left out: a shader that may discard loses the early depth test.
    if (c >= 254) discard;
#endif
    fragColour = paletteColour(c, vLight);
}
)";

// Textures are ignored: a single grey, scaled by the vertex light.
const char* const FLAT_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in float vLight;
flat in ivec3 vTex;
out vec4 fragColour;
void main() {
    fragColour = vec4(vec3(0.62, 0.66, 0.70) * clamp(vLight, 0.0, 1.0), 1.0);
}
)";

// Without a pack: each side shaded by the way it faces, its tiles outlined, so that the shape
// of the level still reads.
const char* const UNTEXTURED_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in float vLight;
in vec3 vWorld;
out vec4 fragColour;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    float facing = 0.55 + 0.3 * abs(n.y) + 0.15 * abs(n.x);
    vec2 f = fract(vUv);
    float edge = any(lessThan(min(f, 1.0 - f), vec2(0.015))) ? 0.7 : 1.0;
    fragColour = vec4(vec3(0.62, 0.66, 0.70) * clamp(vLight, 0.0, 1.0) * facing * edge, 1.0);
}
)";

// Six attributes, matching the widths {3, 2, 2, 2, 1, 1}. aCorner is ±1 on each axis and is scaled
// by aHalf. vCell runs from 0 to aExtent with y flipped, so corner (-1, 1) gives (0, 0) and corner
// (1, -1) gives aExtent.
const char* const SPRITE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec2 aExtent;
layout(location = 4) in float aLayer;
layout(location = 5) in float aLight;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCell;
out float vLight;
flat out int vLayer;
void main() {
    // Built in the camera's axes, so that the rectangle always faces it.
    vec4 centre = uView * vec4(aPos, 1.0);
    centre.xy += aCorner * aHalf;
    gl_Position = uProjection * centre;
    vCell = vec2((aCorner.x + 1.0) * 0.5 * aExtent.x, (1.0 - aCorner.y) * 0.5 * aExtent.y);
    vLight = aLight;
    vLayer = int(round(aLayer));
}
)";

// Cells are clamped, not wrapped, so an extent above 1 stretches the edge texels instead of
// repeating the picture; an extent of 0.5 reads only cells 0 to 31. Indices of 254 and above are
// not drawn.
const char* const SPRITE_FRAGMENT = R"(
in vec2 vCell;
in float vLight;
flat in int vLayer;
out vec4 fragColour;
void main() {
    ivec2 t = clamp(ivec2(floor(vCell * 64.0)), ivec2(0), ivec2(63));
    int c = paletteIndex(t, vLayer);
    if (c >= 254) discard;
    fragColour = paletteColour(c, vLight);
}
)";

// The stand-ins: plain colours, their shading already in them.
const char* const SHAPE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aColour;
uniform mat4 uViewProjection;
out vec3 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

const char* const SHAPE_FRAGMENT = R"(#version 330 core
in vec3 vColour;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour, 1.0);
}
)";

// GLSL needs #version first, so the defines and the palette helpers follow it; each define must
// end with its own newline. For example, withPalette(LEVEL_FRAGMENT, "#define SOLID\n") yields the
// version line, the define, PackTextures::GLSL and then the body.
QByteArray withPalette(const char* body, const char* defines = "") {
    return QByteArray("#version 330 core\n") + defines + PackTextures::GLSL + body;
}

}  // namespace

// A vertex array with its single interleaved buffer; `vertices` is the count handed to
// glDrawArrays, and 0 makes draw() skip the mesh.
struct FlyRenderer::Mesh {
    QOpenGLVertexArrayObject vao;
    QOpenGLBuffer buffer{QOpenGLBuffer::VertexBuffer};
    int vertices = 0;
};

FlyRenderer::FlyRenderer() = default;

// Only releases when a context is current, since release() makes GL calls through the current
// context.
FlyRenderer::~FlyRenderer() {
    if (QOpenGLContext::currentContext()) release();
}

// If any of the seven fails, no meshes are made; setMesh() must not be called after that, though
// draw() still checks each mesh for null. Sampler units stay with a program once set, so they are
// set here once, and only in the four programs that read the palette textures.
Status FlyRenderer::init() {
    textured_ = linkProgram(LEVEL_VERTEX, withPalette(LEVEL_FRAGMENT));
    solid_ = linkProgram(LEVEL_VERTEX, withPalette(LEVEL_FRAGMENT, "#define SOLID\n"));
    plain_ = linkProgram(LEVEL_VERTEX, withPalette(LEVEL_FRAGMENT, "#define SOLID\n#define PLAIN\n"));
    flat_ = linkProgram(LEVEL_VERTEX, FLAT_FRAGMENT);
    untextured_ = linkProgram(LEVEL_VERTEX, UNTEXTURED_FRAGMENT);
    sprites_ = linkProgram(SPRITE_VERTEX, withPalette(SPRITE_FRAGMENT));
    shapes_ = linkProgram(SHAPE_VERTEX, SHAPE_FRAGMENT);
    if (!textured_ || !solid_ || !plain_ || !flat_ || !untextured_ || !sprites_ || !shapes_) return Error{"The fly-through's shaders didn't compile."};
    for (QOpenGLShaderProgram* p : {textured_.get(), solid_.get(), plain_.get(), sprites_.get()}) {
        p->bind();
        p->setUniformValue("uIndex", INDEX_UNIT);
        p->setUniformValue("uLut", LUT_UNIT);
        p->release();
    }
    level_ = std::make_unique<Mesh>();
    spriteMesh_ = std::make_unique<Mesh>();
    doorMesh_ = std::make_unique<Mesh>();
    shapeMesh_ = std::make_unique<Mesh>();
    return success();
}

// Attribute i takes widths[i] consecutive floats, each one starting where the previous ends:
// widths {3, 2, 1, 3, 2} give offsets of 0, 3, 5, 6 and 9 floats, with a stride of floatsPerVertex
// floats. The widths must sum to no more than floatsPerVertex. The vertex count rounds down, so a
// partial trailing vertex is never drawn, and empty data gives 0.
void FlyRenderer::upload(Mesh& m, const std::vector<float>& data, int floatsPerVertex, const std::vector<int>& widths) {
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    if (!m.vao.isCreated()) m.vao.create();
    if (!m.buffer.isCreated()) m.buffer.create();
    m.vao.bind();
    m.buffer.bind();
    m.buffer.allocate(data.data(), static_cast<int>(data.size() * sizeof(float)));
    const int stride = floatsPerVertex * static_cast<int>(sizeof(float));
    int offset = 0;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        f->glEnableVertexAttribArray(i);
        f->glVertexAttribPointer(i, widths[i], GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(static_cast<std::intptr_t>(offset * sizeof(float))));
        offset += widths[i];
    }
    m.vao.release();
    m.buffer.release();
    m.vertices = static_cast<int>(data.size()) / floatsPerVertex;
}

// The run counts are stored unchecked and are clamped at draw time against the uploaded vertex
// count.
void FlyRenderer::setMesh(const FlyMesh& mesh) {
    upload(*level_, mesh.level, LEVEL_VERTEX_FLOATS, {3, 2, 1, 3, 2});
    solidVertices_ = mesh.solidVertices;
    plainVertices_ = mesh.plainVertices;
    upload(*spriteMesh_, mesh.sprites, SPRITE_VERTEX_FLOATS, {3, 2, 2, 2, 1, 1});
    setDoors(mesh.doors);
    setShapes(mesh.shapes);
}

// The meshes are null before init() and after release(), so a door or shape update then does
// nothing.
void FlyRenderer::setDoors(const std::vector<float>& doors) {
    if (doorMesh_) upload(*doorMesh_, doors, LEVEL_VERTEX_FLOATS, {3, 2, 1, 3, 2});
}

void FlyRenderer::setShapes(const std::vector<float>& shapes) {
    if (shapeMesh_) upload(*shapeMesh_, shapes, SHAPE_VERTEX_FLOATS, {3, 3});
}

// With no pack the textures are freed, and draw() then falls back to the untextured program and
// skips sprites; a failed upload also leaves no textures.
Status FlyRenderer::setPack(const Pack* pack) {
    if (!pack) {
        textures_.release();
        return success();
    }
    return textures_.upload(*pack);
}

// Drawing textured needs both Look::Textured and uploaded textures; otherwise the level and doors
// use the flat or untextured program and sprites are left out. Culling is enabled again on each
// call, because the sprite pass turns it off.
void FlyRenderer::draw(const QMatrix4x4& projection, const QMatrix4x4& view, float seconds, Look look) {
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    const bool textured = look == Look::Textured && textures_.ready();
    QOpenGLShaderProgram* flat = look == Look::Flat ? flat_.get() : untextured_.get();
    f->glEnable(GL_DEPTH_TEST);
    f->glDepthFunc(GL_LESS);
    // Only the face of a side that looks into its segment is drawn.
    f->glEnable(GL_CULL_FACE);
    f->glCullFace(GL_BACK);
    f->glFrontFace(GL_CCW);
    if (textured) textures_.bind(INDEX_UNIT, LUT_UNIT);
    if (level_ && level_->vertices > 0) {
        // Flat; or the sides without overlays, those with, and last those with points left out,
        // each with a shader that does no more than it must: a shader that may discard loses the
        // early depth test, and the overlay's lookup costs as much as the base's.
        struct Pass {
            QOpenGLShaderProgram* program;
            int first, count;
        };
        // The clamps keep each run inside the mesh. With 900 vertices, solidVertices_ 600 and
        // plainVertices_ 300, the passes draw 0–300 plain, 300–600 solid and 600–900 fully
        // textured. Untextured, the first pass covers all 900 vertices and the other two have a
        // count of 0.
        const int solid = std::min(solidVertices_, level_->vertices);
        const int plain = std::min(plainVertices_, solid);
        const Pass passes[] = {
            {textured ? plain_.get() : flat, 0, textured ? plain : level_->vertices},
            {solid_.get(), plain, textured ? solid - plain : 0},
            {textured_.get(), solid, textured ? level_->vertices - solid : 0},
        };
        level_->vao.bind();
        for (const Pass& pass : passes) {
            if (pass.count == 0) continue;
            pass.program->bind();
            pass.program->setUniformValue("uViewProjection", projection * view);
            pass.program->setUniformValue("uTime", seconds);
            f->glDrawArrays(GL_TRIANGLES, pass.first, pass.count);
            pass.program->release();
        }
        level_->vao.release();
    }
    // The doors, which may have holes, with the per-point test.
    if (doorMesh_ && doorMesh_->vertices > 0) {
        // Doors always get the discarding program when textured, since any of them may have holes.
        QOpenGLShaderProgram* program = textured ? textured_.get() : flat;
        program->bind();
        program->setUniformValue("uViewProjection", projection * view);
        program->setUniformValue("uTime", seconds);
        doorMesh_->vao.bind();
        f->glDrawArrays(GL_TRIANGLES, 0, doorMesh_->vertices);
        doorMesh_->vao.release();
        program->release();
    }
    if (shapeMesh_ && shapeMesh_->vertices > 0) {
        shapes_->bind();
        shapes_->setUniformValue("uViewProjection", projection * view);
        shapeMesh_->vao.bind();
        f->glDrawArrays(GL_TRIANGLES, 0, shapeMesh_->vertices);
        shapeMesh_->vao.release();
        shapes_->release();
    }
    if (textured && spriteMesh_ && spriteMesh_->vertices > 0) {
        // Culling stays off after draw() returns, until the next draw() enables it again.
        f->glDisable(GL_CULL_FACE);  // both faces of a sprite
        sprites_->bind();
        sprites_->setUniformValue("uView", view);
        sprites_->setUniformValue("uProjection", projection);
        spriteMesh_->vao.bind();
        f->glDrawArrays(GL_TRIANGLES, 0, spriteMesh_->vertices);
        spriteMesh_->vao.release();
        sprites_->release();
    }
}

// The textures go first, then each mesh's GL objects, then every program, so init() must run again
// before setMesh() or draw(). A context must be current.
void FlyRenderer::release() {
    textures_.release();
    for (auto* m : {level_.get(), spriteMesh_.get(), doorMesh_.get(), shapeMesh_.get()}) {
        if (!m) continue;
        m->buffer.destroy();
        m->vao.destroy();
        m->vertices = 0;
    }
    level_.reset();
    spriteMesh_.reset();
    doorMesh_.reset();
    shapeMesh_.reset();
    shapes_.reset();
    textured_.reset();
    solid_.reset();
    plain_.reset();
    flat_.reset();
    untextured_.reset();
    sprites_.reset();
}

}  // namespace cubrik::scene
