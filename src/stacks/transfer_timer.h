#pragma once
// The hand-over rule of station zones. While a carrier's body stays in a
// station's zone, the station's timer runs by the frame time, once per frame
// and body; each time it exceeds the period, one object may change hands. Stations differ only in who they serve, whose
// period applies and when the timer starts again, and say so in a table:
//
//   static constexpr TransferRule kVisitors[] = {
//       {"Player", TransferPace::Carrier, TransferReset::EveryPeriod},
//       {"TrayHelper", TransferPace::Station, TransferReset::OnTransfer}};
//   void OnTriggerFrameStay(Collider& other) override {
//     const TransferRule* rule = TransferTimer::Recognise(kVisitors, other.gameObject());
//     if (!rule) return;
//     timer.Stay(*rule, {.carrier = carrier.playerStackCollectPeriod, .station = takePeriod}, wants,
//                [&] { return TakeOne(carrier); });
//   }
//
// The station passes the periods it knows of and the rule picks the one that
// applies, so a station cannot pace a hand-over by the wrong side's period.
#include <limits>
#include <span>
#include <string_view>

#include "platform/core/scene.h"

namespace bistro {

// Whose period sets the pace: the carrier's playerStackCollectPeriod when the
// carrier takes from the station, the station's takePeriod when it takes from
// the carrier.
enum class TransferPace { Carrier, Station };

// When the timer starts again: whenever the period has elapsed (a carrier
// without room waits a full period once it has room), or only when an object
// moved (a carrier that gets room receives the next object at once).
enum class TransferReset { EveryPeriod, OnTransfer };

// The periods a station knows of for one stay: the carrier's collect period
// and its own takePeriod. A station that only gives leaves `station` at 0.
struct TransferPeriods {
  float carrier = 0;
  float station = 0;
};

struct TransferRule {
  std::string_view tag;  // the body's tag this rule serves
  TransferPace pace = TransferPace::Carrier;
  TransferReset reset = TransferReset::EveryPeriod;

  constexpr float PeriodOf(TransferPeriods periods) const {
    return pace == TransferPace::Carrier ? periods.carrier : periods.station;
  }
};

class TransferTimer {
 public:
  static constexpr float kNever = std::numeric_limits<float>::infinity();

  // Starts at +infinity so that the first visitor is served at once. Never
  // reset by a body leaving: a carrier back after a long pause is served on
  // its first step in the zone.
  float timeSinceLastStack = kNever;

  // The station's rule for this body, or none when it does not serve it.
  static const TransferRule* Recognise(std::span<const TransferRule> rules, const GameObject& body);

  // Time one stay adds: the frame time. Stations hear their zone stays once a
  // frame (OnTriggerFrameStay), so a period paces in frames whatever the
  // physics step.
  static float StepTime();

  // One recognised body's stay, for one frame. Every body in the zone advances
  // the one timer, so two bodies advance it twice. With `wants` false the body
  // only advances the timer. Otherwise, once the timer exceeds `period`,
  // `tryTransfer` (returning whether an object moved) is called, and the
  // timer is reset as `reset` says. Returns whether an object moved.
  template <class TryTransfer>
  bool Stay(TransferReset reset, float period, bool wants, TryTransfer&& tryTransfer) {
    Advance();
    if (!wants || !Elapsed(period)) return false;
    if (reset == TransferReset::EveryPeriod) Restart();
    bool moved = static_cast<bool>(tryTransfer());
    if (moved) Restart();
    return moved;
  }
  // The same paced and reset as the station's rule for this body says.
  template <class TryTransfer>
  bool Stay(const TransferRule& rule, TransferPeriods periods, bool wants, TryTransfer&& tryTransfer) {
    return Stay(rule.reset, rule.PeriodOf(periods), wants, static_cast<TryTransfer&&>(tryTransfer));
  }

  // The steps, for stations that test the same timer twice in one stay.
  void Advance() { timeSinceLastStack += StepTime(); }
  bool Elapsed(float period) const { return timeSinceLastStack > period; }
  void Restart() { timeSinceLastStack = 0; }
};

inline void Field(FieldVisitor& v, std::string_view n, TransferTimer& t) { Field(v, n, t.timeSinceLastStack); }

}  // namespace bistro
