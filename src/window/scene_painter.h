#pragma once
// Draws whatever the scene holds, with no assets: each object by its
// components and, for pooled objects, by its kind. Colliders become boxes,
// spheres and capsules; trigger zones floor pads; characters capsules in the
// colour of their role; food, dishes, trays, plates and banknotes shapes in
// the colour of their kind, so a stack shows as the pile it is; world texts
// and world-space images become labels and fill squares. New content shows
// up as soon as the scene holds it, with no change here.
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "window/gfx/mat4.h"
#include "window/gfx/shape_batch.h"
#include "window/palette.h"

namespace bistro {

class GameObject;
class World;

struct WorldLabel {
  Vec3 at;
  std::string_view text;  // valid until the scene next changes
  Color color;
  bool small = false;     // names of stations, under the big labels
};

// A floor square that fills up: a purchase zone's progress.
struct FillSquare {
  gfx::Mat4 placement;
  float fill = 0;
};

struct PaintOptions {
  bool walkable = false;  // the walkable surface's polygons
  bool paths = false;     // authored paths and where agents are going
  bool names = true;      // station names under their pads
};

class ScenePainter {
 public:
  ScenePainter();

  // Fills `shapes` (cleared first) and the labels from `world`'s scene.
  void Paint(World& world, gfx::ShapeBatch& shapes, const PaintOptions& options);

  const std::vector<WorldLabel>& labels() const { return labels_; }
  // Where the cook stands, for the camera; false when the scene has none.
  bool cookFound() const { return cookFound_; }
  Vec3 cookPosition() const { return cookPosition_; }
  std::size_t objectsVisited() const { return visited_; }

 private:
  void Visit(const GameObject& o, const gfx::Mat4& parent, bool underTray, bool underCharacter);
  // True when the object's children are parts of its look, not to be drawn.
  bool PaintPooled(const GameObject& o, PoolTypes kind, const gfx::Mat4& m);
  void PaintCharacter(const GameObject& o, const gfx::Mat4& m, Vec3 center, float radius, float height);
  void PaintWalkable(World& world);
  void AddName(Vec3 at, std::string_view name);

  gfx::ShapeBatch* shapes_ = nullptr;
  PaintOptions options_;
  std::vector<WorldLabel> labels_;
  bool cookFound_ = false;
  Vec3 cookPosition_{};
  std::size_t visited_ = 0;
};

// The role a character plays, from its tag and the kinds of its components.
Role RoleOf(const GameObject& o);
// The pooled kind an object's name says it is; None for any other name.
PoolTypes KindOfName(std::string_view name);
// Whether a root object is a screen overlay (some of its children are laid
// out on the screen), which the overlay draws rather than the scene.
bool IsOverlayRoot(const GameObject& root);

}  // namespace bistro
