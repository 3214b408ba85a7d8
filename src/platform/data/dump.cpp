/*
 * Turns a world into ordered JSON and prints it as text, to a string or a file. DumpWorld walks
 * from the scene's roots through DumpObject, which calls itself for children and DumpComponent for
 * components, then rounds the finished tree once. DumpText lays that tree out, and WriteDump saves
 * the result. Dumping makes the world current on the calling thread and leaves it so.
 */
#include "platform/data/dump.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/data/fields_json.h"
#include "platform/data/scene_file.h"
#include "platform/core/world.h"

namespace bistro {

using nlohmann::ordered_json;

namespace {

ordered_json Vec(Vec3 v) { return ordered_json::array({v.x, v.y, v.z}); }

// Euler angles come back in [0, 360); a hair under 360 is the same as 0.
ordered_json Angles(Vec3 e) {
  // 359.99997 would otherwise round to 360 in the dump; taken just below zero it rounds to 0,
  // since RoundNumbers also drops the minus sign.
  auto clean = [](float a) { return a >= 360.0f - 5e-5f ? a - 360.0f : a; };
  return ordered_json::array({clean(e.x), clean(e.y), clean(e.z)});
}

}  // namespace

void RoundNumbers(ordered_json& j) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d)) return;
    // Hides the noise of floats widened to double: 0.1f, held as about 0.10000000149, reads 0.1.
    // Integers never get here and stay exact.
    d = std::round(d * 1e4) / 1e4;
    j = d == 0 ? 0.0 : d;  // no -0 in a dump
  } else if (j.is_structured()) {
    for (auto& item : j) RoundNumbers(item);
  }
}

ordered_json DumpComponent(Component& c) {
  ordered_json out;
  out["component"] = std::string(c.TypeName());
  out["enabled"] = c.enabled();
  // A plain json object keeps its keys sorted, so the fields follow the two entries above in key
  // order, not in the order WriteFields adds them.
  nlohmann::json fields = nlohmann::json::object();
  PathCodec codec(&c.gameObject());
  WriteFields(c, fields, codec);
  for (auto it = fields.begin(); it != fields.end(); ++it) out[it.key()] = ordered_json(*it);
  return out;
}

ordered_json DumpObject(GameObject& o) {
  ordered_json out;
  out["name"] = o.name();
  out["id"] = o.id();
  out["tag"] = o.tag();
  out["active"] = o.activeSelf();
  out["activeInHierarchy"] = o.activeInHierarchy();
  out["position"] = Vec(o.localPosition());
  out["rotation"] = Angles(o.localEulerAngles());
  out["scale"] = Vec(o.localScale());
  out["worldPosition"] = Vec(o.position());
  ordered_json comps = ordered_json::array();
  for (const auto& c : o.components()) comps.push_back(DumpComponent(*c));
  out["components"] = std::move(comps);
  ordered_json kids = ordered_json::array();
  for (GameObject* child : o.children()) kids.push_back(DumpObject(*child));
  out["children"] = std::move(kids);
  return out;
}

ordered_json DumpWorld(World& w) {
  // Handle look-ups and world() go to the current world, so what the dump calls resolves in w.
  w.MakeCurrent();
  ordered_json out;
  out["time"] = w.time.time;
  out["frame"] = w.time.frameCount;
  out["paused"] = w.paused();
  out["quit"] = w.quitting();

  ordered_json objects = ordered_json::array();
  for (GameObject* root : w.scene.roots()) objects.push_back(DumpObject(*root));
  out["objects"] = std::move(objects);

  ordered_json store = ordered_json::object();
  // A null store still leaves an empty object, so the key is present either way; the same holds
  // for analytics below.
  if (w.store)
    for (const SettingsStore::Entry& e : w.store->Entries()) {
      if (e.kind == SettingsStore::Kind::Int) store[e.key] = e.intValue;
      else store[e.key] = e.floatValue;
    }
  out["store"] = std::move(store);

  ordered_json log = ordered_json::array();
  for (const LogLine& line : w.log.lines())
    log.push_back({{"level", line.level == LogLevel::Error ? "error" : "info"}, {"text", line.text}});
  out["log"] = std::move(log);

  ordered_json analytics = ordered_json::array();
  if (w.analytics)
    for (const AnalyticsReport& r : w.analytics->reports()) {
      ordered_json params = ordered_json::object();
      for (const auto& [k, v] : r.params) params[k] = v;
      analytics.push_back({{"kind", r.kind}, {"mission", r.mission}, {"params", std::move(params)}});
    }
  out["analytics"] = std::move(analytics);

  out["haptics"] = ordered_json(w.haptics.ToJson());
  out["hapticCounts"] = ordered_json(w.haptics.CountsJson());
  RoundNumbers(out);
  return out;
}

namespace {

std::string Scalar(const ordered_json& j) {
  // Text from the game may not be valid UTF-8; a dump must still be written.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Two-space indents, but lists of plain values on one line, so that a
// position reads [1.0, 0.0, 2.0] rather than taking five lines.
void Print(const ordered_json& j, std::string& out, std::size_t indent) {
  // Empty containers end here; an empty object would otherwise spread over two lines.
  if (!j.is_structured() || j.empty()) {
    out += j.is_structured() ? (j.is_object() ? "{}" : "[]") : Scalar(j);
    return;
  }
  if (j.is_array() && std::none_of(j.begin(), j.end(), [](const ordered_json& e) { return e.is_structured(); })) {
    out += '[';
    for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + Scalar(j[i]);
    out += ']';
    return;
  }
  out += j.is_object() ? "{\n" : "[\n";
  std::size_t i = 0;
  // The counter only tells whether a comma follows the item.
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    out.append(indent + 2, ' ');
    if (j.is_object()) out += Scalar(it.key()) + ": ";
    Print(*it, out, indent + 2);
    out += i + 1 < j.size() ? ",\n" : "\n";
  }
  out.append(indent, ' ');
  out += j.is_object() ? '}' : ']';
}

}  // namespace

std::string DumpText(World& w) {
  std::string out;
  Print(DumpWorld(w), out, 0);
  out += '\n';
  return out;
}

bool WriteDump(World& w, const std::string& path, std::string& error) {
  // Binary mode keeps line ends as they are on every platform. A failed open returns before
  // DumpText, so the current world is then unchanged.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot write the dump to '" + path + "': " + std::strerror(errno);
    return false;
  }
  f << DumpText(w);
  // Pushes buffered text out now, so that a full disk shows in the check below instead of going
  // unnoticed when the stream closes.
  f.flush();
  if (!f) {
    error = "cannot write the dump to '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace bistro
