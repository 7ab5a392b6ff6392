#pragma once
// The edit view's drawing: GL buffers and shaders, and one frame drawn from plain inputs.
// Only EditView uses it; it must be made, used and freed with the view's context current.
#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/state/Settings.h"
#include "cubrik/view/Drawn.h"
#include "cubrik/view/LevelGeometry.h"
#include "cubrik/view/RoomRecord.h"
#include "cubrik/view/TexturePictures.h"
#include "cubrik/view/Triad.h"
#include "cubrik/view/ViewTool.h"

class QOpenGLTexture;

namespace cubrik::view {

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
};

// Everything one frame needs, as plain values.
struct SceneInput {
    unsigned version = 0;            // changes whenever the boxes' drawing may change
    Mat4 viewProj;
    V3 eye;
    double pixelW = 1, pixelH = 1;  // device pixels of the target
    double dpr = 1;                  // device pixels a logical pixel
    const std::vector<RoomRecordRef>* records = nullptr;
    LevelGeometryRef level;          // of the last build, if any
    const BuildShown* build = nullptr;
    bool buildCurrent = false;
    std::optional<std::string> selected, busy;
    double busyPhase = 0;            // 0 to 1: how far towards the busy colour
    Look look = Look::Wire;
    Lines lines = Lines::Edges;
    bool grid = true;
    double gridStep = 20;
    bool dark = true;
    double light = 1;                // the level's light, for the textured look
    std::shared_ptr<const TexturePictures> pack;
    std::optional<FaceId> pickedFace, hoverFace;
    std::optional<std::pair<std::string, FaceId>> highlight;
    const ToolGeometry* tool = nullptr;
    // The triad, when drawn: its square in device pixels from the bottom left, its camera.
    bool triad = false;
    double triadX = 0, triadY = 0, triadSide = 0;
    Mat4 triadViewProj;
    std::optional<TriadPart> triadHover;
};

class GlScene {
public:
    GlScene();
    ~GlScene();
    // Builds the shader programs; fails when one doesn't compile or link, and then the scene
    // must not draw.
    Status init();
    // Draws the frame into the bound framebuffer.
    void draw(const SceneInput& in);
    // Colours the view draws with.
    static Colour background(bool dark);

private:
    struct Batch {
        QOpenGLVertexArrayObject vao;
        QOpenGLBuffer vbo{QOpenGLBuffer::VertexBuffer};
        int count = 0;
        int kind = 0;
        int layout = -1;  // the kind the attributes are set for
        void upload(const std::vector<float>& data, int kind);
        void draw(unsigned mode);
    };

    void drawSurfaces(Batch& b, const Mat4& model, Colour mul, bool lit, bool shell,
                      const std::vector<Span>* clip = nullptr, QOpenGLTexture* tex = nullptr);
    void drawLines(Batch& b, Colour mul);
    void drawWide(Batch& b, double width, Colour mul, double dash);
    Batch& meshBatch(const MeshRef& mesh);
    QOpenGLTexture* texture(const std::shared_ptr<const TexturePictures>& pack, int tex);
    void rebuildLevel(const SceneInput& in);
    void rebuildBoxes(const SceneInput& in);
    void drawTriad(const SceneInput& in);

    std::unique_ptr<QOpenGLShaderProgram> surface_, plain_, lines_, wide_;
    Mat4 viewProj_;
    double pixelW_ = 1, pixelH_ = 1;
    double tint_ = 1;
    unsigned boxesOf_ = ~0u;
    bool boxesPreview_ = false;

    std::map<const Mesh*, std::unique_ptr<Batch>> meshes_;
    std::map<int, std::unique_ptr<QOpenGLTexture>> textures_;
    std::shared_ptr<const TexturePictures> texturesOf_;  // held, like the build geometry

    // Level geometry, rebuilt when the build changes.
    LevelGeometryRef levelOf_;  // held, so that a new build can't take its address
    std::unordered_set<std::string> builtAround_;  // turned solids the build has segments around
    std::map<int, std::unique_ptr<Batch>> sides_;  // by texture
    Batch outline_, cubes_;
    // Grates and illusions by texture.
    std::vector<std::pair<int, std::unique_ptr<Batch>>> grates_, illusions_;
    // Boxes: rebuilt each frame the inputs differ.
    Batch roomShells_, solidShells_, edges_, overEdges_, selectedEdges_, busyEdges_, faces_, grid_;
    Batch tool_;
    Batch triadCube_, triadArrows_;
};

}  // namespace cubrik::view
