#pragma once
// Character animation parameters. The frontend turns them into poses; the
// game and its tests only set and read them, so the animator is a store of
// named values plus the state last asked for.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"

namespace bistro {

struct AnimatorBool {
  std::string name;
  bool value = false;
  void Describe(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "value", value);
  }
};

struct AnimatorFloat {
  std::string name;
  float value = 0;
  void Describe(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "value", value);
  }
};

struct AnimatorInt {
  std::string name;
  int value = 0;
  void Describe(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "value", value);
  }
};

struct AnimatorTrigger {
  std::string name;
  bool set = false;  // raised and not yet consumed
  int count = 0;     // times it was raised
  void Describe(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "set", set);
    Field(v, "count", count);
  }
};

class Animator : public Component {
  BISTRO_COMPONENT(Animator)

 public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // A trigger stays raised until something consumes it: the state machine in
  // a frontend, a test, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  // True when the trigger was raised; lowers it.
  bool ConsumeTrigger(std::string_view name);
  int triggerCount(std::string_view name) const;

  // Layer 0 is the base layer and starts at full weight; other layers start at 0.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  void Play(std::string state);
  const std::string& currentState() const { return currentState_; }
  int playCount() const { return playCount_; }

  // Takes over every parameter value of `other` (used when a character model
  // is swapped mid-pose). Parameters only this animator has keep their values;
  // trigger counts and the played state stay this animator's own history.
  void CopyParametersFrom(const Animator& other);

  float speed = 1;

  const std::vector<AnimatorBool>& bools() const { return bools_; }
  const std::vector<AnimatorFloat>& floats() const { return floats_; }
  const std::vector<AnimatorInt>& integers() const { return integers_; }
  const std::vector<AnimatorTrigger>& triggers() const { return triggers_; }
  const std::vector<float>& layerWeights() const { return layerWeights_; }

  void Describe(FieldVisitor& v) override;

 private:
  // Parameters are kept sorted by name so dumps do not depend on the order
  // in which scripts first touched them.
  std::vector<AnimatorBool> bools_;
  std::vector<AnimatorFloat> floats_;
  std::vector<AnimatorInt> integers_;
  std::vector<AnimatorTrigger> triggers_;
  std::vector<float> layerWeights_{1.0f};
  std::string currentState_;
  int playCount_ = 0;
};

}  // namespace bistro
