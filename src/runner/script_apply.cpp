/*
 * Carries out one script command against a world, or checks what it expects to find there.
 * ApplyCommand makes the world current and switches on the op: actions change the scene, the store
 * or the run at once, while expectations read a value, compare it and return whether it held.
 * Checks with more to them sit in helpers of their own, which return false with the reason in
 * `failure`. Nothing is kept here between calls, so a caller may apply the same expectation frame
 * after frame until it holds.
 */
#include "runner/script.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

#include "frame/money_manager.h"
#include "platform/core/world.h"
#include "platform/data/closest_name.h"
#include "platform/data/dump.h"
#include "platform/present/animator.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui.h"
#include "runner/object_path.h"
#include "runner/script_text.h"
#include "runner/script_walk.h"
#include "runner/store_value.h"
#include "shared/tags.h"

namespace bistro {

using nlohmann::ordered_json;
using script_text::Num;
using script_text::ParseInt;

namespace {

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}


GameObject* FindObject(World& w, const std::string& path, std::string& failure) {
  return FindAtPath(w.scene, path, failure);
}

// Numbers match within 1e-3; everything else exactly.
bool Matches(const ordered_json& expected, const ordered_json& actual) {
  // Compared as doubles whatever the JSON kind, so an expected 2 holds for 2.0004 and fails for
  // 2.002.
  if (expected.is_number() && actual.is_number())
    return std::fabs(expected.get<double>() - actual.get<double>()) <= 1e-3;
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (!Matches(expected[i], actual[i])) return false;
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    // With equal sizes, finding each expected key also rules out extra keys on the other side.
    // Keys are looked up by name, so their order plays no part.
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
// `path` is the object's path as the script wrote it, index and all.
Component* FindComponent(GameObject& o, const std::string& path, const std::string& named, std::string& failure) {
  std::string type = named;
  long long nth = 0;
  if (std::size_t b = named.find('['); b != std::string::npos && named.back() == ']') {
    type = named.substr(0, b);
    // An index that is negative or not a number throughout becomes -1. The count below starts at 0
    // and never equals it, so a bad index ends in the ordinary failure.
    if (!ParseInt(named.substr(b + 1, named.size() - b - 2), nth) || nth < 0) nth = -1;
  }
  long long seen = 0;
  std::vector<std::string> types;
  for (const auto& c : o.components()) {
    // The && keeps `seen` from rising for other types: for nth 1 the first match compares 0 and
    // passes on, the second compares 1 and is returned. The component stays owned by the object.
    if (c->TypeName() == type && seen++ == nth) return c.get();
    types.emplace_back(c->TypeName());
  }
  // A similar name is suggested only if no component of this type was met; otherwise the type was
  // right and the index was not.
  failure = "'" + path + "' has no " + named + " component" + (seen > 0 ? "" : DidYouMean(type, types));
  return nullptr;
}

// Follows "slots[2].count" into the dumped fields of a component.
const ordered_json* FindField(const ordered_json& fields, const std::string& path, std::string& failure) {
  // The cursor and the result point into `fields`, so that tree must outlive the use of the
  // result. An empty path gives the tree itself.
  const ordered_json* cur = &fields;
  // The path resolved so far, kept for messages: a missing count in "slots[2].count" reads
  // "slots[2] has no field 'count'".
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
      // The index is compared only once the value is known to be a list. Entries count from 0, so
      // with 3 of them [3] fails with "slots has 3 entries".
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
        std::vector<std::string> names;
        for (auto k = cur->begin(); k != cur->end(); ++k) names.push_back(k.key());
        std::string hint = DidYouMean(name, names);
        if (hint.empty()) {
          hint = " (fields:";
          for (const std::string& n : names) hint += " " + n;
          hint += ")";
        }
        failure += hint;
      }
      return nullptr;
    }
    cur = &*it;
    walked += (walked.empty() ? "" : ".") + name;
    i = end == std::string::npos ? path.size() : end;
  }
  return cur;
}

std::string ExpectedVecText(const ScriptCommand& c) {
  return "(" + c.axes[0].Text() + ", " + c.axes[1].Text() + ", " + c.axes[2].Text() + ")";
}

// Four decimals, as dumps show numbers; all the digits of the float when
// those four would read as what was expected.
std::string Shown(float actual, const ExpectedNumber& expected) {
  std::string text = Num(actual);
  // An actual 1.00004 against an expected 1 rounds to "1", and "expected 1, got 1" would explain
  // nothing, so it goes on to the full digits. "0" against "-0" counts as the same reading.
  if (text != expected.Text() && !(text == "0" && expected.Text() == "-0")) return text;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, actual);
  return ec == std::errc() ? std::string(buf, end) : text;
}

// Axes that held read as dumps show them.
std::string ActualVecText(const ScriptCommand& c, Vec3 v, const bool held[3]) {
  const float got[3] = {v.x, v.y, v.z};
  std::string out = "(";
  for (int i = 0; i < 3; ++i) out += (i ? ", " : "") + (held[i] ? Num(got[i]) : Shown(got[i], c.axes[i]));
  return out + ")";
}

// Each axis has to hold by itself; the tolerance is not a distance between points. All three are
// tested even after one fails, because the message treats held and failed axes differently.
bool ExpectVector(const ScriptCommand& c, Vec3 actual, std::string& failure) {
  const float got[3] = {actual.x, actual.y, actual.z};
  bool held[3];
  for (int i = 0; i < 3; ++i) held[i] = c.axes[i].HoldsFloat(got[i], c.tolerance);
  if (held[0] && held[1] && held[2]) return true;
  failure = "expected " + ExpectedVecText(c) + ", got " + ActualVecText(c, actual, held);
  return false;
}

// Euler angles as dumps show them: each in [0, 360), a hair under 360 being 0.
Vec3 ShownAngles(Quat q) {
  Vec3 e = q.EulerAngles();
  // Half of the last decimal shown is the cut: 359.99997 would round up to 360, so it becomes
  // about -0.00003 instead.
  auto clean = [](float a) { return a >= 360.0f - 5e-5f ? a - 360.0f : a; };
  return {clean(e.x), clean(e.y), clean(e.z)};
}

// Degrees between two rotations, worked out in double so that a tolerance of
// a hundredth of a degree still means something.
double DegreesBetween(Quat a, Quat b) {
  const double ax = a.x, ay = a.y, az = a.z, aw = a.w;
  const double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  // The rotation from a to b: conj(a) * b.
  const double w = aw * bw + ax * bx + ay * by + az * bz;
  const double x = aw * bx - ax * bw - ay * bz + az * by;
  const double y = aw * by + ax * bz - ay * bw - az * bx;
  const double z = aw * bz - ax * by + ay * bx - az * bw;
  // For unit quaternions the root is the sine of half the angle and |w| its cosine; a quarter turn
  // has about 0.7071 for both, which gives 90. atan2 stays accurate near 0, where an arc cosine
  // loses digits. Taking |w| makes q and -q, which are one rotation, 0 degrees apart and keeps the
  // result within 0 to 180.
  return 2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w)) * 180.0 / 3.14159265358979323846;
}

// Rotations are compared as rotations: (0, 180, 0) and (180, 0, 180) face the
// same way. An axis given as a range compares that Euler angle as dumps show
// it, trying it a turn up and down too, so that -10..10 holds around 0.
bool ExpectRotation(const ScriptCommand& c, Quat actual, std::string& failure) {
  const Vec3 shown = ShownAngles(actual);
  bool holds;
  // One axis given as a range switches all three to comparing angles. A rotation shown as (180, 0,
  // 180) then fails (0, 170..190, 0), though it faces the same way as (0, 180, 0).
  if (!c.axes[0].range && !c.axes[1].range && !c.axes[2].range) {
    Quat expected = Quat::Euler(Vec3{static_cast<float>(c.axes[0].lo), static_cast<float>(c.axes[1].lo),
                                     static_cast<float>(c.axes[2].lo)});
    holds = DegreesBetween(expected, actual) <= c.tolerance;
  } else {
    const float got[3] = {shown.x, shown.y, shown.z};
    holds = true;
    for (int i = 0; i < 3 && holds; ++i) {
      bool axis = false;
      // A shown 355 against -10..10 fails as it is and holds a turn down, as -5. The turn up
      // serves ranges written past 360: 5 holds for 350..370 as 365.
      for (float turn : {0.0f, -360.0f, 360.0f}) axis = axis || c.axes[i].HoldsFloat(got[i] + turn, c.tolerance);
      holds = axis;
    }
  }
  if (holds) return true;
  const bool held[3] = {false, false, false};
  failure = "expected " + ExpectedVecText(c) + ", got " + ActualVecText(c, shown, held);
  return false;
}

bool ExpectStore(const ScriptCommand& c, World& w, std::string& failure) {
  for (const SettingsStore::Entry& e : w.store->Entries()) {
    if (e.key != c.path) continue;
    const bool isInt = e.kind == SettingsStore::Kind::Int;
    const double actual = isInt ? e.intValue : static_cast<double>(e.floatValue);
    const std::string got = isInt ? std::to_string(e.intValue) : Num(e.floatValue);
    bool same;
    // An integer against a stored int has to be equal, so 1000 does not pass for 1001. Other plain
    // values get 1e-3 to absorb float rounding: a stored 0.5004 holds for 0.5. The numeric form
    // decides for itself, with no slack added.
    if (c.numeric) same = c.number.Holds(actual, 0);
    else if (isInt && c.value.is_number_integer()) same = c.value.get<int>() == e.intValue;
    else same = std::fabs(c.value.get<double>() - actual) <= 1e-3;
    if (same) return true;
    failure = "expected " + c.expected + ", got " + got;
    return false;
  }
  failure = "expected " + c.expected + ", got nothing (the key is not stored)";
  return false;
}

template <class P>
const P* FindParam(const std::vector<P>& list, const std::string& name) {
  for (const P& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

// A parameter is found by name among the kinds the expected value fits:
// true or false among bools (then triggers, raised and not yet consumed),
// numbers among floats and ints (then triggers, the times raised).
bool ExpectAnimator(const ScriptCommand& c, GameObject& o, std::string& failure) {
  Animator* a = o.GetComponent<Animator>();
  if (!a) {
    failure = "'" + c.path + "' has no Animator component";
    return false;
  }
  // Filled by whichever branch finds the parameter, so if it is still empty after them, the name
  // is missing or belongs to another kind.
  std::string got;
  bool holds = false;
  if (!c.numeric) {
    const bool want = c.value.get<bool>();
    if (const AnimatorBool* b = FindParam(a->bools(), c.name)) {
      holds = b->value == want;
      got = b->value ? "true" : "false";
    } else if (const AnimatorTrigger* t = FindParam(a->triggers(), c.name)) {
      holds = t->set == want;
      got = t->set ? "true (the trigger is raised)" : "false (the trigger is not raised)";
    }
  } else if (const AnimatorFloat* f = FindParam(a->floats(), c.name)) {
    holds = c.number.Holds(f->value, 1e-3);
    got = Num(f->value);
  } else if (const AnimatorInt* i = FindParam(a->integers(), c.name)) {
    holds = c.number.Holds(i->value, 0);
    got = std::to_string(i->value);
  } else if (const AnimatorTrigger* t = FindParam(a->triggers(), c.name)) {
    holds = c.number.Holds(t->count, 0);
    got = std::to_string(t->count) + " (times the trigger was raised)";
  }
  if (holds) return true;
  if (!got.empty()) {
    failure = "expected " + c.expected + ", got " + got;
    return false;
  }
  // Not there, or there as another kind of parameter.
  std::vector<std::string> names;
  const char* kind = nullptr;
  // Gathers the names of all kinds for the hint and notes the kind that has this one. The kinds
  // that fit the value were searched above, so a match here is a float or int where true or false
  // was expected, or a bool where a number was.
  auto note = [&](const auto& list, const char* what) {
    for (const auto& p : list) {
      names.push_back(p.name);
      if (p.name == c.name) kind = what;
    }
  };
  note(a->bools(), "a bool");
  note(a->floats(), "a float");
  note(a->integers(), "an int");
  note(a->triggers(), "a trigger");
  if (kind) {
    failure = "'" + c.name + "' is " + kind + (c.numeric ? ", expected true or false" : ", expected a number");
    return false;
  }
  failure = "the animator has no parameter '" + c.name + "'" + DidYouMean(c.name, names);
  if (DidYouMean(c.name, names).empty()) {
    failure += " (parameters:";
    for (const std::string& n : names) failure += " " + n;
    failure += names.empty() ? " none yet)" : ")";
  }
  return false;
}

// Ten moments at most: 12 give the first ten and ", ...", exactly ten give no dots.
std::string Times(const std::vector<double>& times) {
  std::string out;
  for (std::size_t i = 0; i < times.size() && i < 10; ++i) out += (i ? ", " : "") + Num(times[i]);
  if (times.size() > 10) out += ", ...";
  return out;
}

// Counts since the start come from the totals, which long runs keep in full;
// the moments, and counts over a window, from the requests still kept.
std::size_t HapticTotal(const std::string& kind, const Haptics& h) {
  if (kind == "any") return h.TotalCount();
  if (kind == "Continuous") return h.ContinuousCount();
  for (const EnumEntry& e : EnumTraits<HapticPulse>::entries)
    if (e.name == kind) return h.Count(static_cast<HapticPulse>(e.value));
  return 0;
}

bool ExpectHaptics(const ScriptCommand& c, World& w, std::string& failure) {
  std::vector<double> times;
  // The extra microsecond lets in a request on the very edge despite rounding: at 12 s with a
  // window of 2, times from 9.999999 on count. With no window, -1 lets in everything from time 0.
  const double since = c.within > 0 ? w.time.time - c.within - 1e-6 : -1;
  const std::vector<HapticRecord> kept = w.haptics.records();
  for (const HapticRecord& r : kept) {
    if (r.time < since) continue;
    // A continuous request counts under "Continuous" and "any", never under the name of a pulse.
    const bool kind = c.name == "any" || (c.name == "Continuous" ? r.continuous
                                                                  : !r.continuous && EnumName(r.pulse) == c.name);
    if (kind) times.push_back(r.time);
  }
  // Without a window `times` may miss requests no longer kept, so it serves only the message and
  // the totals give the count.
  const std::size_t n = c.within > 0 ? times.size() : HapticTotal(c.name, w.haptics);
  if (c.number.Holds(static_cast<double>(n), 0)) return true;
  failure = "expected " + c.expected + ", got " + std::to_string(n);
  if (c.within > 0) failure += " in the last " + Num(c.within) + " s";
  // If the oldest request kept is itself inside the window, dropped ones may have been too and `n`
  // may be short, so the failure says so. An older one in front shows that the window is covered
  // in full.
  if (c.within > 0 && w.haptics.dropped() > 0 && !kept.empty() && kept.front().time >= since)
    failure += " (only the last " + std::to_string(Haptics::kKept) + " requests are kept)";
  if (!times.empty()) failure += " (at " + Times(times) + " s)";
  return false;
}

bool ExpectAnalytics(const ScriptCommand& c, World& w, std::string& failure) {
  std::size_t n = 0;
  std::string seen;
  // A world without analytics is treated as one with no reports, so an expected 0 holds there.
  const std::vector<AnalyticsReport> none;
  const std::vector<AnalyticsReport>& reports = w.analytics ? w.analytics->reports() : none;
  for (const AnalyticsReport& r : reports) {
    if ((c.name == "any" || r.kind == c.name) && (c.mission < 0 || r.mission == c.mission)) ++n;
    seen += (seen.empty() ? "" : ", ") + r.kind + (r.kind == "setup" ? "" : " " + std::to_string(r.mission));
  }
  if (c.number.Holds(static_cast<double>(n), 0)) return true;
  failure = "expected " + c.expected + ", got " + std::to_string(n) + " (reports: " + (seen.empty() ? "none" : seen) + ")";
  return false;
}

}  // namespace

bool ApplyCommand(const ScriptCommand& c, World& w, std::string& failure) {
  // Comes before the switch so that calls which are not handed a world, such as
  // MoneyManager::money(), run with `w` as the current one.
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
    case ScriptOp::Walk: {
      // Only the first step of a walk, at time 0: it pushes the stick, or resets it if the player
      // is there already. True therefore does not mean arrived; ScriptPlayer runs a walk over many
      // frames with a StickWalk of its own instead of coming here.
      StickWalk walk;
      if (!walk.Begin(w, c.vector.x, c.vector.z, c.tolerance, 0, failure)) return false;
      walk.Step(w, 0, failure);
      return true;
    }
    case ScriptOp::Teleport: {
      GameObject* player = FindActiveTagged(w.scene, Tags::kPlayer);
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
      if (!o->activeInHierarchy() || !b->interactable || !b->enabled()) {
        failure = !o->activeInHierarchy() ? "the button's object is inactive"
                  : !b->interactable      ? "the button is not interactable"
                                          : "the button cannot be pressed";
        return false;
      }
      // A press nothing listens to does nothing, which a script must not
      // take for a press that worked. What wires a button at its first frame
      // has not run while the button has not had its own.
      if (b->listenerCount() == 0) {
        failure = b->started() ? "the button has no listener: nothing is wired to its press"
                               : "the button has no listener yet: its first frame, which may wire it, is the next one";
        return false;
      }
      if (b->Click()) return true;
      failure = "the button cannot be pressed";
      return false;
    }
    case ScriptOp::Activate: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      o->SetActive(c.flag);
      return true;
    }
    case ScriptOp::Store: {
      SettingsStore::Value v;
      // The JSON kind picks the stored kind: 3 goes in as an int, 3.0 as a float.
      if (c.value.is_number_integer()) v = {SettingsStore::Kind::Int, c.value.get<int>(), 0};
      else v = {SettingsStore::Kind::Float, 0, c.value.get<float>()};
      PutStoreValue(*w.store, c.path, v);
      return true;
    }
    case ScriptOp::Pause: w.Pause(true); return true;
    case ScriptOp::Resume: w.Pause(false); return true;
    case ScriptOp::Quit: w.Quit(); return true;
    case ScriptOp::ExpectStore: return ExpectStore(c, w, failure);
    case ScriptOp::ExpectLog:
      // `path` holds the text to look for here, not an object's path.
      if (w.log.Contains(c.path)) return true;
      failure = "no log line contains it (" + Count(w.log.lines().size(), "line", "lines") + ")";
      return false;
    case ScriptOp::ExpectNoLog:
      for (std::size_t i = 0; i < w.log.lines().size(); ++i)
        if (w.log.lines()[i].text.find(c.path) != std::string::npos) {
          failure = "log line " + std::to_string(i + 1) + " has it: \"" + std::string(w.log.lines()[i].text) + "\"";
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
    case ScriptOp::ExpectPosition:
    case ScriptOp::ExpectLocalPosition:
    case ScriptOp::ExpectScale:
    case ScriptOp::ExpectLocalScale:
    case ScriptOp::ExpectRotation:
    case ScriptOp::ExpectLocalRotation: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      // The lookup is shared and this switch picks the reading and its comparison. Only six ops
      // get here, so `default` is ExpectLocalRotation.
      switch (c.op) {
        case ScriptOp::ExpectPosition: return ExpectVector(c, o->position(), failure);
        case ScriptOp::ExpectLocalPosition: return ExpectVector(c, o->localPosition(), failure);
        case ScriptOp::ExpectScale: return ExpectVector(c, o->lossyScale(), failure);
        case ScriptOp::ExpectLocalScale: return ExpectVector(c, o->localScale(), failure);
        case ScriptOp::ExpectRotation: return ExpectRotation(c, o->rotation(), failure);
        default: return ExpectRotation(c, o->localRotation(), failure);
      }
    }
    case ScriptOp::ExpectField: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      Component* comp = FindComponent(*o, c.path, c.component, failure);
      if (!comp) return false;
      // `actual` below points into this local dump, so it must not leave the block.
      ordered_json fields = DumpComponent(*comp);
      // Rounding first means a field is compared as dumps show it, so a number copied from a dump
      // holds without slack.
      RoundNumbers(fields);
      const ordered_json* actual = FindField(fields, c.field, failure);
      if (!actual) return false;
      if (c.numeric) {
        if (actual->is_number() && c.number.Holds(actual->get<double>(), 0)) return true;
        failure = "expected " + c.number.Text() + ", got " + actual->dump();
        return false;
      }
      ordered_json expected = c.value;
      if (Matches(expected, *actual)) return true;
      failure = "expected " + expected.dump() + ", got " + actual->dump();
      return false;
    }
    case ScriptOp::ExpectCount: {
      GameObject* o = FindObject(w, c.path, failure);
      if (!o) return false;
      if (c.number.Holds(o->childCount(), 0)) return true;
      failure = "expected " + c.expected + " children, got " + std::to_string(o->childCount());
      return false;
    }
    case ScriptOp::ExpectAnimator: {
      GameObject* o = FindObject(w, c.path, failure);
      return o && ExpectAnimator(c, *o, failure);
    }
    case ScriptOp::ExpectHaptics: return ExpectHaptics(c, w, failure);
    case ScriptOp::ExpectAnalytics: return ExpectAnalytics(c, w, failure);
    case ScriptOp::ExpectMoney: {
      // The balance in memory; the store shows what was last written.
      if (c.number.Holds(MoneyManager::money(), 0)) return true;
      failure = "expected " + c.expected + ", got " + std::to_string(MoneyManager::money());
      return false;
    }
  }
  failure = "unknown command";
  return false;
}

}  // namespace bistro
