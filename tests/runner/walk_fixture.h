/*
 * Builds its world from scene text with the cook's speed spliced in, boots it, and keeps pointers
 * to the two objects a walk needs: the stick it pushes and the cook it watches. Tests advance the
 * world themselves and measure progress on the floor plane.
 */
#pragma once
// A cook steered by a joystick, on open floor with a wall across it at z -8,
// for the script's walks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/world.h"
#include "platform/data/scene_file.h"
#include "platform/ui/joystick.h"
#include "player/player_controller.h"
#include "runner/script_text.h"

namespace bistro::testing {

struct WalkScene {
  World world;
  GameObject* cook = nullptr;
  Joystick* stick = nullptr;

  explicit WalkScene(float speed = 5) {
    // The wall is centred at z -8 and 1 deep, so the face towards the cook is at -7.5. It spans x
    // from -20 to 20.
    const std::string text = R"({"objects": [{"name": "World", "children": [
      {"name": "Stick", "components": [{"component": "Joystick"}]},
      {"name": "Cook", "tag": "Player", "components": [
        {"component": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
        {"component": "PlayerController", "Controller": "World/Cook", "MoveJoystick": "World/Stick",
         "moveSpeeds": [)" + script_text::Num(speed) + R"(]}]},
      {"name": "Wall", "position": [0, 1, -8], "components": [{"component": "BoxCollider", "size": [40, 2, 1]}]}
    ]}]})";
    SceneError error;
    // A constructor cannot end the test, so a scene that fails to load is recorded as a failure
    // and cook and stick stay null.
    if (!LoadScene(world, text, "walk.json", error)) {
      ADD_FAILURE() << error.ToString();
      return;
    }
    world.Boot();
    cook = world.scene.FindByPath("World/Cook");
    stick = world.scene.FindByPath("World/Stick")->GetComponent<Joystick>();
  }

  void Hold() { cook->GetComponent<PlayerController>()->canMove = false; }

  // Height is left out: from the origin to (3, 4) is 5 whatever the cook's y.
  float FloorDistance(float x, float z) const {
    const Vec3 p = cook->position();
    return std::hypot(p.x - x, p.z - z);
  }
};

}  // namespace bistro::testing
