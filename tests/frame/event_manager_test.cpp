/*
 * Checks that purchases become lines of text stacked down a content object, and that a single
 * component serves as the shared instance. The fixture builds a small object tree with an entry
 * template and a content object; the stacking test boots the world before it adds events. The
 * instance tests add no events and watch which component Instance() gives and which object is
 * still there a frame later.
 */
#include "frame/event_manager.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace bistro {
namespace {

struct EventManagerTest : ::testing::Test {
  World w;
  GameObject* content = nullptr;

  // `content` follows the latest call, so after two calls it belongs to the second list. Its width
  // of 400 lets a test see that growth changes the height alone.
  EventManager* Make(const char* name) {
    GameObject* o = w.scene.CreateObject(name);
    GameObject* entry = w.scene.CreateObject("Entry", o);
    entry->AddComponent<RectTransform>();
    w.scene.CreateObject("Label", entry)->AddComponent<Text>();
    content = w.scene.CreateObject("Content", o);
    content->AddComponent<RectTransform>()->sizeDelta = {400, 0};
    auto* em = o->AddComponent<EventManager>();
    em->entryTemplate = entry;
    em->contentTransform = content;
    return em;
  }
};

TEST(EventMessage, LevelIsShownOneBasedAndPriceFollowsDirectly) {
  EXPECT_EQ(EventManager::PurchaseMessage(0, "N", 150), "level1_N_purchased150");
  EXPECT_EQ(EventManager::PurchaseMessage(2, "Grill", 12000), "level3_Grill_purchased12000");
}

TEST_F(EventManagerTest, ThreeEntriesStackDownwards) {
  w.scene.BeginLoading();
  EventManager* em = Make("Events");
  w.Boot();
  em->AddOwnershipEvent(0, "N", 150);
  em->AddUpgradeEvent(0, "PLAYERTRAY", 40);
  em->AddOwnershipEvent(1, "Oven", 900);
  ASSERT_EQ(content->childCount(), 3);
  // Each entry takes 100 of height and sits in the middle of its slot, at -(100 * i + 50): three
  // entries need 300, and the third lies at -250.
  EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->sizeDelta.y, 300);
  EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->sizeDelta.x, 400);
  GameObject* third = content->child(2);
  EXPECT_FLOAT_EQ(third->GetComponent<RectTransform>()->anchoredPosition.y, -250);
  EXPECT_FLOAT_EQ(content->child(0)->GetComponent<RectTransform>()->anchoredPosition.y, -50);
  EXPECT_EQ(third->GetComponentInChildren<Text>(true)->text, "level2_Oven_purchased900");
  EXPECT_TRUE(w.log.Contains("level1_N_purchased150"));
}

TEST_F(EventManagerTest, SecondInstanceDestroysItsOwnObject) {
  w.scene.BeginLoading();
  EventManager* first = Make("First");
  Make("Second");
  w.Boot();
  w.Frame(1 / 60.0f);
  EXPECT_EQ(EventManager::Instance(), first);
  EXPECT_EQ(w.scene.FindByPath("Second"), nullptr);
  EXPECT_NE(w.scene.FindByPath("First"), nullptr);
}

TEST_F(EventManagerTest, InstanceBeforeCreationFindsAndKeepsTheComponent) {
  w.scene.BeginLoading();
  EventManager* em = Make("Events");
  // This runs before Boot(), so the instance is already set when the component's creation step
  // comes. That step must recognise itself there, or it would destroy its own object as a
  // duplicate.
  EXPECT_EQ(EventManager::Instance(), em) << "found by searching the scene";
  w.Boot();
  w.Frame(1 / 60.0f);
  EXPECT_NE(w.scene.FindByPath("Events"), nullptr) << "its own creation step keeps it";
  EXPECT_EQ(EventManager::Instance(), em);
}

}  // namespace
}  // namespace bistro
