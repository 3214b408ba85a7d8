/*
 * Stores named animation parameters in one vector per kind, plus layer weights and the last state
 * played. Setters share a find-or-insert helper that keeps each vector sorted by name. Getters
 * scan the same vectors and answer false or zero for an unknown name, without adding it. Describe
 * sorts again after visiting the fields, because a visitor may have filled the lists.
 */
#include "platform/present/animator.h"

#include <algorithm>
#include <utility>

#include "platform/core/component_registry.h"

namespace bistro {

namespace {

// The lists are a handful of entries long.
template <class P>
const P* FindParam(const std::vector<P>& list, std::string_view name) {
  for (const P& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

// A new entry goes before the first greater name, so a sorted list stays sorted: adding "b" to
// "a", "c" gives "a", "b", "c". The returned reference points into the vector and is invalid after
// the next insertion, so callers use it at once.
template <class P>
P& FindOrAdd(std::vector<P>& list, std::string_view name) {
  for (P& p : list)
    if (p.name == name) return p;
  auto at = std::find_if(list.begin(), list.end(), [name](const P& p) { return name < p.name; });
  P fresh;
  fresh.name = std::string(name);
  return *list.insert(at, std::move(fresh));
}

template <class P>
void SortByName(std::vector<P>& list) {
  auto byName = [](const P& a, const P& b) { return a.name < b.name; };
  // The sort is stable, so entries that share a name keep their order and a lookup still finds the
  // same first one.
  if (!std::is_sorted(list.begin(), list.end(), byName)) std::stable_sort(list.begin(), list.end(), byName);
}

}  // namespace

BISTRO_REGISTER_COMPONENT(Animator);

void Animator::SetBool(std::string_view name, bool value) { FindOrAdd(bools_, name).value = value; }

bool Animator::GetBool(std::string_view name) const {
  const AnimatorBool* p = FindParam(bools_, name);
  return p != nullptr && p->value;
}

void Animator::SetFloat(std::string_view name, float value) { FindOrAdd(floats_, name).value = value; }

float Animator::GetFloat(std::string_view name) const {
  const AnimatorFloat* p = FindParam(floats_, name);
  return p != nullptr ? p->value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) { FindOrAdd(integers_, name).value = value; }

int Animator::GetInteger(std::string_view name) const {
  const AnimatorInt* p = FindParam(integers_, name);
  return p != nullptr ? p->value : 0;
}

void Animator::SetTrigger(std::string_view name) {
  AnimatorTrigger& t = FindOrAdd(triggers_, name);
  t.set = true;
  // Counts every raise, even of a trigger already up: two raises and one consume leave a count of
  // 2 and the trigger lowered.
  ++t.count;
}

void Animator::ResetTrigger(std::string_view name) {
  for (AnimatorTrigger& t : triggers_)
    if (t.name == name) t.set = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const AnimatorTrigger* p = FindParam(triggers_, name);
  return p != nullptr && p->set;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  for (AnimatorTrigger& t : triggers_) {
    if (t.name == name) return std::exchange(t.set, false);
  }
  return false;
}

int Animator::triggerCount(std::string_view name) const {
  const AnimatorTrigger* p = FindParam(triggers_, name);
  return p != nullptr ? p->count : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0) return;
  auto index = static_cast<std::size_t>(layer);
  // Skipped layers are filled with zero: setting layer 3 on the initial one-entry list gives 1, 0,
  // 0, weight.
  if (index >= layerWeights_.size()) layerWeights_.resize(index + 1, 0.0f);
  layerWeights_[index] = weight;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layerWeights_.size()) return 0.0f;
  return layerWeights_[static_cast<std::size_t>(layer)];
}

void Animator::Play(std::string state) {
  currentState_ = std::move(state);
  ++playCount_;
}

void Animator::CopyParametersFrom(const Animator& other) {
  if (&other == this) return;
  for (const AnimatorBool& p : other.bools_) SetBool(p.name, p.value);
  for (const AnimatorFloat& p : other.floats_) SetFloat(p.name, p.value);
  for (const AnimatorInt& p : other.integers_) SetInteger(p.name, p.value);
  // Written directly because SetTrigger would add to the count and could not copy a lowered
  // trigger.
  for (const AnimatorTrigger& p : other.triggers_) FindOrAdd(triggers_, p.name).set = p.set;
  // Replaced whole, unlike the parameters: layers only this animator had read 0 afterwards.
  layerWeights_ = other.layerWeights_;
}

void Animator::Describe(FieldVisitor& v) {
  Field(v, "speed", speed);
  Field(v, "state", currentState_);
  Field(v, "playCount", playCount_);
  Field(v, "bools", bools_);
  Field(v, "floats", floats_);
  Field(v, "integers", integers_);
  Field(v, "triggers", triggers_);
  Field(v, "layerWeights", layerWeights_);
  // A scene file may list parameters in any order.
  SortByName(bools_);
  SortByName(floats_);
  SortByName(integers_);
  SortByName(triggers_);
}

}  // namespace bistro
