#pragma once
// The income of an opened restaurant while the player runs another one: once
// a minute of play, never for the city being played, nothing for time spent
// outside the game.
#include "platform/core/scene.h"

namespace bistro {

class IdleEarning : public Component {
  BISTRO_COMPONENT(IdleEarning)

 public:
  static constexpr float kPaySeconds = 60.0f;

  int levelIndex = 0;      // the city whose income this pays
  int idleEarning = 0;     // money a minute, from the city map at the first frame
  float timePassed = 0;    // towards the next payment

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

}  // namespace bistro
