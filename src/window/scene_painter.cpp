#include "window/scene_painter.h"

#include <algorithm>
#include <cmath>

#include "frame/pool.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_polygons.h"
#include "platform/path/spline_path.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/present/mesh_renderer.h"
#include "platform/present/world_text.h"
#include "platform/ui/ui.h"

namespace bistro {

using gfx::Mat4;
using gfx::ShapeKind;

namespace {

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Vec3 Column(const Mat4& m, int i) { return {m.m[i * 4], m.m[i * 4 + 1], m.m[i * 4 + 2]}; }
void SetColumn(Mat4& m, int i, Vec3 v) {
  m.m[i * 4] = v.x;
  m.m[i * 4 + 1] = v.y;
  m.m[i * 4 + 2] = v.z;
}

// A box's footprint laid flat on its own bottom, a few centimetres thick;
// never under the floor, where zones centred on the ground reach.
Mat4 FloorPad(const Mat4& box, float thickness) {
  Mat4 pad = box;
  Vec3 up = Column(box, 1);
  float height = Length(up);
  Vec3 centre = box.translation();
  SetColumn(pad, 1, height > 1e-6f ? up * (thickness / height) : Vec3{0, thickness, 0});
  Vec3 bottom = centre - up * 0.5f;
  bottom.y = std::max(bottom.y, 0.0f) + thickness * 0.5f + 0.01f;
  pad.m[12] = bottom.x, pad.m[13] = bottom.y, pad.m[14] = bottom.z;
  return pad;
}

// The component that makes an object what it is, for its colour: the first
// one that is not an engine part every object may have.
std::string_view StationName(const GameObject& o) {
  for (const auto& c : o.components()) {
    std::string_view t = c->TypeName();
    if (dynamic_cast<const Collider*>(c.get()) || t == "MeshRenderer" || t == "WorldText" || t == "Rigidbody" ||
        t == "RectTransform" || t == "Text" || t == "Image")
      continue;
    return t;
  }
  return o.name();
}

// The window draws the ground itself, at height 0; slabs under it (the
// restaurant's walkable floor sits just below the cook's feet) would only
// cover it.
bool BelowGround(const Mat4& box) {
  float top = box.m[13] + 0.5f * (std::fabs(box.m[1]) + std::fabs(box.m[5]) + std::fabs(box.m[9]));
  return top < -0.005f;
}

// How near two zones' names may be, on the floor, and both be written.
constexpr float kNameSpacing = 0.75f;

Mat4 LocalPlacement(const GameObject& o) {
  return Mat4::Placement(o.localPosition(), o.localRotation(), o.localScale());
}

}  // namespace

PoolTypes KindOfName(std::string_view name) {
  const EnumEntry* e = EnumInfoOf<PoolTypes>().Find(name);
  return e ? static_cast<PoolTypes>(e->value) : PoolTypes::None;
}

Role RoleOf(const GameObject& o) {
  bool walks = o.CompareTag("Player") || o.GetComponent<CharacterController>() || o.GetComponent<NavMeshAgent>() ||
               KindOfName(o.name()) == PoolTypes::Customer;
  if (!walks) return Role::Other;
  if (o.CompareTag("Player")) return Role::Cook;
  auto has = [&](std::string_view part) {
    for (const auto& c : o.components())
      if (Contains(c->TypeName(), part)) return true;
    return false;
  };
  if (KindOfName(o.name()) == PoolTypes::Customer || has("Customer")) return Role::Customer;
  if (has("Opponent") || has("Rival")) return Role::Rival;
  // Whoever else walks the restaurant works in it.
  return Role::Helper;
}

bool IsOverlayRoot(const GameObject& root) {
  // A canvas holds laid-out children beside managers of its own (the event
  // log's, a panel's) that have no rect.
  if (root.GetComponent<RectTransform>()) return false;
  for (const GameObject* child : root.children())
    if (child->GetComponent<RectTransform>()) return true;
  return false;
}

ScenePainter::ScenePainter() { labels_.reserve(512); }

void ScenePainter::Paint(World& world, gfx::ShapeBatch& shapes, const PaintOptions& options) {
  shapes_ = &shapes;
  options_ = options;
  shapes.Clear();
  labels_.clear();
  cookFound_ = false;
  visited_ = 0;
  for (const GameObject* root : world.scene.roots()) {
    if (!root->activeInHierarchy() || IsOverlayRoot(*root)) continue;
    Visit(*root, Mat4::Identity(), false, false);
  }
  if (options.walkable) PaintWalkable(world);
}

void ScenePainter::AddName(Vec3 at, std::string_view name) {
  // Zones stacked on one spot (a pile and its collect zone) would write
  // their names over each other into something unreadable: the first says it.
  for (const WorldLabel& l : labels_)
    if (l.small && std::fabs(l.at.x - at.x) < kNameSpacing && std::fabs(l.at.z - at.z) < kNameSpacing) return;
  labels_.push_back({at, name, {0.25f, 0.25f, 0.25f, 1}, true});
}

void ScenePainter::PaintCharacter(const GameObject& o, const Mat4& m, Vec3 center, float radius, float height) {
  Role role = RoleOf(o);
  Color c = palette::ForRole(role);
  Mat4 at = m * Mat4::Translation(center);
  shapes_->AddCapsule(at, radius, height, c);
  // A cap over the face shows which way the character looks.
  shapes_->Add(ShapeKind::Box,
               at * Mat4::Translation({0, height * 0.25f, radius * 0.8f}) *
                   Mat4::Scaling({radius * 0.9f, radius * 0.35f, radius * 0.7f}),
               Darker(c, 0.55f));
  if (role == Role::Cook && !cookFound_) {
    cookFound_ = true;
    cookPosition_ = m.translation();
  }
}

bool ScenePainter::PaintPooled(const GameObject& o, PoolTypes kind, const Mat4& m) {
  switch (kind) {
    case PoolTypes::FoodBox: {
      PoolTypes food = PoolTypes::None;
      if (auto* box = o.GetComponent<FoodElementStackManager>()) food = box->foodType;
      Color c = food == PoolTypes::None ? palette::ForKind(kind) : palette::ForKind(food);
      shapes_->Add(ShapeKind::Box, m * Mat4::Translation({0, 0.15f, 0}) * Mat4::Scaling({0.45f, 0.3f, 0.45f}), c);
      return true;
    }
    case PoolTypes::Plate:
    case PoolTypes::PlateReady: {
      shapes_->Add(ShapeKind::Cylinder, m * Mat4::Translation({0, 0.025f, 0}) * Mat4::Scaling({0.55f, 0.05f, 0.55f}),
                   palette::kPlate);
      PoolTypes dish = PoolTypes::None;
      if (auto* plate = o.GetComponent<PlateElementStackManager>()) dish = plate->plateType;
      if (dish != PoolTypes::None)
        shapes_->Add(ShapeKind::Sphere, m * Mat4::Translation({0, 0.1f, 0}) * Mat4::Scaling({0.38f, 0.2f, 0.38f}),
                     palette::ForKind(dish));
      return true;
    }
    case PoolTypes::Tray: {
      Color c = palette::ForKind(kind);
      if (const GameObject* model = o.Find("Model"))
        if (auto* r = model->GetComponent<MeshRenderer>(); r && model->activeSelf())
          c = palette::ForTrayMaterial(r->material);
      shapes_->Add(ShapeKind::Box, m * Mat4::Translation({0, 0.03f, 0}) * Mat4::Scaling({0.9f, 0.06f, 0.6f}), c);
      return false;
    }
    case PoolTypes::MoneyPrefab:
      shapes_->Add(ShapeKind::Box, m * Mat4::Translation({0, 0.05f, 0}) * Mat4::Scaling({0.5f, 0.1f, 0.26f}),
                   palette::ForKind(kind));
      return true;
    case PoolTypes::TakeAwayBag:
      shapes_->Add(ShapeKind::Box, m * Mat4::Translation({0, 0.22f, 0}) * Mat4::Scaling({0.35f, 0.45f, 0.25f}),
                   palette::ForKind(kind));
      return true;
    case PoolTypes::Customer:  // a character: drawn by its body
      return false;
    case PoolTypes::PvPOrder:
      shapes_->Add(ShapeKind::Box, m * Mat4::Translation({0, 0.05f, 0}) * Mat4::Scaling({0.4f, 0.1f, 0.4f}),
                   palette::ForKind(kind));
      return true;
    default:
      if (IsFoodKind(kind)) {
        shapes_->Add(ShapeKind::Sphere, m * Mat4::Translation({0, 0.15f, 0}) * Mat4::Scaling({0.32f, 0.3f, 0.32f}),
                     palette::ForKind(kind));
        return true;
      }
      return false;
  }
}

void ScenePainter::Visit(const GameObject& o, const Mat4& parent, bool underTray, bool underCharacter) {
  ++visited_;
  Mat4 m = parent * LocalPlacement(o);
  PoolTypes kind = KindOfName(o.name());
  bool skipChildren = false;
  if (kind != PoolTypes::None) skipChildren = PaintPooled(o, kind, m);

  bool padNamed = false;
  // A character whose mover is not walking it (the cook on a rigid body, a
  // customer led along its path with its agent off) is drawn from its first
  // solid collider, as a capsule rather than a crate, or else from its agent.
  const Component* body = nullptr;
  const Role role = RoleOf(o);
  const auto* mover = o.GetComponent<NavMeshAgent>();
  if (role != Role::Other && !o.GetComponent<CharacterController>() && !(mover && mover->enabled())) {
    for (const auto& owned : o.components()) {
      auto* col = dynamic_cast<const Collider*>(owned.get());
      if (col && col->enabled() && !col->isTrigger) {
        body = col;
        break;
      }
    }
    if (auto* box = dynamic_cast<const BoxCollider*>(body))
      PaintCharacter(o, m, box->center, std::min(box->size.x, box->size.z) * 0.5f, box->size.y);
    else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(body))
      PaintCharacter(o, m, capsule->center, capsule->radius, capsule->height);
    else if (mover)
      PaintCharacter(o, m, {0, mover->height * 0.5f, 0}, mover->radius * 0.8f, mover->height);
    else
      PaintCharacter(o, m, {0, 0.9f, 0}, 0.35f, 1.8f);
  }
  // Zones a character carries about (its reach, the cook's money pickup) are
  // not places on the floor: the character shows where they are.
  underCharacter = underCharacter || role != Role::Other;
  for (const auto& owned : o.components()) {
    const Component* c = owned.get();
    if (!c->enabled() || c == body) continue;
    if (auto* cc = dynamic_cast<const CharacterController*>(c)) {
      PaintCharacter(o, m, cc->center, cc->radius, cc->height);
    } else if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
      Mat4 shape = m * Mat4::Translation(box->center) * Mat4::Scaling(box->size);
      Color col = palette::ForName(StationName(o));
      if (box->isTrigger) {
        if (underCharacter) continue;
        shapes_->Add(ShapeKind::Box, FloorPad(shape, 0.04f), col);
        if (options_.names && !padNamed && o.GetComponent<WorldText>() == nullptr) {
          padNamed = true;
          AddName(FloorPad(shape, 0.04f).translation(), o.name());
        }
      } else if (!BelowGround(shape)) {
        shapes_->Add(ShapeKind::Box, shape, col);
      }
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
      float d = sphere->radius * 2;
      shapes_->Add(ShapeKind::Sphere, m * Mat4::Translation(sphere->center) * Mat4::Scaling({d, d, d}),
                   palette::ForName(StationName(o)));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
      Mat4 at = m * Mat4::Translation(capsule->center);
      if (capsule->direction == 0) at = at * Mat4::Rotation(Quat::Euler(0, 0, 90));
      if (capsule->direction == 2) at = at * Mat4::Rotation(Quat::Euler(90, 0, 0));
      shapes_->AddCapsule(at, capsule->radius, capsule->height, palette::ForName(StationName(o)));
    } else if (auto* agent = dynamic_cast<const NavMeshAgent*>(c)) {
      if (!o.GetComponent<CharacterController>())
        PaintCharacter(o, m, {0, agent->height * 0.5f, 0}, agent->radius * 0.8f, agent->height);
      if (options_.paths) shapes_->AddLine(m.translation(), agent->destination(), palette::kPath);
    } else if (auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
      if (!underTray && kind == PoolTypes::None)
        shapes_->Add(ShapeKind::Box, m * Mat4::Translation({0, 0.25f, 0}) * Mat4::Scaling({0.5f, 0.5f, 0.5f}),
                     palette::ForName(mesh->material));
    } else if (auto* text = dynamic_cast<const WorldText*>(c)) {
      if (!text->text.empty()) labels_.push_back({m.translation(), text->text, text->color, false});
    } else if (auto* uiText = dynamic_cast<const Text*>(c)) {
      if (!uiText->text.empty()) labels_.push_back({m.translation(), uiText->text, uiText->color, false});
    } else if (auto* image = dynamic_cast<const Image*>(c)) {
      // A world-space image is a floor marker; one that fills is a purchase
      // zone's progress: a dark square with the paid part in its colour.
      Mat4 square = m * Mat4::Translation({0, 0.03f, 0}) * Mat4::Scaling({1.6f, 0.02f, 1.6f});
      shapes_->Add(ShapeKind::Box, square, {0.2f, 0.2f, 0.2f, 0.8f});
      float fill = image->fillAmount();
      if (fill > 0)
        shapes_->Add(ShapeKind::Box,
                     m * Mat4::Translation({-0.8f + 0.8f * fill, 0.045f, 0}) * Mat4::Scaling({1.6f * fill, 0.02f, 1.6f}),
                     {0.3f, 0.85f, 0.35f, 1});
    } else if (auto* path = dynamic_cast<const SplinePath*>(c)) {
      if (options_.paths)
        for (int i = 0; i + 1 < path->pointCount() + (path->loop ? 1 : 0); ++i)
          shapes_->AddLine(path->Point(i), path->Point((i + 1) % path->pointCount()), palette::kPath);
    }
  }
  if (skipChildren) return;
  for (const GameObject* child : o.children())
    if (child->activeSelf()) Visit(*child, m, kind == PoolTypes::Tray, underCharacter);
}

void ScenePainter::PaintWalkable(World& world) {
  ForEachWalkablePolygon(world.navigation, [&](std::span<const Vec3> corners) {
    for (std::size_t j = 0; j < corners.size(); ++j) {
      const Vec3 a = corners[j], b = corners[(j + 1) % corners.size()];
      shapes_->AddLine({a.x, a.y + 0.05f, a.z}, {b.x, b.y + 0.05f, b.z}, palette::kWalkable);
    }
  });
}

}  // namespace bistro
