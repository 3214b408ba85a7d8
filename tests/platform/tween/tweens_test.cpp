/*
 * Checks the tweens from single moves, punches and shakes up to loops, sequences, killing and the
 * reuse of slots. A test starts tweens, moves time on by hand and compares the values reached,
 * often exactly, because an ended tween has to stand on its end value and not merely near it.
 * Callbacks made by Note write into a shared log with the fixture's clock, so one comparison
 * covers both order and time. Most tests update the tweens alone; those that destroy objects run
 * whole frames, since destruction is part of the frame. Some cases use a World of their own to
 * start from a clean state.
 */
#include "platform/tween/tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace bistro {
namespace {

struct TweensTest : ::testing::Test {
  World w;
  Tweens& tw = w.tweens;
  GameObject* obj = w.scene.CreateObject("crate");
  double clock = 0;
  std::vector<std::string> log;

  // Moves the clock before updating, so that an event noted during the update carries the time at
  // the end of the step. Frame does the same but runs the whole world.
  void Step(float dt) {
    clock += dt;
    tw.Update(dt);
  }
  void Frame(float dt) {
    clock += dt;
    w.Frame(dt);
  }
  void Run(float seconds, float dt = 0.25f) {
    // Rounds the number of steps, because a quotient a hair under a whole number would lose one
    // when cut to an int.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) Step(dt);
  }
  // Records the event with the time it happened.
  InplaceFunction<void()> Note(const char* what) {
    return [this, what] {
      // Cuts the time to four characters without rounding, so 0.5 becomes "0.50". Tests that
      // compare the log use steps of 0.25, which add up exactly in binary. The text behind what is
      // not copied and must outlive the callback.
      log.push_back(std::string(what) + "@" + std::to_string(clock).substr(0, 4));
    };
  }
};

TEST_F(TweensTest, MoveStartsEasedAndLandsExactlyOnItsEnd) {
  obj->SetPosition({0.1f, 0, 0});
  const Vec3 to{0.3f, -7.7f, 1e-3f};
  int completions = 0;
  Tween t = tw.Move(*obj, to, 1.0f).OnComplete([&] { ++completions; });
  EXPECT_EQ(tw.activeCount(), 1u);
  Step(0.5f);
  EXPECT_TRUE(Near(obj->position(), Lerp(Vec3{0.1f, 0, 0}, to, 0.75f))) << "out-quad by default";
  Run(0.5f, 0.1f);
  // Exact on purpose: with ends such as 0.1 and 0.3, a start plus a scaled difference may be off
  // by a rounding, so the last update has to give the end value itself.
  EXPECT_EQ(obj->position(), to);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tw.activeCount(), 0u);
  Run(1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, StartValuesAreReadWhenTheDelayEnds) {
  tw.Move(*obj, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  float start = 2;
  tw.FloatTo([&] { return start; }, [&](float v) { start = v; }, 4, 1.0f)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear);
  Step(0.25f);
  // Halfway through the delay, so these are the values the tweens must start from. After the delay
  // and half a second, the move is midway from 4 to 10, at 7, and the float midway from 3 to 4.
  obj->SetPosition({4, 0, 0});
  start = 3;
  Step(0.25f);
  Step(0.5f);
  EXPECT_EQ(obj->position(), (Vec3{7, 0, 0}));
  EXPECT_FLOAT_EQ(start, 3.5f);
}

TEST_F(TweensTest, LocalAndWorldVerbsWorkInTheirOwnSpace) {
  GameObject* parent = w.scene.CreateObject("shelf");
  parent->SetPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 2});
  GameObject* a = w.scene.CreateObject("a", parent);
  GameObject* b = w.scene.CreateObject("b", parent);
  tw.Move(*a, {1, 0, 0}, 1.0f);
  tw.LocalMove(*b, {1, 0, 0}, 1.0f);
  tw.Scale(*b, 3.0f, 1.0f);
  tw.Rotate(*a, Vec3{0, 90, 0}, 1.0f);
  Run(1.0f);
  // The world end x = 1 is local x = (1 - 10) / 2 = -4.5 under this parent. Going through the
  // parent's transform may round, so it is compared with Near, while b's local values are compared
  // exactly.
  EXPECT_TRUE(Near(a->position(), {1, 0, 0}));
  EXPECT_EQ(b->localPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(b->localScale(), (Vec3{3, 3, 3}));
  EXPECT_LT(Angle(a->rotation(), Quat::Euler(0, 90, 0)), 0.01f);
}

TEST_F(TweensTest, RelativeEndsAreOffsetsFromTheStart) {
  obj->SetPosition({1, 2, 3});
  tw.Move(*obj, {1, 0, 0}, 1.0f).SetRelative();
  Run(1.0f);
  EXPECT_EQ(obj->position(), (Vec3{2, 2, 3}));
}

TEST_F(TweensTest, RotationGoesTheShortWayUnlessAskedToGoBeyond360) {
  GameObject* coin = w.scene.CreateObject("coin");
  tw.Rotate(*obj, Vec3{0, 270, 0}, 1.0f).SetEase(Ease::Linear);
  // As orientations, 0 and 360 degrees are the same, so the short way would not turn the coin at
  // all. This mode turns through the angles, which puts it at 180 halfway.
  tw.Rotate(*coin, Vec3{0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_LT(Angle(obj->rotation(), Quat::Euler(0, -45, 0)), 0.01f) << "-90 is shorter than +270";
  EXPECT_NEAR(coin->eulerAngles().y, 180.0f, 0.01f);
  Step(0.5f);
  EXPECT_EQ(obj->rotation(), Quat::Euler(0, 270, 0));
  EXPECT_LT(Angle(coin->rotation(), Quat::Identity()), 0.01f);
}

TEST_F(TweensTest, JumpPeaksOnEachHopAndLandsExactly) {
  obj->SetPosition({0, 1, 0});
  const Vec3 to{8, 1, 0};
  tw.Jump(*obj, to, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
  struct Sample {
    float at;
    Vec3 expected;
  };
  // Each of the two hops takes half the time and half the distance. At 0.875 the second hop is
  // three quarters done, so its height over the ground line is 4 * 2 * 0.75 * 0.25 = 1.5, and y is
  // 2.5.
  const Sample samples[] = {
      {0.25f, {2, 3, 0}},  // top of the first hop
      {0.5f, {4, 1, 0}},   // touches down between hops
      {0.75f, {6, 3, 0}},  // top of the second
      {0.875f, {7, 2.5f, 0}},
  };
  float now = 0;
  for (const Sample& s : samples) {
    Step(s.at - now);
    now = s.at;
    EXPECT_TRUE(Near(obj->position(), s.expected)) << "at " << s.at << " y=" << obj->position().y;
  }
  Step(1.0f - now);
  EXPECT_EQ(obj->position(), to);
}

TEST_F(TweensTest, PunchesSwingAroundTheStartAndEndExactlyOnIt) {
  obj->SetLocalPosition({1, 2, 3});
  obj->SetLocalScale({1, 1, 1});
  obj->SetLocalRotation(Quat::Euler(0, 30, 0));
  GameObject* box = w.scene.CreateObject("box");
  GameObject* lid = w.scene.CreateObject("lid");
  lid->SetLocalRotation(Quat::Euler(10, 0, 0));
  const Vec3 startPos = obj->localPosition();
  const Quat startLid = lid->localRotation();
  tw.PunchPosition(*obj, {0, 1, 0}, 1.0f, 10, 1.0f).SetEase(Ease::Linear);
  tw.PunchScale(*box, {0.5f, 0.5f, 0.5f}, 0.7f);
  tw.PunchRotation(*lid, {0, 0, 20}, 0.9f, 6, 0.5f);
  float highest = 0, lowest = 0;
  bool lidMoved = false, boxGrew = false;
  // One second in steps of 1 ms outlasts all three punches, the longest of which takes 1 s. Steps
  // this fine come close to the peak of each swing, which a coarse step could jump over.
  for (int i = 0; i < 1000; ++i) {
    Step(0.001f);
    float dy = obj->localPosition().y - startPos.y;
    highest = std::max(highest, dy);
    lowest = std::min(lowest, dy);
    EXPECT_FLOAT_EQ(obj->localPosition().x, startPos.x) << "the punch stays on its axis";
    // Collected over all steps, because a punch ends where it began and the final values alone
    // could not show that it ever moved.
    lidMoved |= Angle(lid->localRotation(), startLid) > 1.0f;
    boxGrew |= box->localScale().x > 1.1f;
  }
  EXPECT_NEAR(highest, 1.0f, 0.05f) << "the first kick goes the full way";
  EXPECT_LT(lowest, -0.5f) << "full elasticity swings back past the start";
  EXPECT_GT(lowest, -1.0f);
  EXPECT_TRUE(lidMoved);
  EXPECT_TRUE(boxGrew);
  EXPECT_EQ(obj->localPosition(), startPos);
  EXPECT_EQ(box->localScale(), Vec3::One());
  EXPECT_EQ(lid->localRotation(), startLid);
  EXPECT_EQ(tw.activeCount(), 0u);
}

// A punch of two slices (vibrato 0 over 1 s) kicks out over the first third
// of its time and comes back over the rest; each slice is shaped by the ease,
// the default one when none is set.
TEST_F(TweensTest, PunchesFollowTheirEase) {
  struct Case {
    const char* name;
    bool set;
    Ease ease;
  } cases[] = {{"Linear", true, Ease::Linear},
               {"InOutSine", true, Ease::InOutSine},
               {"OutBack", true, Ease::OutBack},
               {"default (OutQuad)", false, Ease::OutQuad}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    GameObject* o = local.scene.CreateObject("hand");
    Tween t = local.tweens.PunchPosition(*o, {0, 2, 0}, 1.0f, 0, 0.0f);
    if (c.set) t.SetEase(c.ease);
    local.tweens.Update(1.0f / 12);  // a quarter of the kick
    EXPECT_NEAR(o->localPosition().y, 2 * Evaluate(c.ease, 0.25f), 1e-4f);
    // Brings the clock from 1/12 s to 1/3 + 1/6 = 1/2 s. With the linear ease the hand stands at 2
    // * 0.25 = 0.5 after the first update and at 2 * 0.75 = 1.5 after this one.
    local.tweens.Update(1.0f / 3 - 1.0f / 12 + 2.0f / 3 * 0.25f);  // a quarter of the way back
    EXPECT_NEAR(o->localPosition().y, 2 * (1 - Evaluate(c.ease, 0.25f)), 1e-4f);
  }
}

TEST_F(TweensTest, ShakesAreBoundedRepeatableAndSettleOnTheStart) {
  auto path = [](uint64_t seed) {
    World local;
    // Seeded before the shake is made, so that each run draws the same numbers from the start.
    local.tweens.Seed(seed);
    GameObject* o = local.scene.CreateObject("cam");
    o->SetLocalPosition({5, 5, 5});
    local.tweens.ShakePosition(*o, 0.5f, {1, 0.5f, 0}, 20, 90.0f).SetEase(Ease::Linear);
    std::vector<Vec3> out;
    // Sixty steps of 0.01 s run 0.1 s past the end of the shake, so the last position is the
    // settled one.
    for (int i = 0; i < 60; ++i) {
      local.tweens.Update(0.01f);
      out.push_back(o->localPosition());
    }
    return out;
  };
  std::vector<Vec3> a = path(7), b = path(7), c = path(8);
  EXPECT_EQ(a, b) << "the same seed shakes the same way";
  EXPECT_NE(a, c);
  float farthest = 0;
  for (Vec3 p : a) {
    Vec3 d = p - Vec3{5, 5, 5};
    EXPECT_LE(std::fabs(d.x), 1.0f + 1e-4f);
    EXPECT_LE(std::fabs(d.y), 0.5f + 1e-4f);
    EXPECT_EQ(d.z, 0.0f) << "no strength on z";
    farthest = std::max(farthest, Length(d));
  }
  EXPECT_GT(farthest, 0.3f);
  EXPECT_EQ(a.back(), (Vec3{5, 5, 5}));

  obj->SetLocalRotation(Quat::Euler(0, 45, 0));
  GameObject* bag = w.scene.CreateObject("bag");
  tw.ShakeRotation(*obj, 0.4f);
  // The final argument turns the fading off, so nothing brings the scale back gradually and the
  // end has to restore it.
  tw.ShakeScale(*bag, 0.4f, {0.2f, 0.2f, 0.2f}, 10, 90.0f, false);
  Run(0.5f, 0.05f);
  EXPECT_EQ(obj->localRotation(), Quat::Euler(0, 45, 0));
  EXPECT_EQ(bag->localScale(), Vec3::One());
}

// A shake stepped frame by frame, forward and then back through a yoyo
// loop, stands exactly where one jumped straight to that moment stands.
TEST_F(TweensTest, ShakesDoNotDependOnTheWayTheyGotToAMoment) {
  for (bool fadeOut : {true, false}) {
    auto at = [fadeOut](std::vector<float> steps) {
      World local;
      local.tweens.Seed(3);
      GameObject* o = local.scene.CreateObject("pan");
      local.tweens.ShakePosition(*o, 0.75f, {1, 1, 1}, 20, 90.0f, fadeOut)
          .SetLoops(2, LoopType::Yoyo)
          .SetEase(Ease::Linear);
      for (float dt : steps) local.tweens.Update(dt);
      return o->localPosition();
    };
    const float tick = 1.0f / 64;  // exact in binary, so the clocks agree
    // The first list stops at 0.5 s of a 0.75 s pass. The second stops at 1.0 s, which is 0.25 s
    // into the way back.
    std::vector<float> forward(32, tick), throughTheTurn(64, tick);
    EXPECT_EQ(at(forward), at({0.5f})) << "forward, fadeOut " << fadeOut;
    EXPECT_EQ(at(throughTheTurn), at({1.0f})) << "coming back, fadeOut " << fadeOut;
    // Guards the comparisons above, which would also hold if the pan never moved.
    EXPECT_NE(at({0.5f}), Vec3{});
  }
}

TEST_F(TweensTest, FloatAndColourFeedTheirSetters) {
  float f = -1;
  Color c{};
  tw.Float(10, 20, 1.0f, [&](float v) { f = v; }).SetEase(Ease::Linear);
  tw.Colour({0, 0, 0, 1}, {1, 0.5f, 0, 0}, 1.0f, [&](Color v) { c = v; }).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(f, 15);
  EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
  Step(0.5f);
  EXPECT_EQ(f, 20);
  EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
}

// Each case steps to its moment and checks the value, whether the tween is still active and how
// often it completed. Yoyo with an even number of loops ends on its start value and with an odd
// number on its end. Incremental adds the 2 of each finished loop, so 1.5 s gives 2 + 1 = 3.
// Restart at 3.0 s must show the end of the last loop, not the start of another.
TEST_F(TweensTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float at;
    float expected;
  };
  // A 1 s linear tween from 0 to 2.
  const Case cases[] = {
      {LoopType::Restart, 3, 1.25f, 0.5f},    {LoopType::Restart, 3, 3.0f, 2.0f},
      {LoopType::Yoyo, 2, 1.25f, 1.5f},       {LoopType::Yoyo, 2, 2.0f, 0.0f},
      {LoopType::Yoyo, 3, 3.0f, 2.0f},        {LoopType::Incremental, 3, 1.5f, 3.0f},
      {LoopType::Incremental, 3, 3.0f, 6.0f}, {LoopType::Yoyo, -1, 101.5f, 1.0f},
  };
  for (const Case& c : cases) {
    World local;
    float v = 0;
    int completions = 0;
    Tween t = local.tweens.Float(0, 2, 1.0f, [&](float x) { v = x; })
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&] { ++completions; });
    for (int i = 0, n = static_cast<int>(c.at / 0.25f); i < n; ++i) local.tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(v, c.expected) << EnumName(c.type) << " x" << c.loops << " at " << c.at;
    EXPECT_EQ(t.IsActive(), c.loops < 0 || c.at < static_cast<float>(c.loops));
    EXPECT_EQ(completions, t.IsActive() ? 0 : 1);
  }
}

TEST_F(TweensTest, EndlessLoopsKeepGoingUntilCompleted) {
  GameObject* coin = w.scene.CreateObject("coin");
  int completions = 0;
  Tween spin = tw.Rotate(*coin, Vec3{0, 360, 0}, 1.0f, RotateMode::FastBeyond360)
                   .SetLoops(-1, LoopType::Incremental)
                   .SetEase(Ease::Linear);
  Tween bob = tw.Move(*obj, {0, 1, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
    ++completions;
  });
  // About 200 s, an even number of loops, so bob is on its way up again when it is completed below
  // and lands on y = 1. The coin has made 200 turns, and the extra 0.25 s adds the 90 degrees.
  for (int i = 0; i < 4000; ++i) Step(0.05f);
  EXPECT_TRUE(spin.IsActive());
  EXPECT_TRUE(bob.IsActive());
  Step(0.25f);
  EXPECT_NEAR(coin->eulerAngles().y, 90.0f, 0.1f);
  EXPECT_GT(obj->position().y, 0.0f);
  bob.Complete();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(obj->position(), (Vec3{0, 1, 0})) << "completes the loop under way";
  EXPECT_EQ(tw.activeCount(), 1u);
}

TEST_F(TweensTest, SequencePlacesTweensIntervalsAndCallbacksInTime) {
  GameObject* sign = w.scene.CreateObject("sign");
  float inserted = 0;
  // The first move and the scale share 0 to 1 s, the interval lasts to 1.5 s, where the callback
  // sits, and the second move runs to 2.5 s. The insert gives its own start, so the float runs
  // from 0.25 to 0.75 s and does not shift the rest.
  Tween seq = tw.Sequence();
  seq.Append(tw.Move(*obj, {1, 0, 0}, 1.0f).OnComplete(Note("a")))
      .Join(tw.Scale(*sign, 2.0f, 1.0f).OnComplete(Note("b")))
      .AppendInterval(0.5f)
      .AppendCallback(Note("call"))
      .Append(tw.Move(*obj, {1, 1, 0}, 1.0f).OnComplete(Note("c")))
      .Insert(0.25f, tw.Float(0, 1, 0.5f, [&](float v) { inserted = v; }).OnComplete(Note("in")))
      .OnComplete(Note("seq"));
  EXPECT_EQ(tw.activeCount(), 1u) << "placed tweens run as part of the sequence";
  Run(0.25f);
  EXPECT_EQ(inserted, 0.0f) << "inserted at 0.25, not yet started";
  Run(1.75f);
  // At 2.0 s the second move is half done, and the default out-quad turns 0.5 into 0.75.
  EXPECT_EQ(obj->position(), (Vec3{1, 0.75f, 0})) << "the second move starts where the first ended";
  EXPECT_EQ(sign->localScale(), (Vec3{2, 2, 2}));
  Run(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"in@0.75", "a@1.00", "b@1.00", "call@1.50", "c@2.50",
                                           "seq@2.50"}));
  EXPECT_EQ(obj->position(), (Vec3{1, 1, 0}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweensTest, SequenceLoopsReplayTheirContents) {
  float v = -1;
  Tween restart = tw.Sequence()
                      .AppendCallback(Note("start"))
                      .Append(tw.Float(0, 1, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear))
                      .AppendCallback(Note("end"))
                      .SetLoops(2)
                      .OnComplete(Note("done"));
  Run(1.5f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  Run(0.5f);
  // The callback at time 0 is noted at 0.25 because the first update covers the time from 0 to
  // 0.25. At 1.00 a single update ends the first pass and starts the second, so both notes carry
  // the same time, end first.
  EXPECT_EQ(log, (std::vector<std::string>{"start@0.25", "end@1.00", "start@1.00", "end@2.00",
                                           "done@2.00"}));
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(restart.IsActive());

  obj->SetPosition({0, 0, 0});
  Tween yoyo = tw.Sequence()
                   .Append(tw.Move(*obj, {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
                   .Append(tw.Move(*obj, {2, 2, 0}, 1.0f).SetEase(Ease::Linear))
                   .SetLoops(2, LoopType::Yoyo);
  // One pass lasts 2 s, so 2.5 s is half a second into the way back: the second move is undone
  // first, from y = 2 to y = 1. At 3.5 s the first move is half undone, at x = 1.
  Run(2.5f);
  EXPECT_EQ(obj->position(), (Vec3{2, 1, 0})) << "on the way back";
  Run(1.0f);
  EXPECT_EQ(obj->position(), (Vec3{1, 0, 0}));
  Run(0.5f);
  EXPECT_EQ(obj->position(), Vec3::Zero());
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(TweensTest, KillStopsWhereItIsOrCompletes) {
  for (bool complete : {false, true}) {
    World local;
    GameObject* o = local.scene.CreateObject("o");
    int completions = 0;
    Tween t = local.tweens.Move(*o, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
      ++completions;
    });
    local.tweens.Update(0.5f);
    local.tweens.Kill(t, complete);
    EXPECT_FALSE(t.IsActive());
    local.tweens.Update(0.5f);
    EXPECT_EQ(o->position().x, complete ? 10.0f : 5.0f);
    EXPECT_EQ(completions, complete ? 1 : 0);
    local.tweens.Kill(t, true);
    EXPECT_EQ(completions, complete ? 1 : 0) << "a dead handle does nothing";
  }
}

TEST_F(TweensTest, CompletingASequenceFinishesEverythingInIt) {
  float v = 0;
  Tween seq = tw.Sequence()
                  .Append(tw.Move(*obj, {3, 0, 0}, 1.0f).OnComplete(Note("a")))
                  .AppendCallback(Note("call"))
                  .Append(tw.Float(0, 1, 1.0f, [&](float x) { v = x; }).OnComplete(Note("b")))
                  .OnComplete(Note("seq"));
  Step(0.5f);
  seq.Complete();
  // All that was left runs within this one call, in the order of its place in the sequence and at
  // the same clock time. The sequence's own completion comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"a@0.50", "call@0.50", "b@0.50", "seq@0.50"}));
  EXPECT_EQ(obj->position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweensTest, HandlesOfEndedTweensStayDeadWhenTheirSlotIsReused) {
  Tween old = tw.Float(0, 1, 1.0f, [](float) {});
  old.Kill();
  Tween fresh = tw.Float(0, 1, 1.0f, [](float) {});
  EXPECT_EQ(old.handle().handle.slot, fresh.handle().handle.slot) << "the slot is reused";
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  // Were a handle matched by its slot alone, this would end the fresh tween, which now has that
  // slot.
  old.Kill();
  old.SetDelay(5).OnComplete([] { FAIL(); });
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(tw.IsActive(TweenHandle{}));
}

TEST_F(TweensTest, CallbacksMayKillAndStartTweensMidUpdate) {
  float later = -1;
  TweenHandle walk = tw.Move(*obj, {10, 0, 0}, 2.0f).SetEase(Ease::Linear);
  // Declared before the tween is made because its callback reads the handle through a reference,
  // long after the assignment.
  TweenHandle self;
  TweenHandle spawned;
  self = tw.Float(0, 1, 0.5f, [](float) {}).OnComplete([&] {
    tw.Kill(self);  // already finished: harmless
    tw.Kill(walk);
    spawned = tw.Float(0, 1, 1.0f, [&](float v) { later = v; }).SetEase(Ease::Linear);
  });
  TweenHandle quitter;
  quitter = tw.Float(0, 1, 1.0f, [](float) {}).OnUpdate([&] { tw.Kill(quitter); });
  Step(0.5f);
  EXPECT_FALSE(tw.IsActive(walk));
  EXPECT_FALSE(tw.IsActive(quitter));
  // The walk was created first, so it still took its 0.5 s step, a quarter of the way to 10,
  // before the completion of the next tween killed it.
  EXPECT_EQ(obj->position().x, 2.5f) << "killed where it stood";
  EXPECT_TRUE(tw.IsActive(spawned));
  EXPECT_EQ(later, -1.0f) << "a tween made during Update waits for the next one";
  Step(0.25f);
  EXPECT_EQ(later, 0.25f);
  EXPECT_EQ(obj->position().x, 2.5f);
  EXPECT_EQ(tw.activeCount(), 1u);
}

TEST_F(TweensTest, ACallbackInsideASequenceMayEndTheSequence) {
  TweenHandle seq = tw.Sequence();
  TweenHandle other = tw.Sequence();
  // Completing the sequence from inside its first child finishes the second child within the same
  // update. That yields "b" and then "seq", and the sequence must not complete again once the
  // callback returns.
  tw.Append(seq, tw.Move(*obj, {1, 0, 0}, 1.0f).OnComplete([&] { tw.Complete(seq); }));
  tw.Append(seq, tw.Move(*obj, {2, 0, 0}, 1.0f).OnComplete(Note("b")));
  tw.OnComplete(seq, Note("seq"));
  tw.Append(other, tw.Float(0, 1, 1.0f, [](float) {}).OnComplete([&] { tw.Kill(other); }));
  tw.AppendCallback(other, Note("never"));  // due at the same moment
  // Keeps the sequence from being over at 1.0 s, so that the kill at that moment meets one with
  // time still to run.
  tw.AppendInterval(other, 0.5f);
  tw.OnComplete(other, Note("never"));
  Run(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"b@1.00", "seq@1.00"}));
  EXPECT_EQ(obj->position(), (Vec3{2, 0, 0}));
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweensTest, TweensOfADestroyedObjectGoSilently) {
  GameObject* doomed = w.scene.CreateObject("doomed");
  int calls = 0;
  float v = 0;
  Tween move = tw.Move(*doomed, {5, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  // A setter says nothing about the object it serves, so the object is passed as the target. That
  // ties the float to the object's lifetime and lets KillTweensOf find it, as later tests do.
  Tween fill = tw.Float(
      0, 1, 1.0f, [&](float x) { v = x; }, doomed);
  Tween seq = tw.Sequence()
                  .Append(tw.Scale(*doomed, 2.0f, 1.0f).OnComplete([&] { ++calls; }))
                  .Join(tw.Move(*obj, {1, 0, 0}, 1.0f))
                  .OnComplete(Note("seq"));
  Frame(0.25f);
  float seen = v;
  w.scene.Destroy(doomed);
  Frame(0.25f);  // destruction happens at the end of this frame
  Frame(0.25f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fill.IsActive());
  EXPECT_TRUE(seq.IsActive()) << "the sequence carries on without the lost object";
  Frame(0.25f);
  // The object lives to the end of the frame in which it is destroyed, so the setter may be called
  // once more after seen was taken. Without the loss of its target the float would have reached 1
  // by now.
  EXPECT_GE(v, seen);
  EXPECT_LT(v, 1.0f) << "the setter is left alone once the target is gone";
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"seq@1.00"}));
  EXPECT_EQ(obj->position(), (Vec3{1, 0, 0}));
}

TEST_F(TweensTest, KillTweensOfCountsEveryTweenOfTheObject) {
  GameObject* other = w.scene.CreateObject("other");
  int completions = 0;
  auto count = [&] { ++completions; };
  tw.Move(*obj, {1, 0, 0}, 1.0f).OnComplete(count);
  tw.Float(
        0, 1, 1.0f, [](float) {}, obj)
      .OnComplete(count);
  tw.Sequence()
      .Append(tw.Scale(*obj, 2.0f, 1.0f).OnComplete(count))
      .Append(tw.Move(*other, {3, 0, 0}, 1.0f));
  Tween untouched = tw.Move(*other, {0, 3, 0}, 5.0f);
  Step(0.25f);
  // The move, the float that names the object as its target, and the scale inside the sequence.
  // The sequence itself belongs to no object and is not counted.
  EXPECT_EQ(tw.KillTweensOf(*obj, true), 3);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(obj->position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(obj->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(tw.KillTweensOf(*obj), 0);
  EXPECT_TRUE(untouched.IsActive());
  EXPECT_EQ(tw.activeCount(), 2u) << "the sequence goes on with its other child";
  EXPECT_EQ(tw.KillTweensOf(*other), 2);
  // The sequence has lost both children but remains active until its own time is up or it is
  // killed.
  EXPECT_EQ(tw.activeCount(), 1u);
}

TEST_F(TweensTest, IsTweeningSeesTheObjectsRunningTweensInsideSequencesToo) {
  GameObject* other = w.scene.CreateObject("other");
  EXPECT_FALSE(tw.IsTweening(*obj));
  tw.Sequence().Append(tw.Move(*other, {1, 0, 0}, 0.5f)).Append(tw.Scale(*obj, 2.0f, 0.5f));
  Step(0.25f);
  EXPECT_TRUE(tw.IsTweening(*obj)) << "queued in a running sequence";
  EXPECT_TRUE(tw.IsTweening(*other));
  Run(1.0f);
  EXPECT_FALSE(tw.IsTweening(*obj)) << "the sequence is over";
  tw.Move(*obj, {2, 0, 0}, 1.0f);
  Step(0.25f);
  EXPECT_TRUE(tw.IsTweening(*obj));
  tw.KillTweensOf(*obj);
  EXPECT_FALSE(tw.IsTweening(*obj));
}

// Completions go out in the order the tweens run: top-level ones in creation
// order, a sequence's children in placement order, whenever they were made.
TEST_F(TweensTest, KillTweensOfCompletesInTheOrderTheTweensRun) {
  float v = 0;
  auto set = [&](float x) { v = x; };
  Tween seq = tw.Sequence();
  tw.Float(0, 1, 1.0f, set, obj).OnComplete(Note("alone"));
  seq.Append(tw.Float(0, 2, 1.0f, set, obj).OnComplete(Note("appended")));
  seq.Insert(0, tw.Float(0, 3, 1.0f, set, obj).OnComplete(Note("inserted")));
  tw.Move(*obj, {4, 0, 0}, 1.0f).OnComplete(Note("moved"));
  Step(0.25f);
  EXPECT_EQ(tw.KillTweensOf(*obj, true), 4);
  // The sequence was created before the lone float, so its children come first, although they were
  // made later. The values are set in the same order, 2, then 3, then 1.
  EXPECT_EQ(log, (std::vector<std::string>{"appended@0.25", "inserted@0.25", "alone@0.25",
                                           "moved@0.25"}));
  EXPECT_EQ(v, 1.0f) << "the last one run sets the value last";
  EXPECT_EQ(obj->position(), (Vec3{4, 0, 0}));
}

// Only the object's own tweens count, never those of an object that had its
// slot before it, and a completion call may kill tweens of the same object.
TEST_F(TweensTest, KillTweensOfFindsOnlyTheObjectsOwnTweens) {
  std::vector<GameObject*> gone;
  for (int i = 0; i < 4; ++i) {
    GameObject* o = w.scene.CreateObject("gone");
    tw.Move(*o, {1, 0, 0}, 1.0f);
    gone.push_back(o);
  }
  for (GameObject* o : gone) w.scene.Destroy(o);
  // A whole frame, so that the objects are really gone and their slots are free for the new ones.
  // Their tweens last 1 s and had not ended by themselves.
  Frame(0.1f);
  std::vector<GameObject*> fresh;
  for (int i = 0; i < 4; ++i) fresh.push_back(w.scene.CreateObject("fresh"));
  int calls = 0;
  Tween later;
  tw.Scale(*fresh[0], 2.0f, 1.0f).OnComplete([&] {
    ++calls;
    later = tw.Move(*fresh[0], {2, 0, 0}, 1.0f);
    tw.Move(*fresh[0], {3, 0, 0}, 1.0f);
    // The scale whose completion this is has already ended and does not count here. In turn, the
    // outer call reports only that scale, not the two tweens made while it runs.
    EXPECT_EQ(tw.KillTweensOf(*fresh[0]), 2) << "both made by this call";
  });
  Tween kept = tw.Scale(*fresh[1], 2.0f, 1.0f);
  EXPECT_EQ(tw.KillTweensOf(*fresh[2]), 0);
  EXPECT_EQ(tw.KillTweensOf(*fresh[0], true), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(fresh[0]->localScale(), (Vec3{2, 2, 2}));
  EXPECT_TRUE(kept.IsActive());
  EXPECT_EQ(tw.KillTweensOf(*fresh[1]), 1);
  Step(0.1f);
  EXPECT_EQ(tw.activeCount(), 0u) << "the lost objects' tweens went with their objects";
}

TEST_F(TweensTest, LaterTweensWinWhenTwoDriveTheSameValue) {
  float v = 0;
  tw.Float(0, 1, 1.0f, [&](float x) { v = x; });
  tw.Float(100, 200, 1.0f, [&](float x) { v = x; });
  Step(0.5f);
  EXPECT_GT(v, 100.0f) << "creation order";
}

// Keeps one tween or sequence running on each object and starts the next from the completion of
// the last, with durations from 0.2 to 0.5 s so that the objects drift apart. The callbacks hold
// this, so a Churner must stay where it is while its tweens can still complete.
class Churner {
 public:
  Churner(Tweens& tw, std::vector<GameObject*> objs) : tw_(tw), objs_(std::move(objs)) {}
  void Begin() {
    for (std::size_t i = 0; i < objs_.size(); ++i) Spawn(i);
  }
  int spawned = 0;

 private:
  void Spawn(std::size_t i) {
    ++spawned;
    GameObject& o = *objs_[i];
    float d = 0.2f + 0.1f * static_cast<float>(i % 4);
    if (i % 3 == 0) {
      tw_.Sequence()
          .Append(tw_.Move(o, {1, 0, 0}, d))
          .AppendCallback([] {})
          .Join(tw_.PunchScale(o, {0.2f, 0.2f, 0.2f}, d))
          .AppendInterval(0.05f)
          .OnComplete([this, i] { Spawn(i); });
    } else {
      Tween t =
          tw_.Jump(o, {0, 0, static_cast<float>(i)}, 1, 2, d).OnComplete([this, i] { Spawn(i); });
      // Some are cut short and replaced straight away.
      if (spawned % 5 == 0) {
        tw_.Kill(t);
        Spawn(i);
      }
    }
  }
  Tweens& tw_;
  std::vector<GameObject*> objs_;
};

TEST_F(TweensTest, SteadyPlayStopsGrowingThePool) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 40; ++i) objs.push_back(w.scene.CreateObject("o"));
  Churner churn(tw, objs);
  churn.Begin();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Step(1.0f / 30.0f);
      // Create-and-kill outside Update too.
      for (int k = 0; k < 20; ++k) tw.Kill(tw.Float(0, 1, 1.0f, [](float) {}));
    }
  };
  // Ten seconds to let the pool reach its working size. The 40 s after it must manage with the
  // capacity measured here.
  frames(300);
  const std::size_t capacity = tw.capacity();
  const std::size_t lists = tw.listCapacity();
  const int before = churn.spawned;
  frames(1200);
  EXPECT_GT(churn.spawned - before, 2000) << "the churn really churned";
  EXPECT_EQ(tw.capacity(), capacity);
  EXPECT_EQ(tw.listCapacity(), lists);
  // One for each object: children of sequences are not counted, and the extra floats are killed as
  // soon as they are made.
  EXPECT_EQ(tw.activeCount(), objs.size());
}

}  // namespace
}  // namespace bistro
