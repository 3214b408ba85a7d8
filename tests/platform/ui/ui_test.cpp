/*
 * Checks how a button runs its listeners, how a connection object ends its subscription, and how
 * an image limits its fill. Listeners in the button tests append letters to one shared string, so
 * its final value shows which of them ran, how often and in what order. Several tests change the
 * listener list or press again from inside a listener, to fix what the press under way then does.
 */
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace bistro {
namespace {

class ButtonTest : public ::testing::Test {
 protected:
  // The world comes first because object_ and button_ are initialised from it, in order of
  // declaration.
  World world_;
  GameObject* object_ = world_.scene.CreateObject("StartButton");
  Button& button_ = *object_->AddComponent<Button>();
  std::string calls_;
};

TEST_F(ButtonTest, ListenersRunInSubscriptionOrder) {
  button_.AddListener([this] { calls_ += 'a'; });
  button_.AddListener([this] { calls_ += 'b'; });
  button_.AddListener([this] { calls_ += 'c'; });
  EXPECT_TRUE(button_.Click());
  EXPECT_EQ(calls_, "abc");
  EXPECT_EQ(button_.clickCount(), 1);
}

TEST_F(ButtonTest, APressNeedsAnInteractableEnabledActiveButton) {
  button_.AddListener([this] { calls_ += 'a'; });

  button_.interactable = false;
  EXPECT_FALSE(button_.Click());
  button_.interactable = true;

  button_.SetEnabled(false);
  EXPECT_FALSE(button_.Click());
  button_.SetEnabled(true);

  // The button's own object stays active here; switching off its parent is enough to refuse the
  // press.
  GameObject* panel = world_.scene.CreateObject("Panel");
  object_->SetParent(panel);
  panel->SetActive(false);
  EXPECT_FALSE(button_.Click());

  EXPECT_EQ(calls_, "");
  EXPECT_EQ(button_.clickCount(), 0);
  panel->SetActive(true);
  EXPECT_TRUE(button_.Click());
  EXPECT_EQ(calls_, "a");
}

TEST_F(ButtonTest, ListenersRemovedDuringAPressThatHaveNotRunAreSkipped) {
  // Both ids are declared ahead because the first listener captures them by reference, while
  // AddListener returns them only later.
  Button::ListenerId c = 0;
  Button::ListenerId a = 0;
  a = button_.AddListener([&] {
    calls_ += 'a';
    EXPECT_TRUE(button_.RemoveListener(a));  // itself, while running
    EXPECT_TRUE(button_.RemoveListener(c));
  });
  button_.AddListener([this] { calls_ += 'b'; });
  c = button_.AddListener([this] { calls_ += 'c'; });

  button_.Click();
  EXPECT_EQ(calls_, "ab");
  EXPECT_EQ(button_.listenerCount(), 1u);
  // Only b is left by now, so this press adds one letter: "ab" becomes "abb".
  button_.Click();
  EXPECT_EQ(calls_, "abb");
  EXPECT_FALSE(button_.RemoveListener(a));
}

TEST_F(ButtonTest, ListenersAddedDuringAPressFirstRunOnTheNext) {
  button_.AddListener([this] {
    calls_ += 'a';
    // The size is 1 only in the first press, so n is added once. The second press then appends a
    // and n to "a".
    if (calls_.size() == 1) button_.AddListener([this] { calls_ += 'n'; });
  });
  button_.Click();
  EXPECT_EQ(calls_, "a");
  button_.Click();
  EXPECT_EQ(calls_, "aan");
}

TEST_F(ButtonTest, AListenerAddedAndRemovedWithinOnePressNeverRuns) {
  button_.AddListener([this] {
    Button::ListenerId late = button_.AddListener([this] { calls_ += 'x'; });
    button_.RemoveListener(late);
  });
  button_.Click();
  button_.Click();
  EXPECT_EQ(calls_, "");
  EXPECT_EQ(button_.listenerCount(), 1u);
}

TEST_F(ButtonTest, APressFromInsideAListenerRunsTheListAgain) {
  int depth = 0;
  button_.AddListener([&] {
    calls_ += 'a';
    // Raising depth before the inner press stops further nesting. The outer a is followed by the
    // inner a and b, then by the outer b.
    if (depth++ == 0) button_.Click();
  });
  button_.AddListener([this] { calls_ += 'b'; });
  button_.Click();
  EXPECT_EQ(calls_, "aabb");
}

TEST_F(ButtonTest, AConnectionUnsubscribesWhenItGoes) {
  {
    ButtonConnection kept = button_.Connect([this] { calls_ += 'k'; });
    ButtonConnection moved;
    {
      ButtonConnection temp = button_.Connect([this] { calls_ += 't'; });
      // The move hands the subscription over, so the end of temp must not unsubscribe it; t is
      // still heard below.
      moved = std::move(temp);
    }
    button_.Click();
    EXPECT_EQ(calls_, "kt");
    moved.Disconnect();
    EXPECT_FALSE(moved.connected());
    button_.Click();
    EXPECT_EQ(calls_, "ktk");
  }
  EXPECT_EQ(button_.listenerCount(), 0u);
}

// Once its button is gone, a connection touches nothing, not even the button
// that now lives where the old one did, whose listener ids start at 1 again.
TEST_F(ButtonTest, AConnectionMayOutliveItsButton) {
  const Handle old = button_.handle();
  ButtonConnection c = button_.Connect([this] { calls_ += 'a'; });
  world_.scene.Destroy(object_);
  world_.Frame(0.1f);
  Button& next = *world_.scene.CreateObject("NextButton")->AddComponent<Button>();
  // Without the reused slot, the test would pass without trying the case where the old
  // connection's slot and listener id both match the new button's.
  ASSERT_EQ(next.handle().slot, old.slot) << "the test needs the old button's slot taken again";
  next.AddListener([this] { calls_ += 'n'; });
  c.Disconnect();
  {
    ButtonConnection moved = std::move(c);
  }  // going away after all that does nothing either
  EXPECT_EQ(next.listenerCount(), 1u);
  next.Click();
  EXPECT_EQ(calls_, "n");
}

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
  World world;
  Image& image = *world.scene.CreateObject("Fill")->AddComponent<Image>();
  EXPECT_EQ(image.fillAmount(), 1.0f);
  // NaN fails every ordered comparison, so a simple clamp could let it through; it has to come out
  // as 0.
  struct Case {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) {
    image.SetFillAmount(c.in);
    EXPECT_EQ(image.fillAmount(), c.out) << c.in;
  }
}

}  // namespace
}  // namespace bistro
