#pragma once
// The fly-through's drawing: one mesh of every drawn side with one shader program, the doors,
// the sprites with another, the stand-ins in plain colours, colours looked up by palette index and light row in the pack's colour
// table. No widget: a view or a benchmark drives it with a current OpenGL 3.3 context.
#include "cubrik/Result.h"
#include "cubrik/fly/FlyMesh.h"
#include "cubrik/fly/Pack.h"
#include "cubrik/app/fly/PackTextures.h"

#include <QMatrix4x4>

#include <memory>

class QOpenGLShaderProgram;
class QOpenGLBuffer;
class QOpenGLVertexArrayObject;

namespace cubrik::scene {

enum class Look {
    Textured,  // the pack's textures; without a pack, as Untextured
    Untextured,  // grey by light and by the way each side faces, tiles outlined
    Flat,        // one colour by light: the plainest draw, for measuring what textures cost
};

class FlyRenderer {
public:
    FlyRenderer();
    ~FlyRenderer();

    // Compiles the shader programs; fails when the context can't.
    Status init();
    // Uploads a mesh, replacing the last.
    void setMesh(const FlyMesh& mesh);
    // Uploads only the doors (as they move) or the stand-ins (when one goes).
    void setDoors(const std::vector<float>& doors);
    void setShapes(const std::vector<float>& shapes);
    // Uploads a pack's textures, or drops them (nullptr). Fails when the renderer can't hold them.
    Status setPack(const Pack* pack);
    bool hasPack() const { return textures_.ready(); }
    // Draws the meshes seen through `view` and `projection` at `seconds` into the sliding
    // textures' clock. The caller clears the frame.
    void draw(const QMatrix4x4& projection, const QMatrix4x4& view, float seconds, Look look);
    // Frees every GL object; needs the context current.
    void release();

private:
    struct Mesh;
    void upload(Mesh& m, const std::vector<float>& data, int floatsPerVertex, const std::vector<int>& widths);

    std::unique_ptr<QOpenGLShaderProgram> textured_, solid_, plain_, flat_, untextured_, sprites_, shapes_;
    int solidVertices_ = 0;
    int plainVertices_ = 0;
    std::unique_ptr<Mesh> level_, spriteMesh_, doorMesh_, shapeMesh_;
    PackTextures textures_;
};

}  // namespace cubrik::scene
