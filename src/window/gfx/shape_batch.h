#pragma once
// Flat-shaded primitive shapes drawn in instanced batches, one draw call per
// kind of shape (and one more for the see-through ones), plus coloured
// lines. Knows nothing of the game: callers add shapes by placement and
// colour each frame and draw them all at once; shapes out of the camera's
// sight are left out before anything reaches the renderer. The per-frame
// lists keep their capacity, so a steady frame allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "window/gfx/mat4.h"

namespace bistro::gfx {

class Frustum;

// Unit shapes: a cube of side 1, a sphere of diameter 1 and a cylinder of
// diameter 1 and height 1 along y, each centred on the origin.
enum class ShapeKind : uint8_t { Box, Sphere, Cylinder };
inline constexpr int kShapeKinds = 3;

class ShapeBatch {
 public:
  ShapeBatch();
  ~ShapeBatch();
  ShapeBatch(const ShapeBatch&) = delete;
  ShapeBatch& operator=(const ShapeBatch&) = delete;

  // False with `error` set when the GL objects could not be made.
  bool Init(std::string* error);

  void Clear();
  void Add(ShapeKind kind, const Mat4& model, Color color);
  // A capsule of total `height` (caps included) along the model's y axis.
  void AddCapsule(const Mat4& placement, float radius, float height, Color color);
  void AddLine(Vec3 a, Vec3 b, Color color);

  // Both sides of every face are lit the same, so a mirroring projection
  // (a left-handed world) draws as well as a plain one.
  void Draw(const Mat4& viewProjection, Vec3 lightDirection);

  // Shapes added since the last Clear, and of them those the last Draw left
  // out as out of sight.
  std::size_t shapeCount() const;
  std::size_t culledCount() const { return culled_; }
  std::size_t lineCount() const { return lines_.size() / 2; }

 private:
  struct Instance {
    float model[16];
    float color[4];
  };
  struct LineVertex {
    float p[3];
    float color[4];
  };
  // Opaque shapes are drawn first with blending off, which a software
  // renderer does much faster; the see-through ones after them.
  enum Pass { kOpaque, kSeeThrough, kPasses };
  struct Instances {
    unsigned vao = 0, buffer = 0;
    std::size_t capacity = 0;  // instances the GL buffer holds
  };
  struct Mesh {
    unsigned vbo = 0, ibo = 0;
    int indexCount = 0;
    Instances passes[kPasses];
  };

  void BuildMesh(Mesh& mesh, const std::vector<float>& vertices, const std::vector<uint16_t>& indices);
  void DrawList(Mesh& mesh, Instances& gl, std::vector<Instance>& list, const Frustum& sight);

  unsigned program_ = 0, lineProgram_ = 0;
  int viewProjection_ = -1, light_ = -1, lineViewProjection_ = -1;
  Mesh meshes_[kShapeKinds];
  std::vector<Instance> batches_[kShapeKinds][kPasses];
  std::size_t added_ = 0, culled_ = 0;
  unsigned lineVao_ = 0, lineVbo_ = 0;
  std::size_t lineCapacity_ = 0;
  std::vector<LineVertex> lines_;
};

// The shade a face pointing along `normal` gets from the shapes' light
// (towards `lightDirection`), for drawing something flat in the same light.
Color Lit(Color color, Vec3 normal, Vec3 lightDirection);

}  // namespace bistro::gfx
