/*
 * Collects shapes and lines in per-frame lists and draws them with OpenGL, using one shader
 * program for the shapes and another for the lines. Init compiles both and uploads one mesh per
 * kind of shape, and has to succeed before Draw. Each frame then runs Clear, the Add calls and
 * Draw, which drops shapes outside the frustum, uploads the rest as instance data and draws opaque
 * shapes, then see-through ones, then lines. The GL context must be current for Init, for Draw and
 * for the destructor that deletes what Init made.
 */
#include "window/gfx/shape_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "window/gfx/frustum.h"
#include "window/gfx/gl.h"

namespace bistro::gfx {

namespace {

// aModel takes locations 2 to 5, one per column, which is why the colour sits at 6; BuildMesh sets
// up the same numbers. With the light straight down, a top face gets 0.5 + 0.5 + 0.1 = 1.1 and a
// bottom face 0.5 - 0.1 = 0.4. Lit repeats this formula on the CPU, so the two have to change
// together.
constexpr const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uLight;
out vec4 vColor;
// Lit per vertex: a software renderer pays for every pixel's work, and the
// shapes are small and flat-faced enough to look the same.
void main() {
  vec3 n = normalize(mat3(aModel) * aNormal);
  float lit = 0.5 + 0.5 * max(dot(n, -uLight), 0.0) + 0.1 * n.y;
  vColor = vec4(aColor.rgb * lit, aColor.a);
  gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kShapeFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Returns 0 on failure, with the start of the driver's log in `error` if the caller passed one.
unsigned Compile(GLenum type, const char* source, std::string* error) {
  unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

unsigned Link(const char* vertex, const char* fragment, std::string* error) {
  unsigned v = Compile(GL_VERTEX_SHADER, vertex, error);
  // Skipped when the vertex shader failed, so `error` keeps that first message.
  unsigned f = v ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (!v || !f) return 0;
  unsigned p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader still attached is only marked for deletion here and goes when the program does, so
  // neither has to be kept track of.
  glDeleteShader(v);
  glDeleteShader(f);
  int ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shader program: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Vertices as position and normal, six floats each.
void AddVertex(std::vector<float>& v, Vec3 p, Vec3 n) {
  v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// Faces do not share corners, because each corner carries its face's normal: 24 vertices and 36
// indices in all.
void BoxMesh(std::vector<float>& v, std::vector<uint16_t>& idx) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    Vec3 a = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 b = Cross(n, a);
    // Six floats make a vertex, so this is the index the face's first corner will get.
    auto base = static_cast<uint16_t>(v.size() / 6);
    // Goes round the face's edge, so that 0-1-2 and 0-2-3 split it along one diagonal. On the +x
    // face a is +y and b is +z, and the corners (y, z) are (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5)
    // and (-0.5, 0.5).
    for (int i = 0; i < 4; ++i) {
      float sa = (i == 0 || i == 3) ? -0.5f : 0.5f;
      float sb = (i < 2) ? -0.5f : 0.5f;
      AddVertex(v, n * 0.5f + a * sa + b * sb, n);
    }
    idx.insert(idx.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                           static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
  }
}

// A grid of 11 rows by 17 columns, 187 vertices. The last column repeats the first one's positions
// so that the index s + 1 never has to wrap round. The first and last rows collapse onto the
// poles.
void SphereMesh(std::vector<float>& v, std::vector<uint16_t>& idx) {
  constexpr int kRings = 10, kSegments = 16;
  for (int r = 0; r <= kRings; ++r) {
    float phi = kPi * static_cast<float>(r) / kRings;
    for (int s = 0; s <= kSegments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / kSegments;
      Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      AddVertex(v, n * 0.5f, n);
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // `a` is a grid point and `b` the one below it in the next row. The first cell has a = 0 and
      // b = 17, giving the triangles 0-17-1 and 1-17-18.
      auto a = static_cast<uint16_t>(r * (kSegments + 1) + s);
      auto b = static_cast<uint16_t>(a + kSegments + 1);
      idx.insert(idx.end(), {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b,
                             static_cast<uint16_t>(b + 1)});
    }
}

// The side is 21 pairs of bottom and top vertices, the last pair closing the seam at the first
// one's place.
void CylinderMesh(std::vector<float>& v, std::vector<uint16_t>& idx) {
  constexpr int kSegments = 20;
  for (int s = 0; s <= kSegments; ++s) {
    float theta = 2 * kPi * static_cast<float>(s) / kSegments;
    Vec3 n{std::cos(theta), 0, std::sin(theta)};
    AddVertex(v, Vec3{n.x * 0.5f, -0.5f, n.z * 0.5f}, n);
    AddVertex(v, Vec3{n.x * 0.5f, 0.5f, n.z * 0.5f}, n);
  }
  for (int s = 0; s < kSegments; ++s) {
    // Even indices are at the bottom, odd ones at the top: the first strip is 0-1-2 and 1-3-2.
    auto a = static_cast<uint16_t>(s * 2);
    idx.insert(idx.end(), {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 2),
                           static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 2)});
  }
  // The caps need vertices of their own, since their normals point along y and not outwards. Each
  // is a fan of 20 triangles round a centre vertex, with 21 on the rim, so the last triangle
  // reaches centre + 21.
  for (float y : {-0.5f, 0.5f}) {
    Vec3 n{0, y * 2, 0};
    auto centre = static_cast<uint16_t>(v.size() / 6);
    AddVertex(v, Vec3{0, y, 0}, n);
    for (int s = 0; s <= kSegments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / kSegments;
      AddVertex(v, Vec3{std::cos(theta) * 0.5f, y, std::sin(theta) * 0.5f}, n);
    }
    for (int s = 0; s < kSegments; ++s)
      idx.insert(idx.end(), {centre, static_cast<uint16_t>(centre + 1 + s), static_cast<uint16_t>(centre + 2 + s)});
  }
}

}  // namespace

// Makes no GL calls, so a batch can be constructed before there is a context.
ShapeBatch::ShapeBatch() {
  for (auto& kind : batches_)
    for (auto& pass : kind) pass.reserve(1024);
  lines_.reserve(4096);
}

// Handles stay 0 until they are made, so this also cleans up after an Init that stopped half way.
ShapeBatch::~ShapeBatch() {
  for (Mesh& m : meshes_) {
    for (Instances& pass : m.passes) {
      if (pass.vao) glDeleteVertexArrays(1, &pass.vao);
      if (pass.buffer) glDeleteBuffers(1, &pass.buffer);
    }
    unsigned buffers[2] = {m.vbo, m.ibo};
    for (unsigned b : buffers)
      if (b) glDeleteBuffers(1, &b);
  }
  if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
  if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
  if (program_) glDeleteProgram(program_);
  if (lineProgram_) glDeleteProgram(lineProgram_);
}

void ShapeBatch::BuildMesh(Mesh& mesh, const std::vector<float>& vertices, const std::vector<uint16_t>& indices) {
  glGenBuffers(1, &mesh.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  mesh.indexCount = static_cast<int>(indices.size());
  // Each pass shares the mesh and has instances of its own.
  for (Instances& pass : mesh.passes) {
    // One vertex array per pass, because the array remembers which instance buffer its attributes
    // read from.
    glGenVertexArrays(1, &pass.vao);
    glBindVertexArray(pass.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The index buffer binding is stored in the bound vertex array, so this has to come after
    // glBindVertexArray. The array buffer is different: each glVertexAttribPointer call captures
    // the one bound at that moment, so the mesh and instance buffers can take turns.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glGenBuffers(1, &pass.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, pass.buffer);
    // A mat4 attribute is fed as four vec4 columns: column 2 goes to location 4 at byte offset 32.
    // The offsets count from the start of Instance, so `model` has to stay its first member.
    for (int col = 0; col < 4; ++col) {
      GLuint loc = static_cast<GLuint>(2 + col);
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<const void*>(static_cast<std::size_t>(col) * 4 * sizeof(float)));
      // Moves on once per instance instead of once per vertex.
      glVertexAttribDivisor(loc, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    // Unbound so that a later index buffer binding does not end up in this vertex array.
    glBindVertexArray(0);
  }
}
// Stops at the first program that fails to build, and makes the meshes only once both are there.
bool ShapeBatch::Init(std::string* error) {
  program_ = Link(kShapeVertex, kShapeFragment, error);
  lineProgram_ = program_ ? Link(kLineVertex, kLineFragment, error) : 0;
  if (!program_ || !lineProgram_) return false;
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  light_ = glGetUniformLocation(program_, "uLight");
  lineViewProjection_ = glGetUniformLocation(lineProgram_, "uViewProjection");

  std::vector<float> v;
  std::vector<uint16_t> idx;
  BoxMesh(v, idx);
  BuildMesh(meshes_[static_cast<int>(ShapeKind::Box)], v, idx);
  v.clear(), idx.clear();
  SphereMesh(v, idx);
  BuildMesh(meshes_[static_cast<int>(ShapeKind::Sphere)], v, idx);
  v.clear(), idx.clear();
  CylinderMesh(v, idx);
  BuildMesh(meshes_[static_cast<int>(ShapeKind::Cylinder)], v, idx);

  glGenVertexArrays(1, &lineVao_);
  glBindVertexArray(lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        reinterpret_cast<const void*>(offsetof(LineVertex, color)));
  glBindVertexArray(0);
  // One check for all the calls above. GL keeps an error flag until it is read, so an error left
  // over from earlier GL code would be reported here too.
  if (glGetError() != GL_NO_ERROR) {
    if (error) *error = "OpenGL reported an error while making the shapes";
    return false;
  }
  return true;
}

void ShapeBatch::Clear() {
  for (auto& kind : batches_)
    for (auto& pass : kind) pass.clear();
  lines_.clear();
  // Draw only ever adds to culled_, so this is where it goes back to zero.
  added_ = culled_ = 0;
}

void ShapeBatch::Add(ShapeKind kind, const Mat4& model, Color color) {
  Instance i;
  // Both sides are 16 column-major floats, the order the vertex attributes expect.
  std::memcpy(i.model, model.m, sizeof i.model);
  i.color[0] = color.r, i.color[1] = color.g, i.color[2] = color.b, i.color[3] = color.a;
  // An alpha of exactly 1 counts as opaque; anything below it goes to the blended pass.
  batches_[static_cast<int>(kind)][color.a < 1 ? kSeeThrough : kOpaque].push_back(i);
  ++added_;
}

// Adds three shapes, a cylinder and a whole sphere at each end. Radius 0.5 and height 2 give d = 1
// and body = 1, with spheres centred at y = -0.5 and 0.5 whose tips reach -1 and 1. A height below
// the diameter gives a body of 0, and both spheres sit at the centre.
void ShapeBatch::AddCapsule(const Mat4& placement, float radius, float height, Color color) {
  float d = radius * 2;
  float body = std::max(height - d, 0.0f);
  Add(ShapeKind::Cylinder, placement * Mat4::Scaling({d, body, d}), color);
  // The scaling is on the right, so it acts first and does not stretch the offset to the end.
  for (float end : {-0.5f, 0.5f})
    Add(ShapeKind::Sphere, placement * Mat4::Translation({0, end * body, 0}) * Mat4::Scaling({d, d, d}), color);
}

void ShapeBatch::AddLine(Vec3 a, Vec3 b, Color color) {
  lines_.push_back({{a.x, a.y, a.z}, {color.r, color.g, color.b, color.a}});
  lines_.push_back({{b.x, b.y, b.z}, {color.r, color.g, color.b, color.a}});
}

// Counted apart from the lists, because DrawList removes culled shapes from them.
std::size_t ShapeBatch::shapeCount() const { return added_; }

void ShapeBatch::DrawList(Mesh& mesh, Instances& gl, std::vector<Instance>& list, const Frustum& sight) {
  const std::size_t before = list.size();
  // The shapes out of sight leave the list itself, so a second Draw without a new Clear and Add
  // starts from what the first one kept. The survivors stay in the order they were added.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Instance& i) {
                              Mat4 model;
                              std::memcpy(model.m, i.model, sizeof model.m);
                              return !sight.UnitShapeVisible(model);
                            }),
             list.end());
  culled_ += before - list.size();
  if (list.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, gl.buffer);
  if (list.size() > gl.capacity) {
    // Sized by the vector's capacity, not its length, so the GL buffer is made anew only after the
    // vector itself has grown. With 1024 reserved, a first upload of 10 shapes already makes room
    // for 1024.
    gl.capacity = list.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.capacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data());
  glBindVertexArray(gl.vao);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(list.size()));
}

void ShapeBatch::Draw(const Mat4& viewProjection, Vec3 light) {
  glEnable(GL_DEPTH_TEST);
  // A mirroring projection reverses the winding of every triangle, so culling by winding would
  // drop the wrong sides.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m);
  // The shader uses the direction as it comes, so it has to be of unit length here.
  Vec3 l = Normalized(light);
  glUniform3f(light_, l.x, l.y, l.z);
  const Frustum sight(viewProjection);
  for (int pass = 0; pass < kPasses; ++pass) {
    // Blending stays on from here, so the lines below honour their alpha as well; it is still on
    // when Draw returns.
    if (pass == kSeeThrough) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    for (int k = 0; k < kShapeKinds; ++k) DrawList(meshes_[k], meshes_[k].passes[pass], batches_[k][pass], sight);
  }
  if (!lines_.empty()) {
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, viewProjection.m);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Grows the same way as the instance buffers in DrawList. Lines are not tested against the
    // frustum.
    if (lines_.size() > lineCapacity_) {
      lineCapacity_ = lines_.capacity();
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_ * sizeof(LineVertex)), nullptr,
                   GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(lines_.size() * sizeof(LineVertex)), lines_.data());
    glBindVertexArray(lineVao_);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines_.size()));
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

Color Lit(Color c, Vec3 normal, Vec3 lightDirection) {
  // As the shapes' vertex shader has it.
  Vec3 n = Normalized(normal), l = Normalized(lightDirection);
  float lit = 0.5f + 0.5f * std::max(Dot(n, l * -1.0f), 0.0f) + 0.1f * n.y;
  auto channel = [&](float v) { return std::min(v * lit, 1.0f); };
  return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

}  // namespace bistro::gfx
