/*
 * Renders the edit view with OpenGL 3.3 core through Qt: each frame draw() takes a SceneInput,
 * rebuilds cached vertex batches only when the level pointer or the boxes' version changes, then
 * draws grid, level sides, solids, shells, grates, illusions, lines, highlighted faces, the busy
 * box, the tool's geometry and the triad in a fixed order that switches depth test, depth writes
 * and depth function between steps. Each batch holds one of three vertex layouts (surfaces, thin
 * lines or wide-line quads), drawn with programs linked by init(), which must succeed before
 * drawing. The draw helpers read viewProj_, the pixel size and tint_ from members that draw() and
 * drawTriad() set first, and every GL call goes to whichever context is current.
 */
#include "GlScene.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>

#include <algorithm>
#include <cmath>

#include "cubrik/app/gl/Programs.h"
#include "cubrik/view/Picking.h"
#include "cubrik/view/Triad.h"

namespace cubrik::view {

namespace {

// Vertex layouts; each value indexes FLOATS and selects the attribute setup in Batch::upload.
enum Kind { SURFACE = 0, LINES = 1, WIDE = 2 };
constexpr int FLOATS[] = {12, 8, 13};

// Passes the world position on so clip boxes are tested in world space; the normal goes through
// the model's upper 3×3, which keeps it perpendicular for rotations and uniform scaling.
const char* SURFACE_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProj * w;
})";

// Clips to the union of up to uClipCount boxes (strictly inside, capped at 8 by the arrays), then
// handles room shells, textures and optional lighting. Lighting mixes a sky term, 0.35 facing down
// to 1.0 facing up, with a sun term: an up-facing side gets 0.62 + 0.864·0.45 ≈ 1.01, capped at 1,
// a down-facing one 0.35·0.62 ≈ 0.22. Textured fragments with alpha under 0.5 are dropped, which
// cuts grate holes; the rest take the texture's colour times uTint but keep c's alpha.
const char* SURFACE_FS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform vec4 uColour;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTex;
uniform float uTint;
uniform int uShell;
uniform int uClipCount;
uniform vec3 uClipLo[8];
uniform vec3 uClipHi[8];
void main() {
    if (uClipCount > 0) {
        bool inAny = false;
        for (int i = 0; i < 8; ++i) {
            if (i >= uClipCount) break;
            if (all(greaterThan(vWorld, uClipLo[i])) && all(lessThan(vWorld, uClipHi[i]))) {
                inAny = true;
                break;
            }
        }
        if (!inAny) discard;
    }
    vec3 n = normalize(vNormal);
    vec4 c = vColour * uColour;
    if (uShell == 1 && abs(n.y) > 0.5) {
        // A room's floor and ceiling show only from inside; its ceiling darker and firmer.
        if (gl_FrontFacing) discard;
        if (n.y > 0.0) {
            c.rgb *= 0.45;
            c.a = min(1.0, c.a * 2.2);
        }
    }
    if (uTextured == 1) {
        vec4 t = texture(uTex, vUv);
        if (t.a < 0.5) discard;
        c.rgb = t.rgb * uTint;
    }
    if (!gl_FrontFacing) n = -n;
    if (uLit == 1) {
        float sky = mix(0.35, 1.0, n.y * 0.5 + 0.5);
        float sun = max(dot(n, normalize(vec3(0.5, 1.0, 0.3))), 0.0);
        c.rgb *= min(1.0, sky * 0.62 + sun * 0.45);
    }
    fragColour = c;
})";

// The same surfaces lit in their own colour, for everything that is neither clipped, a room's
// shell nor textured: without a discard, the software renderer tests depth before shading, so
// the sides hidden behind others cost little.
const char* PLAIN_FS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform vec4 uColour;
void main() {
    vec3 n = normalize(vNormal);
    vec4 c = vColour * uColour;
    if (!gl_FrontFacing) n = -n;
    float sky = mix(0.35, 1.0, n.y * 0.5 + 0.5);
    float sun = max(dot(n, normalize(vec3(0.5, 1.0, 0.3))), 0.0);
    c.rgb *= min(1.0, sky * 0.62 + sun * 0.45);
    fragColour = c;
})";

// Colour is vertex colour times uColour, so one batch can be faded or recoloured per draw without
// reuploading.
const char* LINES_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
layout(location = 2) in float aDist;
uniform mat4 uViewProj;
uniform vec4 uColour;
out vec4 vColour;
out float vDist;
void main() {
    vColour = aColour * uColour;
    vDist = aDist;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// Dashes along vDist: a negative distance marks a solid line; otherwise fragments in the second
// half of each 2·uDash period are dropped, e.g. with uDash 0.5 distance 1.2 (mod 0.2) is kept and
// 0.7 is dropped.
const char* LINES_FS = R"(#version 330 core
in vec4 vColour;
in float vDist;
out vec4 fragColour;
uniform float uDash;
void main() {
    if (vDist >= 0.0 && mod(vDist, 2.0 * uDash) >= uDash) discard;
    fragColour = vColour;
})";

// Lines wider than a pixel, as quads: the core profile refuses wide lines.
const char* WIDE_VS = R"(#version 330 core
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 2) in vec2 aSideEnd;
layout(location = 3) in vec4 aColour;
layout(location = 4) in float aDist;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uWidth;
uniform vec4 uColour;
out vec4 vColour;
out float vDist;
void main() {
    vec4 a = uViewProj * vec4(aA, 1.0);
    vec4 b = uViewProj * vec4(aB, 1.0);
    // A line that passes behind the camera is cut where it does, before the divide by w: an
    // end behind the camera would otherwise be thrown through the vanishing point.
    const float NEAR_W = 1e-3;
    if (a.w < NEAR_W && b.w < NEAR_W) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);  // wholly behind: outside the view
        vColour = vec4(0.0);
        vDist = -1.0;
        return;
    }
    if (a.w < NEAR_W) a = mix(a, b, (NEAR_W - a.w) / (b.w - a.w));
    if (b.w < NEAR_W) b = mix(b, a, (NEAR_W - b.w) / (a.w - b.w));
    vec2 sa = a.xy / a.w * uViewport * 0.5;
    vec2 sb = b.xy / b.w * uViewport * 0.5;
    vec2 d = sb - sa;
    d = length(d) > 1e-6 ? normalize(d) : vec2(1.0, 0.0);
    vec2 n = vec2(-d.y, d.x);
    vec4 p = aSideEnd.y > 0.5 ? b : a;
    p.xy += n * aSideEnd.x * uWidth / uViewport * p.w;
    gl_Position = p;
    vColour = aColour * uColour;
    vDist = aDist;
})";

// Fetches the extra functions of the current context, so every caller needs a current GL context.
QOpenGLExtraFunctions& gl() { return *QOpenGLContext::currentContext()->extraFunctions(); }

// Copies element by element with (row, column) on both sides, so the result matches m whatever
// each type's storage order.
QMatrix4x4 toQt(const Mat4& m) {
    QMatrix4x4 q;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) q(r, c) = float(m.at(r, c));
    return q;
}

// Linear blend per channel, alpha included: t = 0 gives a, t = 1 gives b, t = 0.5 the midpoint.
Colour mix(Colour a, Colour b, double t) {
    auto f = [&](float x, float y) { return float(x + (y - x) * t); };
    return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a)};
}
Colour withAlpha(Colour c, double a) { return {c.r, c.g, c.b, float(a)}; }

// The view's colours.
constexpr Colour SIGNAL{0.26f, 0.60f, 1.0f, 1};
constexpr Colour ALERT{0.95f, 0.30f, 0.26f, 1};
constexpr Colour BUSY{1.0f, 0.80f, 0.18f, 1};
constexpr Colour UP_AXIS{0.36f, 0.80f, 0.38f, 1};
// The dark theme selects the lighter variant of each colour, the light theme the darker one.
Colour roomColour(bool dark) { return dark ? Colour{0.80f, 0.85f, 0.92f, 1} : Colour{0.22f, 0.26f, 0.32f, 1}; }
Colour solidColour(bool dark) { return dark ? Colour{0.93f, 0.72f, 0.45f, 1} : Colour{0.62f, 0.40f, 0.16f, 1}; }
Colour levelGrey(bool dark) { return dark ? Colour{0.74f, 0.74f, 0.76f, 1} : Colour{0.48f, 0.48f, 0.50f, 1}; }
Colour gridColour(bool dark) { return dark ? Colour{0.42f, 0.46f, 0.52f, 1} : Colour{0.60f, 0.63f, 0.68f, 1}; }

// Appends in the order the attribute layouts expect: x, y, z and r, g, b, a.
void put(std::vector<float>& v, V3 p) { v.insert(v.end(), {float(p.x), float(p.y), float(p.z)}); }
void put(std::vector<float>& v, Colour c) { v.insert(v.end(), {c.r, c.g, c.b, c.a}); }

// Appends one 12-float SURFACE vertex: position, normal, uv, colour.
void surfaceVertex(std::vector<float>& v, V3 p, V3 n, double u, double t, Colour c) {
    put(v, p);
    put(v, n);
    v.insert(v.end(), {float(u), float(t)});
    put(v, c);
}

// Appends one 8-float LINES vertex; dist is the distance along the line for dashing, or negative
// for a solid line.
void lineVertex(std::vector<float>& v, V3 p, Colour c, double dist) {
    put(v, p);
    put(v, c);
    v.push_back(float(dist));
}

// Two vertices per segment: solid lines carry -1 at both ends, dashed ones 0 and the segment's
// length, so the interpolated distance and the dash period share world units.
void addLine(std::vector<float>& v, const Line& l, Colour c, bool dashed = false) {
    lineVertex(v, l[0], c, dashed ? 0 : -1);
    lineVertex(v, l[1], c, dashed ? length(l[1] - l[0]) : -1);
}

// Expands a segment into two triangles for the wide-line shader: every vertex carries both ends,
// its side (-1 or +1) and which end it sits on (0 = a, 1 = b), and the shader pushes it sideways
// in screen space. Dashed quads get distance 0 at a and the length at b.
void addWide(std::vector<float>& v, V3 a, V3 b, Colour c, bool dashed) {
    double len = length(b - a);
    // Six corners: (a,-1), (a,+1), (b,+1), then (a,-1), (b,+1), (b,-1).
    const double ends[6][2] = {{-1, 0}, {1, 0}, {1, 1}, {-1, 0}, {1, 1}, {-1, 1}};
    for (auto e : ends) {
        put(v, a);
        put(v, b);
        v.insert(v.end(), {float(e[0]), float(e[1])});
        put(v, c);
        v.push_back(dashed ? float(e[1] * len) : -1.f);
    }
}

// Per-box state filled in rebuildBoxes; when choosing the colour, selection wins over error.
struct BoxLook {
    Colour colour;
    bool selected = false, busy = false, error = false;
};

}  // namespace

// Creates the GL objects on first use and sets the attribute pointers only when the kind changes;
// every upload then replaces the buffer's whole contents and recomputes count, e.g. 24 floats of
// SURFACE data give 2 vertices.
void GlScene::Batch::upload(const std::vector<float>& data, int k) {
    if (!vao.isCreated()) {
        vao.create();
        vbo.create();
    }
    // The attribute layout follows the kind of vertices: a batch reused for another kind (the
    // tool's triangles, then its lines) must not read the new vertices with the old layout.
    if (layout != k) {
        vao.bind();
        vbo.bind();
        auto& f = gl();
        // Disabling all five locations first keeps attributes of a wider layout (WIDE uses
        // location 4) from staying enabled under a narrower one.
        for (int loc = 0; loc < 5; ++loc) f.glDisableVertexAttribArray(loc);
        int stride = FLOATS[k] * int(sizeof(float));
        auto attrib = [&](int loc, int size, int offset) {
            f.glEnableVertexAttribArray(loc);
            f.glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<void*>(std::intptr_t(offset * sizeof(float))));
        };
        if (k == SURFACE) attrib(0, 3, 0), attrib(1, 3, 3), attrib(2, 2, 6), attrib(3, 4, 8);
        if (k == LINES) attrib(0, 3, 0), attrib(1, 4, 3), attrib(2, 1, 7);
        if (k == WIDE) attrib(0, 3, 0), attrib(1, 3, 3), attrib(2, 2, 6), attrib(3, 4, 8), attrib(4, 1, 12);
        // The pointers recorded above refer to this buffer object, so later refills through vbo
        // need no VAO changes.
        vao.release();
        layout = k;
    }
    kind = k;
    vbo.bind();
    vbo.allocate(data.data(), int(data.size() * sizeof(float)));
    // Integer division leaves out any trailing partial vertex.
    count = int(data.size()) / FLOATS[k];
}

// Empty batches draw nothing; mode is the primitive type the bound program expects.
void GlScene::Batch::draw(unsigned mode) {
    if (count == 0) return;
    vao.bind();
    gl().glDrawArrays(mode, 0, count);
    vao.release();
}

GlScene::GlScene() = default;

// Links the four programs; the wide-line program reuses the thin-line fragment shader so both dash
// the same way. Any empty result makes the whole init return an Error.
Status GlScene::init() {
    surface_ = linkProgram(SURFACE_VS, SURFACE_FS);
    plain_ = linkProgram(SURFACE_VS, PLAIN_FS);
    lines_ = linkProgram(LINES_VS, LINES_FS);
    wide_ = linkProgram(WIDE_VS, LINES_FS);
    if (!surface_ || !plain_ || !lines_ || !wide_) return Error{"The edit view's shaders didn't compile."};
    return success();
}

GlScene::~GlScene() = default;

// Clear colour for each theme; draw() uses it with opaque alpha.
Colour GlScene::background(bool dark) {
    return dark ? Colour{0.118f, 0.129f, 0.149f, 1} : Colour{0.925f, 0.933f, 0.945f, 1};
}

// Draws a SURFACE batch placed by model, with colours multiplied by mul. Lit surfaces with no
// shell, texture or clip take the plain program, whose lack of discard lets hidden fragments be
// rejected before shading; every other case goes through the full shader.
void GlScene::drawSurfaces(Batch& b, const Mat4& model, Colour mul, bool lit, bool shell,
                           const std::vector<Span>* clip, QOpenGLTexture* tex) {
    if (b.count == 0) return;
    if (lit && !shell && !tex && !(clip && !clip->empty())) {
        plain_->bind();
        plain_->setUniformValue("uViewProj", toQt(viewProj_));
        plain_->setUniformValue("uModel", toQt(model));
        plain_->setUniformValue("uColour", QVector4D(mul.r, mul.g, mul.b, mul.a));
        b.draw(GL_TRIANGLES);
        return;
    }
    surface_->bind();
    surface_->setUniformValue("uViewProj", toQt(viewProj_));
    surface_->setUniformValue("uModel", toQt(model));
    surface_->setUniformValue("uColour", QVector4D(mul.r, mul.g, mul.b, mul.a));
    surface_->setUniformValue("uLit", lit ? 1 : 0);
    surface_->setUniformValue("uShell", shell ? 1 : 0);
    surface_->setUniformValue("uTextured", tex ? 1 : 0);
    // The sampler reads texture unit 0, where tex is bound below; tint_ must already be set by the
    // caller.
    surface_->setUniformValue("uTex", 0);
    surface_->setUniformValue("uTint", float(tint_));
    // Clip boxes beyond MOST_CLIPS are ignored; a null or empty list sets the count to 0, which
    // turns clipping off in the shader.
    int n = clip ? int(std::min<std::size_t>(clip->size(), MOST_CLIPS)) : 0;
    surface_->setUniformValue("uClipCount", n);
    for (int i = 0; i < n; ++i) {
        const Span& s = (*clip)[i];
        // Array elements are set one by one by name, e.g. uClipLo[2].
        surface_->setUniformValue(QString("uClipLo[%1]").arg(i).toLatin1().constData(),
                                  QVector3D(float(s.lo.x), float(s.lo.y), float(s.lo.z)));
        surface_->setUniformValue(QString("uClipHi[%1]").arg(i).toLatin1().constData(),
                                  QVector3D(float(s.hi.x), float(s.hi.y), float(s.hi.z)));
    }
    if (tex) tex->bind(0);
    b.draw(GL_TRIANGLES);
    // Unbinding keeps the texture from lingering on unit 0 for later draws.
    if (tex) tex->release(0);
}

// Thin lines in one pass; every dashed line drawn here uses the fixed DASH length.
void GlScene::drawLines(Batch& b, Colour mul) {
    if (b.count == 0) return;
    lines_->bind();
    lines_->setUniformValue("uViewProj", toQt(viewProj_));
    lines_->setUniformValue("uColour", QVector4D(mul.r, mul.g, mul.b, mul.a));
    lines_->setUniformValue("uDash", float(DASH));
    b.draw(GL_LINES);
}

// The shader cuts an end lying behind the camera where w reaches 1e-3 (a.w = -1, b.w = 3 moves a
// about a quarter of the way to b), measures direction in pixels so aspect is kept, and moves each
// corner by width / viewport in clip units times w, half the width in pixels per side, so width 3
// gives a 3-pixel line. pixelW_ and pixelH_ must match the current viewport for that to hold.
void GlScene::drawWide(Batch& b, double width, Colour mul, double dash) {
    if (b.count == 0) return;
    wide_->bind();
    wide_->setUniformValue("uViewProj", toQt(viewProj_));
    wide_->setUniformValue("uViewport", QVector2D(float(pixelW_), float(pixelH_)));
    wide_->setUniformValue("uWidth", float(width));
    wide_->setUniformValue("uColour", QVector4D(mul.r, mul.g, mul.b, mul.a));
    wide_->setUniformValue("uDash", float(dash));
    b.draw(GL_TRIANGLES);
}

// Builds a mesh's batch once, keyed by the mesh's address, with one flat normal per triangle and
// white vertex colours so the draw's mul supplies the colour; later calls return the cached batch.
GlScene::Batch& GlScene::meshBatch(const MeshRef& mesh) {
    auto& slot = meshes_[mesh.get()];
    if (!slot) {
        slot = std::make_unique<Batch>();
        std::vector<float> v;
        for (std::size_t t = 0; t < mesh->triangles(); ++t) {
            V3 a = mesh->corners[t * 3], b = mesh->corners[t * 3 + 1], c = mesh->corners[t * 3 + 2];
            V3 n = normalized(cross(b - a, c - a));
            for (V3 p : {a, b, c}) surfaceVertex(v, p, n, 0, 0, {1, 1, 1, 1});
        }
        slot->upload(v, SURFACE);
    }
    return *slot;
}

// Returns the texture for index tex of pack, creating it once. A different pack empties the cache
// first. An index without pixels is cached as null, so callers fall back to their untextured grey
// without asking again; a null pack always gives null.
QOpenGLTexture* GlScene::texture(const std::shared_ptr<const TexturePictures>& pack, int tex) {
    if (!pack) return nullptr;
    if (pack != texturesOf_) {
        textures_.clear();
        texturesOf_ = pack;
    }
    auto it = textures_.find(tex);
    if (it != textures_.end()) return it->second.get();
    auto rgba = pack->rgba(tex);
    std::unique_ptr<QOpenGLTexture> t;
    if (!rgba.empty()) {
        // The image wraps rgba's buffer without copying, so the texture is made here while rgba is
        // still alive.
        QImage img(rgba.data(), PICTURE_SIDE, PICTURE_SIDE, QImage::Format_RGBA8888);
        // Row 0 of the picture is v = 0: upload it first, unmirrored.
        t = std::make_unique<QOpenGLTexture>(img, QOpenGLTexture::DontGenerateMipMaps);
        t->setMinificationFilter(QOpenGLTexture::Nearest);
        t->setMagnificationFilter(QOpenGLTexture::Nearest);
        // Repeat wrap lets uv coordinates outside 0..1 tile the picture; nearest filtering keeps
        // its pixels sharp.
        t->setWrapMode(QOpenGLTexture::Repeat);
    }
    return (textures_[tex] = std::move(t)).get();
}

// Runs only when the level pointer changes; rebuilds the set of rooms that segments are built
// around, one side batch per texture, grate and illusion batches per texture, and the outline and
// cube lines.
void GlScene::rebuildLevel(const SceneInput& in) {
    if (in.level == levelOf_) return;
    levelOf_ = in.level;
    builtAround_.clear();
    if (in.level && in.build && in.build->segments)
        for (const SegmentBox& s : *in.build->segments)
            if (s.around) builtAround_.insert(s.around->id);
    const LevelGeometry* g = in.level.get();
    // Old batches are dropped even when the new level is null, leaving nothing of the old level to
    // draw.
    sides_.clear();
    grates_.clear();
    illusions_.clear();
    std::vector<float> v;
    if (g) {
        for (const auto& [tex, tris] : g->sides) {
            v.clear();
            for (const TexTriangle& t : tris)
                for (int n = 0; n < 3; ++n) surfaceVertex(v, t.at[n], t.normal, t.uv[n][0], t.uv[n][1], {1, 1, 1, 1});
            auto b = std::make_unique<Batch>();
            b->upload(v, SURFACE);
            sides_[tex] = std::move(b);
        }
        std::map<int, std::vector<float>> grates, illusions;
        for (const WallQuad& w : g->walls) {
            // Every wall that isn't an illusion goes with the grates.
            auto& out = w.kind == SideKind::Illusion ? illusions[w.tex] : grates[w.tex];
            for (const TexTriangle& t : w.tris)
                for (int n = 0; n < 3; ++n) surfaceVertex(out, t.at[n], t.normal, t.uv[n][0], t.uv[n][1], {1, 1, 1, 1});
        }
        // Both maps go through the same upload; entries stay ordered by texture because they come
        // from std::map.
        for (auto [from, to] : {std::pair{&grates, &grates_}, std::pair{&illusions, &illusions_}})
            for (auto& [tex, data] : *from) {
                auto b = std::make_unique<Batch>();
                b->upload(data, SURFACE);
                to->emplace_back(tex, std::move(b));
            }
    }
    // The line batches are uploaded even when empty so a vanished level leaves no old lines
    // behind.
    v.clear();
    if (g)
        for (const Line& l : g->outline) addLine(v, l, {1, 1, 1, 1});
    outline_.upload(v, LINES);
    v.clear();
    if (g)
        for (const Line& l : g->cubes) addLine(v, l, {1, 1, 1, 1});
    cubes_.upload(v, LINES);
}

// Sorts each record's geometry into batches by state and look: shells by solid or room, edges into
// busy, selected, over or plain, then builds the floor grid. Busy edges are stored white so draw()
// can tint them with the pulsing colour.
void GlScene::rebuildBoxes(const SceneInput& in) {
    bool hasBuild = in.build && in.level;
    std::vector<float> roomShell, solidShell, edges, over, selected, busy;
    const std::set<std::string>* errors = in.build ? &in.build->errorRooms : nullptr;
    for (const auto& rec : *in.records) {
        const Room& r = *rec->room;
        BoxLook look;
        look.busy = in.busy && *in.busy == r.id;
        look.selected = in.selected && *in.selected == r.id;
        look.error = errors && errors->count(r.id);
        Colour base = r.solid ? solidColour(in.dark) : roomColour(in.dark);
        look.colour = look.selected ? SIGNAL : look.error ? ALERT : base;
        // Shells: the closed sides the last build gives the box, in the wire look only; the
        // selected box's only while the build belongs to the present state.
        if (in.look == Look::Wire && hasBuild && !look.busy && (!look.selected || in.buildCurrent)) {
            // Keyed by the build's Room records: a box changed since the build has none.
            auto it = in.level->shells.find(rec->room.get());
            if (it != in.level->shells.end()) {
                // Solids' shells stay nearly opaque, rooms' see-through; selection and error make
                // either fainter, e.g. a selected room's shell gets 0.22 against 0.32 otherwise.
                double a = r.solid ? (look.selected ? 0.60 : look.error ? 0.75 : 0.85)
                                   : (look.selected ? 0.22 : look.error ? 0.28 : 0.32);
                Colour c = withAlpha(look.colour, a);
                auto& out = r.solid ? solidShell : roomShell;
                for (const ShellSide& s : it->second)
                    for (V3 p : s.at) surfaceVertex(out, p, s.normal, 0, 0, c);
            }
        }
        // Edges.
        if (look.busy) {
            for (const Line& l : rec->edges) addLine(busy, l, {1, 1, 1, 1});
            continue;
        }
        if (look.selected) {
            for (const Line& l : rec->edges) addLine(selected, l, SIGNAL);
            continue;
        }
        // With a build, plain box edges show only in line modes other than Edges; without one they
        // always show.
        bool show = !hasBuild || in.lines != Lines::Edges;
        if (!show) continue;
        // Faint over a build (0.19), strong without one (0.85).
        Colour c = withAlpha(look.colour, hasBuild ? 0.19 : 0.85);
        // In the wire look over a build these go to the batch drawn later without depth test.
        auto& out = hasBuild && in.look == Look::Wire ? over : edges;
        // Dragged (no current build), a turned solid is drawn whole.
        if (!rec->clip.empty() && in.buildCurrent) {
            // Edge parts inside the clip are drawn solid, parts outside dashed.
            for (const Line& l : rec->inside) addLine(out, l, c);
            for (const Line& l : rec->outside) addLine(out, l, c, true);
        } else {
            for (const Line& l : rec->edges) addLine(out, l, c);
        }
    }
    // All six batches are uploaded every time, empty ones included, so no lines from the last
    // rebuild remain.
    roomShells_.upload(roomShell, SURFACE);
    solidShells_.upload(solidShell, SURFACE);
    edges_.upload(edges, LINES);
    overEdges_.upload(over, LINES);
    selectedEdges_.upload(selected, LINES);
    busyEdges_.upload(busy, LINES);

    std::vector<float> grid;
    if (in.grid) {
        auto lines = [&](int divisions, double alpha) {
            Colour c = withAlpha(gridColour(in.dark), alpha);
            // A 1600-unit square centred on x = 600, z = -600, just below y = 0 so geometry at
            // floor level draws over it.
            double size = 1600, step = size / divisions, x0 = 600 - size / 2, z0 = -600 - size / 2;
            for (int i = 0; i <= divisions; ++i) {
                addLine(grid, {V3{x0 + i * step, -0.01, z0}, V3{x0 + i * step, -0.01, z0 + size}}, c);
                addLine(grid, {V3{x0, -0.01, z0 + i * step}, V3{x0 + size, -0.01, z0 + i * step}}, c);
            }
        };
        // The finest grid appears only for steps under 20, with cells of at least 5 units: step 10
        // gives round(1600 / 10) = 160 divisions, step 2 is raised to 5 and gives 320.
        if (in.gridStep < 20) lines(int(std::round(1600 / std::max(5.0, in.gridStep))), 0.25 * 0.5);
        // Then cells of 20 and 100 units, stronger as they get coarser.
        lines(80, 0.5 * 0.5);
        lines(16, 0.9 * 0.5);
    }
    grid_.upload(grid, LINES);
}

// Draws a frame: opaque things first with depth writes, translucent ones after with depth writes
// off, then overlays without depth test, then the triad. Without records only the background is
// cleared.
void GlScene::draw(const SceneInput& in) {
    auto& f = gl();
    viewProj_ = in.viewProj;
    pixelW_ = in.pixelW, pixelH_ = in.pixelH;
    Colour bg = background(in.dark);
    f.glClearColor(bg.r, bg.g, bg.b, 1);
    f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!in.records) return;
    f.glEnable(GL_DEPTH_TEST);
    f.glDepthFunc(GL_LESS);
    f.glDepthMask(GL_TRUE);
    f.glEnable(GL_BLEND);
    f.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Both sides of every surface are drawn; the shaders flip the normal of back faces for
    // lighting.
    f.glDisable(GL_CULL_FACE);

    rebuildLevel(in);
    // Boxes are rebuilt when their version changes or when the triad's presence differs from the
    // last rebuild: boxesPreview_ holds the opposite of that frame's triad flag, so equality means
    // it flipped.
    if (in.version != boxesOf_ || in.triad == boxesPreview_) {
        rebuildBoxes(in);
        boxesOf_ = in.version;
        boxesPreview_ = !in.triad;
    }
    const bool hasBuild = in.build && in.level;
    // The busy box pulses between the room colour and BUSY as busyPhase runs from 0 to 1.
    const Colour busyNow = in.busy ? mix(roomColour(in.dark), BUSY, in.busyPhase) : BUSY;
    Mat4 identity;

    // The floor grid first: everything else draws over it.
    f.glDepthMask(GL_FALSE);
    // Depth writes off so the grid never hides what is drawn after it.
    drawLines(grid_, {1, 1, 1, 1});
    f.glDepthMask(GL_TRUE);

    // The level's sides, in the solid and textured looks.
    if (in.look != Look::Wire && hasBuild) {
        Colour grey = levelGrey(in.dark);
        // Scene light clamped to 0.35..1 and used as the texture tint, e.g. 0.2 becomes 0.35.
        double tint = std::clamp(in.light, 0.35, 1.0);
        for (auto& [tex, batch] : sides_) {
            QOpenGLTexture* t = in.look == Look::Textured ? texture(in.pack, tex) : nullptr;
            tint_ = tint;
            if (t) drawSurfaces(*batch, identity, {1, 1, 1, 1}, false, false, nullptr, t);
            else drawSurfaces(*batch, identity, grey, true, false);
        }
    }

    // Turned solids' meshes: in the wire look, or while no segments are built around them.
    for (const auto& rec : *in.records) {
        if (!rec->turnedSolid) continue;
        if (in.busy && *in.busy == rec->room->id) continue;
        // In the solid and textured looks, a solid with segments built around it is shown by the
        // level's sides instead.
        if (hasBuild && in.look != Look::Wire && builtAround_.count(rec->room->id)) continue;
        bool sel = in.selected && *in.selected == rec->room->id;
        bool err = in.build && in.build->errorRooms.count(rec->room->id);
        Colour c = sel ? SIGNAL : err ? ALERT : solidColour(in.dark);
        // Opaque outside the wire look; translucent in it.
        c.a = in.look == Look::Wire ? (sel ? 0.6f : err ? 0.75f : 0.85f) : 1.f;
        // Dragged (no current build): drawn whole.
        const std::vector<Span>* clip = in.buildCurrent && !rec->clip.empty() ? &rec->clip : nullptr;
        // The mesh is clipped to the record's boxes only while the build is current.
        drawSurfaces(meshBatch(rec->mesh), rec->model, c, true, false, clip);
    }

    // Shells: solids' nearly opaque and writing depth, then rooms' translucent.
    drawSurfaces(solidShells_, identity, {1, 1, 1, 1}, true, false);

    // Grates and illusions, textured when the pack has them.
    {
        Colour grey = levelGrey(in.dark);
        double tint = std::clamp(in.light, 0.35, 1.0);
        tint_ = tint;
        // Grates with their holes cut out; illusions at 35%, writing no depth.
        for (auto& [tex, batch] : grates_) {
            QOpenGLTexture* t = texture(in.pack, tex);
            if (t) drawSurfaces(*batch, identity, {1, 1, 1, 1}, false, false, nullptr, t);
            else drawSurfaces(*batch, identity, grey, true, false);
        }
        // Illusions draw without depth writes so what lies behind them still shows through at 35%.
        f.glDepthMask(GL_FALSE);
        for (auto& [tex, batch] : illusions_) {
            QOpenGLTexture* t = texture(in.pack, tex);
            if (t) drawSurfaces(*batch, identity, {1, 1, 1, 0.35f}, false, false, nullptr, t);
            else drawSurfaces(*batch, identity, withAlpha(grey, 0.35), true, false);
        }
        f.glDepthMask(GL_TRUE);
    }

    // Depth writes stay off until the end of draw, so the translucent room shells and all lines
    // leave the depth buffer as the opaque surfaces left it.
    f.glDepthMask(GL_FALSE);
    drawSurfaces(roomShells_, identity, {1, 1, 1, 1}, true, true);

    // Lines: the outline once there is a build, every segment's edges with "cubes", box edges.
    Colour lineColour = roomColour(in.dark);
    // Draws the outline, the cubes in Cubes mode and the plain box edges, their alpha scaled by
    // share.
    auto seeThrough = [&](double share) {
        if (hasBuild) {
            drawLines(outline_, withAlpha(lineColour, 0.8 * share));
            if (in.lines == Lines::Cubes) drawLines(cubes_, withAlpha(lineColour, 0.35 * share));
        }
        drawLines(edges_, {1, 1, 1, float(share)});
    };
    seeThrough(1);
    if (in.look == Look::Wire) {
        // Hidden edges, faintly: the same lines where something stands in front of them.
        f.glDepthFunc(GL_GREATER);
        // GL_GREATER passes only fragments behind the stored depth, so this pass redraws just the
        // hidden parts at 22%.
        seeThrough(0.22);
        f.glDepthFunc(GL_LESS);
    }
    f.glDisable(GL_DEPTH_TEST);
    // Over-edges ignore depth entirely.
    drawLines(overEdges_, {1, 1, 1, 1});

    // Faces: the picked face, the Inspector's highlighted face, the face under the pointer.
    {
        std::vector<float> v;
        // Adds every triangle of the box whose normal maps to face; turned solids are skipped.
        auto addFace = [&](const std::string& id, FaceId face, Colour c) {
            for (const auto& rec : *in.records) {
                if (rec->room->id != id || rec->turnedSolid) continue;
                for (std::size_t t = 0; t < rec->normals.size(); ++t)
                    if (faceOfNormal(rec->normals[t]) == face)
                        for (int n = 0; n < 3; ++n) surfaceVertex(v, rec->corners[t * 3 + n], rec->normals[t], 0, 0, c);
            }
        };
        if (in.selected && in.pickedFace) addFace(*in.selected, *in.pickedFace, withAlpha(SIGNAL, 0.35));
        // The hover face is left out when it is the picked face, so it isn't blended twice.
        if (in.selected && in.hoverFace && in.hoverFace != in.pickedFace)
            addFace(*in.selected, *in.hoverFace, withAlpha(SIGNAL, 0.18));
        if (in.highlight) addFace(in.highlight->first, in.highlight->second, withAlpha(SIGNAL, 0.6));
        // Uploads when there is something new or old content to clear, skipping the upload on
        // frames that stay empty.
        if (!v.empty() || faces_.count > 0) faces_.upload(v, SURFACE);
        f.glEnable(GL_DEPTH_TEST);
        f.glDepthFunc(GL_LEQUAL);
        f.glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the faces toward the camera so, with LEQUAL, they win over the coincident box
        // surfaces.
        f.glPolygonOffset(-1, -1);
        drawSurfaces(faces_, identity, {1, 1, 1, 1}, false, false);
        f.glDisable(GL_POLYGON_OFFSET_FILL);
        f.glDepthFunc(GL_LESS);
        f.glDisable(GL_DEPTH_TEST);
    }

    // The selected box's edges over everything; the busy box pulsing.
    drawLines(selectedEdges_, {1, 1, 1, 1});
    if (in.busy)
        for (const auto& rec : *in.records)
            if (rec->room->id == *in.busy) {
                // Over the level's own sides where they coincide with the box.
                f.glEnable(GL_DEPTH_TEST);
                f.glDepthFunc(GL_LEQUAL);
                f.glEnable(GL_POLYGON_OFFSET_FILL);
                f.glPolygonOffset(-1, -1);
                // Same offset as the faces, so the translucent overlay shows on level sides lying
                // in the box's planes.
                drawSurfaces(meshBatch(rec->mesh), rec->model, withAlpha(busyNow, 0.35), true, false);
                f.glDisable(GL_POLYGON_OFFSET_FILL);
                f.glDepthFunc(GL_LESS);
                f.glDisable(GL_DEPTH_TEST);
                drawLines(busyEdges_, busyNow);
            }

    // The tool's geometry: a preview box, handles.
    if (in.tool) {
        // Two passes: tool items tested against the scene's depth, then those drawn over
        // everything.
        for (bool overScene : {false, true}) {
            if (overScene) f.glDisable(GL_DEPTH_TEST);
            else f.glEnable(GL_DEPTH_TEST);
            for (const auto& t : in.tool->triangles) {
                // Fewer than 3 corners draw nothing; a trailing partial triangle is left out by
                // the loop.
                if (t.overScene != overScene || t.corners.size() < 3) continue;
                std::vector<float> v;
                for (std::size_t i = 0; i + 2 < t.corners.size(); i += 3) {
                    V3 n = normalized(cross(t.corners[i + 1] - t.corners[i], t.corners[i + 2] - t.corners[i]));
                    for (int k = 0; k < 3; ++k) surfaceVertex(v, t.corners[i + k], n, 0, 0, {t.colour.r, t.colour.g, t.colour.b, t.colour.a});
                }
                // tool_ is refilled and drawn per item, switching between surface and line layouts
                // as it goes.
                tool_.upload(v, SURFACE);
                drawSurfaces(tool_, identity, {1, 1, 1, 1}, true, false);
            }
            for (const auto& l : in.tool->lines) {
                if (l.overScene != overScene) continue;
                std::vector<float> v;
                for (const auto& line : l.lines) addLine(v, line, {l.colour.r, l.colour.g, l.colour.b, l.colour.a}, l.dashed);
                tool_.upload(v, LINES);
                drawLines(tool_, {1, 1, 1, 1});
            }
        }
    }
    f.glDepthMask(GL_TRUE);

    // The triad overwrites viewProj_ and the viewport, so it comes after everything else.
    if (in.triad) drawTriad(in);
    f.glDisable(GL_DEPTH_TEST);
    f.glDisable(GL_BLEND);
}

// Draws the orientation cube and axis arrows in a square of side pixels at (x, y), clearing depth
// only inside it through the scissor, then restores the full viewport. viewProj_ and the pixel
// size are switched to the triad's so wide-line widths are in the square's pixels.
void GlScene::drawTriad(const SceneInput& in) {
    auto& f = gl();
    int x = int(std::lround(in.triadX)), y = int(std::lround(in.triadY)), side = int(std::lround(in.triadSide));
    // A nonpositive size draws nothing and leaves the viewport untouched.
    if (side <= 0) return;
    f.glViewport(x, y, side, side);
    f.glEnable(GL_SCISSOR_TEST);
    f.glScissor(x, y, side, side);
    f.glClear(GL_DEPTH_BUFFER_BIT);
    viewProj_ = in.triadViewProj;
    pixelW_ = pixelH_ = side;

    // The cube: top in one shade, front and back in another, left, right and bottom in a third.
    std::vector<float> v;
    const double h = TRIAD_CUBE / 2;
    struct FaceDef {
        TriadPart part;
        int axis;
        int sign;
        Colour shade;
    };
    Colour topShade{0.62f, 0.66f, 0.72f, 1}, frontShade{0.50f, 0.54f, 0.60f, 1}, sideShade{0.40f, 0.43f, 0.48f, 1};
    const FaceDef faces[] = {
        {TriadPart::Right, 0, 1, sideShade}, {TriadPart::Left, 0, -1, sideShade},
        {TriadPart::Top, 1, 1, topShade},    {TriadPart::Bottom, 1, -1, sideShade},
        {TriadPart::Front, 2, 1, frontShade}, {TriadPart::Back, 2, -1, frontShade},
    };
    for (const FaceDef& fd : faces) {
        // The two other axes in cyclic order, e.g. axis 1 gives z and x.
        int a = (fd.axis + 1) % 3, b = (fd.axis + 2) % 3;
        V3 n;
        n[fd.axis] = fd.sign;
        Colour c = in.triadHover == fd.part ? mix(fd.shade, SIGNAL, 0.55) : fd.shade;
        V3 q[4];
        double as[4] = {-h, h, h, -h}, bs[4] = {-h, -h, h, h};
        for (int i = 0; i < 4; ++i) {
            q[i][fd.axis] = fd.sign * h;
            q[i][a] = as[i];
            q[i][b] = bs[i];
        }
        // Reverses the winding on negative faces so it agrees with n: for +x the corners run along
        // y then z and their cross product points along +x; swapping corners 1 and 3 makes it
        // point along -x.
        if (fd.sign < 0) std::swap(q[1], q[3]);
        // Two triangles per quad.
        for (int i : {0, 1, 2, 0, 2, 3}) surfaceVertex(v, q[i], n, 0, 0, c);
    }
    triadCube_.upload(v, SURFACE);
    f.glEnable(GL_DEPTH_TEST);
    f.glDepthMask(GL_TRUE);
    drawSurfaces(triadCube_, Mat4{}, {1, 1, 1, 1}, true, false);

    // The arrows: solid 3 wide in front, dashed 2 wide behind the cube.
    std::vector<float> arrows;
    auto arrowColour = [&](TriadPart a) {
        Colour c = a == TriadPart::X ? ALERT : a == TriadPart::Y ? SIGNAL : UP_AXIS;
        return in.triadHover == a ? mix(c, {1, 1, 1, 1}, 0.4) : c;
    };
    for (TriadPart a : {TriadPart::X, TriadPart::Y, TriadPart::Z}) addWide(arrows, TRIAD_ORIGIN, arrowEnd(a), arrowColour(a), false);
    triadArrows_.upload(arrows, WIDE);
    f.glDepthMask(GL_FALSE);
    // Solid pass: distance -1, so dashing never applies; no depth writes so arrows don't hide each
    // other.
    drawWide(triadArrows_, 3 * in.dpr, {1, 1, 1, 1}, 1e9);
    std::vector<float> dashed;
    for (TriadPart a : {TriadPart::X, TriadPart::Y, TriadPart::Z}) addWide(dashed, TRIAD_ORIGIN, arrowEnd(a), arrowColour(a), true);
    triadArrows_.upload(dashed, WIDE);
    // Second pass only where the arrows lie behind the cube's depth, dashed every 0.06 along their
    // length.
    f.glDepthFunc(GL_GREATER);
    drawWide(triadArrows_, 2 * in.dpr, {1, 1, 1, 0.8f}, 0.06);
    f.glDepthFunc(GL_LESS);
    f.glDepthMask(GL_TRUE);
    f.glDisable(GL_SCISSOR_TEST);
    // Restores the full-window viewport; viewProj_ stays the triad's until the next draw() sets it
    // again.
    f.glViewport(0, 0, int(in.pixelW), int(in.pixelH));
}

}  // namespace cubrik::view
