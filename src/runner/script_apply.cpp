#include "runner/script.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/dump.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"
#include "runner/script_text.h"
#include "shared/tags.h"

namespace bistro {

using nlohmann::ordered_json;
using script_text::Num;
using script_text::ParseInt;

namespace {

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string VecText(Vec3 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; }

GameObject* FindObject(World& w, const std::string& path, std::string& failure) {
  GameObject* o = w.scene.FindByPath(path);
  if (!o) failure = "no object at '" + path + "'";
  return o;
}

GameObject* FindTagged(const std::vector<GameObject*>& list, std::string_view tag) {
  for (GameObject* o : list) {
    if (!o->activeInHierarchy()) continue;
    if (o->CompareTag(tag)) return o;
    if (GameObject* found = FindTagged(o->children(), tag)) return found;
  }
  return nullptr;
}

// Numbers match within 1e-3; everything else exactly.
bool Matches(const ordered_json& expected, const ordered_json& actual) {
  if (expected.is_number() && actual.is_number())
    return std::fabs(expected.get<double>() - actual.get<double>()) <= 1e-3;
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (!Matches(expected[i], actual[i])) return false;
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    if (expected.size() != actual.size()) return false;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      auto other = actual.find(it.key());
      if (other == actual.end() || !Matches(*it, *other)) return false;
    }
    return true;
  }
  return expected == actual;
}

// "Joystick" is the first of that type on the object, "Joystick[1]" the second.
Component* FindComponent(GameObject& o, const std::string& named, std::string& failure) {
  std::string type = named;
  long long nth = 0;
  if (std::size_t b = named.find('['); b != std::string::npos && named.back() == ']') {
    type = named.substr(0, b);
    if (!ParseInt(named.substr(b + 1, named.size() - b - 2), nth) || nth < 0) nth = -1;
  }
  long long seen = 0;
  for (const auto& c : o.components())
    if (c->TypeName() == type && seen++ == nth) return c.get();
  failure = "'" + o.Path() + "' has no " + named + " component";
  return nullptr;
}

// Follows "slots[2].count" into the dumped fields of a component.
const ordered_json* FindField(const ordered_json& fields, const std::string& path, std::string& failure) {
  const ordered_json* cur = &fields;
  std::string walked;
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '.') {
      ++i;
      continue;
    }
    if (path[i] == '[') {
      std::size_t close = path.find(']', i);
      std::size_t index = std::stoul(path.substr(i + 1, close - i - 1));
      if (!cur->is_array() || index >= cur->size()) {
        failure = walked + (cur->is_array() ? " has " + Count(cur->size(), "entry", "entries") : " is not a list");
        return nullptr;
      }
      cur = &(*cur)[index];
      walked += path.substr(i, close - i + 1);
      i = close + 1;
      continue;
    }
    std::size_t end = path.find_first_of(".[", i);
    std::string name = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
    auto it = cur->is_object() ? cur->find(name) : cur->end();
    if (!cur->is_object() || it == cur->end()) {
      failure = walked.empty() ? "no field '" + name + "'" : walked + " has no field '" + name + "'";
      if (cur->is_object()) {
        failure += " (fields:";
        for (auto k = cur->begin(); k != cur->end(); ++k) failure += " " + k.key();
        failure += ")";
      }
      return nullptr;
    }
    cur = &*it;
    walked += (walked.empty() ? "" : ".") + name;
    i = end == std::string::npos ? path.size() : end;
  }
  return cur;
}

bool ExpectStore(const ScriptCommand& c, World& w, std::string& failure) {
  for (const SettingsStore::Entry& e : w.store->Entries()) {
    if (e.key != c.path) continue;
    bool same;
    std::string got;
    if (e.kind == SettingsStore::Kind::Int) {
      got = std::to_string(e.intValue);
      same = c.value.is_number_integer() ? c.value.get<int>() == e.intValue
                                         : std::fabs(c.value.get<double>() - e.intValue) <= 1e-3;
    } else {
      got = Num(e.floatValue);
      same = std::fabs(c.value.get<double>() - static_cast<double>(e.floatValue)) <= 1e-3;
    }
    if (same) return true;
    failure = "expected " + c.expected + ", got " + got;
    return false;
  }
  failure = "expected " + c.expected + ", got nothing (the key is not stored)";
  return false;
}

}  // namespace

bool ApplyCommand(const ScriptCommand& c, World& w, std::string& failure) {
  w.MakeCurrent();
  switch (c.op) {
    case ScriptOp::Joystick:
    case ScriptOp::Release: {
      Joystick* j = w.scene.FindObjectOfType<Joystick>();
      if (!j) {
        failure = "no active Joystick in the scene";
        return false;
      }
      if (c.op == ScriptOp::Joystick) j->SetInput(c.vector.x, c.vector.y);
      else j->Reset();
      return true;
    }
    case ScriptOp::Teleport: {
      GameObject* player = FindTagged(w.scene.roots(), Tags::kPlayer);
      if (!player) {
        failure = "no active object is tagged \"Player\"";
        return false;
      }
      player->SetPosition(c.vector);
      return true;
    }
    case ScriptOp::Click: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      Button* b = o->GetComponent<Button>();
      if (!b) {
        failure = "'" + c.path + "' has no Button component";
        return false;
      }
      if (b->Click()) return true;
      failure = !o->activeInHierarchy() ? "the button's object is inactive"
                : !b->interactable      ? "the button is not interactable"
                                        : "the button cannot be pressed";
      return false;
    }
    case ScriptOp::Activate: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      o->SetActive(c.flag);
      return true;
    }
    case ScriptOp::Pause: w.Pause(true); return true;
    case ScriptOp::Resume: w.Pause(false); return true;
    case ScriptOp::Quit: w.Quit(); return true;
    case ScriptOp::ExpectStore: return ExpectStore(c, w, failure);
    case ScriptOp::ExpectLog:
      if (w.log.Contains(c.path)) return true;
      failure = "no log line contains it (" + Count(w.log.lines().size(), "line", "lines") + ")";
      return false;
    case ScriptOp::ExpectNoLog:
      for (std::size_t i = 0; i < w.log.lines().size(); ++i)
        if (w.log.lines()[i].text.find(c.path) != std::string::npos) {
          failure = "log line " + std::to_string(i + 1) + " has it: \"" + w.log.lines()[i].text + "\"";
          return false;
        }
      return true;
    case ScriptOp::ExpectActive:
    case ScriptOp::ExpectVisible: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      bool actual = c.op == ScriptOp::ExpectActive ? o->activeSelf() : o->activeInHierarchy();
      if (actual == c.flag) return true;
      failure = std::string("expected ") + (c.flag ? "true" : "false") + ", got " + (actual ? "true" : "false");
      return false;
    }
    case ScriptOp::ExpectPosition: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      Vec3 p = o->position();
      if (Near(p, c.vector, c.tolerance)) return true;
      failure = "expected " + VecText(c.vector) + ", got " + VecText(p);
      return false;
    }
    case ScriptOp::ExpectField: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      Component* comp = FindComponent(*o, c.component, failure);
      if (!comp) return false;
      ordered_json fields = DumpComponent(*comp);
      RoundNumbers(fields);
      const ordered_json* actual = FindField(fields, c.field, failure);
      if (!actual) return false;
      ordered_json expected = c.value;
      if (Matches(expected, *actual)) return true;
      failure = "expected " + expected.dump() + ", got " + actual->dump();
      return false;
    }
    case ScriptOp::ExpectCount: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      if (o->childCount() == c.count) return true;
      failure = "expected " + std::to_string(c.count) + " children, got " + std::to_string(o->childCount());
      return false;
    }
  }
  failure = "unknown command";
  return false;
}

}  // namespace bistro
