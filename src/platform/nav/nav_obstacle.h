#pragma once
// Something that stands in the agents' way while it is enabled on an active
// object, and not once it is switched off: a door, a queue barrier, the chairs
// put out for a dinner. Agents plan round it; switching it does not touch the
// rest of the walkable surface.
#include "platform/core/scene.h"
#include "platform/data/fields.h"

namespace bistro {

class Navigation;

enum class NavObstacleShape { Box = 0, Cylinder = 1 };
template <>
struct EnumTraits<NavObstacleShape> {
  static constexpr std::string_view name = "NavObstacleShape";
  static constexpr EnumEntry entries[] = {{"Box", 0}, {"Cylinder", 1}};
};

class NavObstacle : public Component {
  BISTRO_COMPONENT(NavObstacle)
 public:
  ~NavObstacle() override;

  NavObstacleShape shape = NavObstacleShape::Box;
  Vec3 center{};          // local to the object
  Vec3 size{1, 1, 1};     // the box, before the object's scale
  float radius = 0.5f;    // the cylinder
  float height = 2.0f;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Standing in the way right now.
  bool isCarving() const { return nav_ != nullptr; }

  // Where it stands: world centre, half extents (the cylinder's radius in x
  // and z) and its turn about the vertical axis.
  struct Footprint {
    Vec3 center;
    Vec3 halfExtents;
    float yaw = 0;  // radians
    bool cylinder = false;
  };
  Footprint WorldFootprint() const;

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
  unsigned int ref_ = 0;  // its entry in the tile cache, 0 while not placed
};

}  // namespace bistro
