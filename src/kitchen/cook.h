#pragma once
// The working place of a cook station. While a worker (the player, a hired
// cook helper or the versus opponent) stands in its zone it takes one box at
// a time from the station's input, processes it for the cook time and puts
// one ready plate on the output. The recipe stations derive from it and
// change only the processing of one box; the frame around it (the waits for
// the player to stand still, for a box, for room and for the fire to go out,
// and the abandon step when a worker leaves) is the same for all of them.
#include <string_view>
#include <vector>

#include "kitchen/item_tickets.h"
#include "kitchen/station_workers.h"
#include "platform/physics/collider.h"
#include "platform/core/scene.h"
#include "platform/tween/tweens.h"
#include "shared/skill_type.h"

namespace bistro {

class CookStationDropSM;
class CookStationTakeSM;
class PlayerController;

class Cook : public Component {
  BISTRO_COMPONENT(Cook)

 public:
  Ref<CookStationTakeSM> cookStationTake;
  Ref<CookStationDropSM> cookStationDrop;
  ObjRef cuttingPosition;  // where the player stands while working here
  int cookVar = 0;         // the working-animation variant and the player's tool
  ObjRef currentObject;    // the box in process
  bool isHelperInside = false;  // a helper or the opponent owns the station for good
  Ref<BoxCollider> col;    // the working zone
  ObjRef fireObject;       // shown by a kitchen fire; no item starts meanwhile
  SkillType cutSkillType = SkillType::EmptySkill;
  std::vector<float> cutTimes;  // seconds per item, by skill level
  float cutTime = 0.5f;
  bool isStop = false;  // something left the zone: the player's work ends
  bool canCut = true;   // false while an item is in process

  // Only stations of these names are worked by the player.
  static constexpr std::string_view kPlayerStationNames[] = {"ChopCut", "PanCook"};
  static constexpr int kCookedTutorialStep = 5;
  static constexpr float kBoxJumpPower = 1.5f;
  static constexpr float kBoxJumpTime = 0.25f;
  static constexpr float kPlaceTime = 0.25f;  // the player into the working position
  static constexpr int kSingleLayerVariant = 5;

  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void UpgradeCookSpeed(int level);

  // The family's operations, in their slot order.
  virtual void ToolsCookAnimations() {}         // the station's props when an item starts
  virtual void OnExitAdjustments() {}           // props reset when an item is abandoned
  virtual void OnExitAnimationAdjustments() {}  // props reset when a worker leaves
  virtual Routine StartCuttingCR(bool isPlayer, WorkerRef<CookStationHelper> helper, Ref<PlayerController> pc);
  // A station without its own opponent sequence never cooks for the opponent.
  virtual Routine StartCuttingPvP();

  void CookingAnimations(CookStationHelper* helper, PlayerController* pc);
  void NotCookingAnimations(bool isPlayer, CookStationHelper* helper, PlayerController* pc);
  void CookingAnimationsPvP();
  void NotCookingAnimationsPvP();
  void CookingHaptic();

  bool fireShown() const;
  // Whether a plate is still waiting on this station's output (an assembly
  // running after its item must not touch a plate already collected).
  bool plateOnOutput(const ObjRef& plate) const;
  bool playerWorkable() const;
  std::size_t liveChains() const { return tickets_.liveCount(); }

 protected:
  // Where a recipe differs in the frame around its processing.
  struct FrameRules {
    bool popsFullSign = true;             // for the player and a helper
    bool popsFullSignForOpponent = true;
    bool opponentWaitsForFire = false;
  };
  virtual FrameRules Rules() const { return {}; }
  // One item, from the box just taken off the input (the item in process,
  // already under the station); ends when the next item may start. After a
  // wait the item may have been given up: read currentObject again.
  virtual Routine CookItem(CookWorker w, GameObject& box);
  // Before each wait for a box or for room on the output.
  virtual void OnIdle(const CookWorker&) {}
  // The player's haptic as an item starts.
  virtual void StartHaptic() { CookingHaptic(); }

  Routine WorkingFrame(CookWorker w);
  Routine OpponentFrame() { return WorkingFrame(CookWorker::Opponent()); }
  // The base processing: a hop onto the station, the cook time, one plate.
  Routine BaseItem(CookWorker w, GameObject& box, bool tutorialStep);
  // The box in process hops up onto the station's board.
  static void HopOntoStation(GameObject& box);

  // One plate on the output from `from`; the new plate, or none if refused.
  GameObject* Deliver(Vec3 from);
  void TutorialStep();
  // canCut again, and the box in process back to the pool.
  void FinishItem();
  // The item is done but its box is still in use by a running chain.
  void LetGoOfCurrentObject();
  // Stops whatever moves `box` and gives it back to the pool; if it was the
  // item in process, that is cleared.
  void ReturnBox(GameObject& box);
  void Working(const CookWorker& w);
  void NotWorking(const CookWorker& w);
  GameObject* PlayerHand(const CookWorker& w) const;

  bool inputHasBox() const;
  bool outputFull() const;

  // Chains of the recipes that outlive their item's sequence.
  ItemTickets tickets_;
  ItemTickets::Ticket currentTicket_ = 0;  // the chain of the item in process
  WorkerRef<CookStationOpponent> opponent_;

 private:
  void EnterAsPlayer(PlayerController& pc);
  void LeaveAsPlayer(PlayerController& pc);
  void Abandon();
  void ReleaseCurrentObject();
  // The input's top box becomes the item in process, under the station.
  GameObject* TakeBox();
  GameObject* Tool(const PlayerController& pc) const;
  void SecondCookingPulse();

  // The lead of the entering player into his working position. Whatever else
  // puts him somewhere meanwhile (a teleport, the versus kitchen) ends it, so
  // that he stays where he was put instead of being pulled back.
  TweenHandle leadMove_, leadTurn_;
  ObjRef led_;
  Vec3 ledTo_{};  // where the lead last left him
};

}  // namespace bistro
