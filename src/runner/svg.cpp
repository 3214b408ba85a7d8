/*
 * Draws the scene from above as SVG text, with world x and z as the plane. Gather sorts the active
 * objects' parts into lists, then SvgText flattens each shape to an outline and measures
 * everything before writing, because every coordinate depends on the final bounds. Groups run from
 * floors up to stack counts, later ones painted over earlier ones. The lists hold borrowed
 * pointers, so the scene must not change while the text is built. WriteSvg puts the result in a
 * file.
 */
#include "runner/svg.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_polygons.h"
#include "platform/nav/nav_surface.h"
#include "platform/path/spline_path.h"
#include "platform/physics/collider.h"
#include "stacks/stack_manager.h"

namespace bistro {

namespace {

// Pixels per metre.
constexpr float kScale = 20.0f;
// Room round the drawing, in metres.
constexpr float kMargin = 1.0f;

struct Flat {
  float x, z;
};

// Convex hull by monotone chain over points sorted by x, then z. Points inside, on an edge or
// repeated are dropped: (0,0), (2,0), (2,2), (0,2) and (1,1) come back as the four corners. Fewer
// than three points return sorted but otherwise as they came.
std::vector<Flat> Hull(std::vector<Flat> p) {
  std::sort(p.begin(), p.end(), [](Flat a, Flat b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  if (p.size() < 3) return p;
  auto cross = [](Flat o, Flat a, Flat b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
  std::vector<Flat> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The limit t protects the finished first chain: this pass, running back from right to left, may
  // only drop points it added itself.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The second chain ends on the starting point again, so the last entry is left out.
  h.resize(k - 1);
  return h;
}

// The outline of a shape seen from above.
std::vector<Flat> Outline(const Shape& s) {
  std::vector<Flat> pts;
  if (const Obb* b = std::get_if<Obb>(&s)) {
    // The low three bits of i choose the sign along each axis: i = 5 takes +x, -y, +z. All eight
    // corners are needed, since a tilted box can show any of them on its outline.
    for (int i = 0; i < 8; ++i) {
      Vec3 p = b->center;
      p += b->axis[0] * (i & 1 ? b->halfExtents.x : -b->halfExtents.x);
      p += b->axis[1] * (i & 2 ? b->halfExtents.y : -b->halfExtents.y);
      p += b->axis[2] * (i & 4 ? b->halfExtents.z : -b->halfExtents.z);
      pts.push_back({p.x, p.z});
    }
    return Hull(pts);
  }
  // Round shapes as a ring of points: the outline of a capsule lying down is
  // the hull of the rings at its two ends.
  Vec3 ends[2];
  float r = 0;
  int n = 1;
  if (const Sphere* sp = std::get_if<Sphere>(&s)) {
    ends[0] = sp->center;
    r = sp->radius;
  } else if (const Capsule* c = std::get_if<Capsule>(&s)) {
    ends[0] = c->a;
    ends[1] = c->b;
    r = c->radius;
    n = 2;
  }
  // Each ring has 24 points, one every 15 degrees, so a capsule gives 48; when it stands upright
  // both rings coincide and the hull reduces them to one.
  for (int e = 0; e < n; ++e)
    for (int i = 0; i < 24; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / 24.0f;
      pts.push_back({ends[e].x + r * std::cos(a), ends[e].z + r * std::sin(a)});
    }
  return Hull(pts);
}

// Prepares a scene path for XML text. Each character is handled once, so an ampersand added by one
// replacement is not escaped again.
std::string Escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') out += "?";
        else out += c;
    }
  }
  return out;
}

// Turns metres into picture units. Feed it every point through Extend, call Frame once, and only
// then ask for coordinates: they are offsets from the bounds, which a later Extend could shift.
// With x from -1 to 3, Frame widens the range to -2 to 4, so the width is 120 and x = 0 lands at
// 40.
class Picture {
 public:
  void Extend(float x, float z) {
    // The first point sets both ends of each range; starting from the zeros would pull the world
    // origin into the picture.
    if (!any_) {
      minX_ = maxX_ = x;
      minZ_ = maxZ_ = z;
      any_ = true;
    }
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minZ_ = std::min(minZ_, z);
    maxZ_ = std::max(maxZ_, z);
  }
  void Extend(const std::vector<Flat>& pts) {
    for (Flat p : pts) Extend(p.x, p.z);
  }
  void Frame() {
    // With nothing to draw there is still a page: the origin plus margins, 40 by 40 units.
    if (!any_) Extend(0, 0);
    minX_ -= kMargin;
    maxX_ += kMargin;
    minZ_ -= kMargin;
    maxZ_ += kMargin;
  }
  // World x and z to picture coordinates: x to the right, z up the page.
  std::string X(float x) const { return Num((x - minX_) * kScale); }
  std::string Y(float z) const { return Num((maxZ_ - z) * kScale); }
  std::string Len(float metres) const { return Num(metres * kScale); }
  std::string Width() const { return Num((maxX_ - minX_) * kScale); }
  std::string Height() const { return Num((maxZ_ - minZ_) * kScale); }
  std::string Points(const std::vector<Flat>& pts) const {
    std::string s;
    for (Flat p : pts) {
      if (!s.empty()) s += ' ';
      s += X(p.x) + "," + Y(p.z);
    }
    return s;
  }

  static std::string Num(float v) {
    if (std::fabs(v) < 0.005f) v = 0;  // never "-0.00"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
  }

 private:
  bool any_ = false;
  float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
};

// What the walk of the scene found, in the scene's order.
struct Found {
  std::vector<const Collider*> floors, solids, zones;
  std::vector<const NavObstacle*> obstacles;
  std::vector<const SplinePath*> paths;
  std::vector<const NavMeshAgent*> agents;
  std::vector<const StackManager*> stacks;
  std::vector<const GameObject*> players;
};

// Depth first, parent before children. An inactive object ends the walk there, so its whole
// subtree stays out.
void Gather(const GameObject& o, Found& f) {
  if (!o.activeInHierarchy()) return;
  if (o.CompareTag("Player")) f.players.push_back(&o);
  for (const auto& c : o.components()) {
    const Component* comp = c.get();
    // A switched-off obstacle is drawn too, hollow: where the door stands open.
    if (const auto* ob = dynamic_cast<const NavObstacle*>(comp)) {
      f.obstacles.push_back(ob);
      continue;
    }
    // This test has to follow the obstacle branch, or a switched-off obstacle would be dropped
    // here.
    if (!c->enabled()) continue;
    if (const auto* col = dynamic_cast<const Collider*>(comp)) {
      if (col->isCharacter()) continue;
      // A trigger is a zone even on walkable ground; of the rest, a NavWalkable on the same object
      // makes a floor.
      if (col->isTrigger) f.zones.push_back(col);
      else if (o.GetComponent<NavWalkable>()) f.floors.push_back(col);
      else f.solids.push_back(col);
    } else if (const auto* p = dynamic_cast<const SplinePath*>(comp)) {
      f.paths.push_back(p);
    } else if (const auto* a = dynamic_cast<const NavMeshAgent*>(comp)) {
      f.agents.push_back(a);
    } else if (const auto* s = dynamic_cast<const StackManager*>(comp)) {
      f.stacks.push_back(s);
    }
  }
  for (const GameObject* child : o.children()) Gather(*child, f);
}

// A cylinder footprint becomes a circle with halfExtents.x as its radius, anything else a box
// turned about the vertical. The factor turns the yaw from radians into the degrees AngleAxis
// takes.
std::vector<Flat> ObstacleOutline(const NavObstacle& o) {
  const NavObstacle::Footprint fp = o.WorldFootprint();
  if (fp.cylinder) return Outline(Sphere{fp.center, fp.halfExtents.x});
  Obb b;
  b.center = fp.center;
  b.halfExtents = fp.halfExtents;
  const Quat turn = Quat::AngleAxis(fp.yaw * 57.2957795f, Vec3::Up());
  b.axis[0] = turn * Vec3::Right();
  b.axis[2] = turn * Vec3::Forward();
  return Outline(b);
}

}  // namespace

std::string SvgText(World& w) {
  Found f;
  for (const GameObject* root : w.scene.roots()) Gather(*root, f);

  // The surface's polygons, flattened.
  std::vector<std::vector<Flat>> polygons;
  ForEachWalkablePolygon(w.navigation, [&](std::span<const Vec3> corners) {
    std::vector<Flat>& out = polygons.emplace_back();
    for (const Vec3& v : corners) out.push_back({v.x, v.z});
  });

  // First pass: measure. Each outline is stored at the same index as its object in Found, which
  // the writing below relies on to pair a shape with its title.
  Picture pic;
  std::vector<std::vector<Flat>> floors, solids, zones, obstacles;
  for (const Collider* c : f.floors) pic.Extend(floors.emplace_back(Outline(c->WorldShape())));
  for (const Collider* c : f.solids) pic.Extend(solids.emplace_back(Outline(c->WorldShape())));
  for (const Collider* c : f.zones) pic.Extend(zones.emplace_back(Outline(c->WorldShape())));
  for (const NavObstacle* o : f.obstacles) pic.Extend(obstacles.emplace_back(ObstacleOutline(*o)));
  for (const auto& p : polygons) pic.Extend(p);
  for (const SplinePath* p : f.paths)
    for (int i = 0; i < p->pointCount(); ++i) pic.Extend(p->Point(i).x, p->Point(i).z);
  for (const NavMeshAgent* a : f.agents) {
    const Vec3 at = a->gameObject().position();
    pic.Extend(at.x, at.z);
    // The destination counts too, since the line to it may lead beyond everything else.
    if (a->hasPath()) pic.Extend(a->destination().x, a->destination().z);
  }
  for (const GameObject* p : f.players) pic.Extend(p->position().x, p->position().z);
  for (const StackManager* s : f.stacks) pic.Extend(s->gameObject().position().x, s->gameObject().position().z);
  pic.Frame();

  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + pic.Width() + "\" height=\"" + pic.Height() +
         "\" viewBox=\"0 0 " + pic.Width() + " " + pic.Height() + "\" font-family=\"sans-serif\" font-size=\"10\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  auto shapes = [&](const char* id, const char* style, const auto& items, const auto& outlines) {
    out += std::string("<g id=\"") + id + "\" " + style + ">\n";
    for (size_t i = 0; i < items.size(); ++i)
      out += "<polygon points=\"" + pic.Points(outlines[i]) + "\"><title>" +
             Escaped(items[i]->gameObject().Path()) + "</title></polygon>\n";
    out += "</g>\n";
  };
  shapes("floors", "fill=\"#e8e4da\" stroke=\"#b8b2a4\" stroke-width=\"1\"", f.floors, floors);
  out += "<g id=\"navmesh\" fill=\"#bfe3b4\" fill-opacity=\"0.8\" stroke=\"#6aa85c\" stroke-width=\"0.5\">\n";
  for (const auto& p : polygons) out += "<polygon points=\"" + pic.Points(p) + "\"/>\n";
  out += "</g>\n";
  shapes("colliders", "fill=\"#6d6a64\" stroke=\"#3f3d3a\" stroke-width=\"1\"", f.solids, solids);
  out += "<g id=\"obstacles\" fill=\"#e08a3c\" fill-opacity=\"0.6\" stroke=\"#a35a1a\" stroke-width=\"1\">\n";
  // An obstacle that is not carving overrides the group's fill opacity with zero and gets a dashed
  // edge.
  for (size_t i = 0; i < f.obstacles.size(); ++i)
    out += "<polygon points=\"" + pic.Points(obstacles[i]) + "\"" +
           (f.obstacles[i]->isCarving() ? "" : " fill-opacity=\"0\" stroke-dasharray=\"4 3\"") + "><title>" +
           Escaped(f.obstacles[i]->gameObject().Path()) + "</title></polygon>\n";
  out += "</g>\n";
  shapes("zones", "fill=\"#4c8ed9\" fill-opacity=\"0.15\" stroke=\"#2c6cb8\" stroke-width=\"1\" stroke-dasharray=\"3 2\"",
         f.zones, zones);

  // A looped path closes itself as a polygon, an open one stays a polyline, and the group's fill
  // of none leaves both as bare lines. The points are joined by straight segments.
  out += "<g id=\"paths\" fill=\"none\" stroke=\"#8a4fc7\" stroke-width=\"1.5\">\n";
  for (const SplinePath* p : f.paths) {
    std::vector<Flat> pts;
    for (int i = 0; i < p->pointCount(); ++i) pts.push_back({p->Point(i).x, p->Point(i).z});
    out += std::string(p->loop ? "<polygon" : "<polyline") + " points=\"" + pic.Points(pts) + "\"><title>" +
           Escaped(p->gameObject().Path()) + "</title></" + (p->loop ? "polygon" : "polyline") + ">\n";
    for (Flat q : pts) out += "<circle cx=\"" + pic.X(q.x) + "\" cy=\"" + pic.Y(q.z) + "\" r=\"2\" fill=\"#8a4fc7\"/>\n";
  }
  out += "</g>\n";

  out += "<g id=\"agents\" stroke-width=\"1\">\n";
  for (const NavMeshAgent* a : f.agents) {
    const Vec3 at = a->gameObject().position();
    // Drawn before the agent's circle, so the circle covers the start of the line. It runs
    // straight to the destination and does not show the route.
    if (a->hasPath())
      out += "<line x1=\"" + pic.X(at.x) + "\" y1=\"" + pic.Y(at.z) + "\" x2=\"" + pic.X(a->destination().x) +
             "\" y2=\"" + pic.Y(a->destination().z) + "\" stroke=\"#c23b3b\" stroke-dasharray=\"4 2\"/>\n";
    out += "<circle cx=\"" + pic.X(at.x) + "\" cy=\"" + pic.Y(at.z) + "\" r=\"" + pic.Len(a->radius) +
           "\" fill=\"#e05555\" stroke=\"#8a1f1f\"><title>" + Escaped(a->gameObject().Path()) + "</title></circle>\n";
  }
  out += "</g>\n";

  out += "<g id=\"player\" fill=\"#2f6fdf\" stroke=\"#123f8f\" stroke-width=\"1.5\">\n";
  for (const GameObject* p : f.players) {
    const Vec3 at = p->position();
    out += "<circle cx=\"" + pic.X(at.x) + "\" cy=\"" + pic.Y(at.z) + "\" r=\"" + pic.Len(0.5f) + "\"><title>" +
           Escaped(p->Path()) + "</title></circle>\n";
  }
  out += "</g>\n";

  out += "<g id=\"stacks\" fill=\"#1d1d1d\" text-anchor=\"middle\">\n";
  for (const StackManager* s : f.stacks) {
    const Vec3 at = s->gameObject().position();
    out += "<text x=\"" + pic.X(at.x) + "\" y=\"" + pic.Y(at.z) + "\"><title>" + Escaped(s->gameObject().Path()) +
           "</title>" + std::to_string(s->stacks.size()) + "</text>\n";
  }
  out += "</g>\n";
  out += "</svg>\n";
  return out;
}

// Opening truncates, so an existing file is lost even when writing then fails.
bool WriteSvg(World& w, const std::string& path, std::string& error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) {
    f << SvgText(w);
    // Flushing pushes the buffered text out now, so a full disk shows in the stream state tested
    // below rather than at close, where it would go unseen.
    f.flush();
  }
  if (!f) {
    error = "cannot write the picture to '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace bistro
