/*
 * Pins down how the animator stores parameters, triggers, layer weights and played states, and how
 * the skinned mesh stores blend shape weights. Tests set values through the public calls, then
 * read them back singly, as whole lists or as JSON written by the field serializer. Besides its
 * raised flag, a trigger keeps a running count of raises that consuming and resetting leave alone.
 * Reads of unknown names or out-of-range indices give false or zero.
 */
#include "platform/present/animator.h"

#include <gtest/gtest.h>

#include "platform/data/fields_json.h"
#include "platform/present/skinned_mesh.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

// Animator fields hold no references.
class NoRefs final : public RefCodec {
 public:
  // WriteFields and ReadFields need a codec even when there is nothing to encode. This one writes
  // null for any reference, and on reading reports success and leaves the target untouched.
  nlohmann::json EncodeObject(const ObjRef&) override { return nullptr; }
  nlohmann::json EncodeComponent(const AnyRef&) override { return nullptr; }
  bool DecodeObject(const nlohmann::json&, ObjRef&, std::string&) override { return true; }
  bool DecodeComponent(const nlohmann::json&, AnyRef&, const ComponentTypeInfo&, std::string&) override {
    return true;
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Must stay declared before anim_: members are initialized in order, and anim_ is bound to a
  // component created in this world's scene. Each test gets a fresh pair.
  World world_;
  Animator& anim_ = *world_.scene.CreateObject("Chef")->AddComponent<Animator>();
};

TEST_F(AnimatorTest, UnknownParametersReadAsFalseOrZero) {
  EXPECT_FALSE(anim_.GetBool("is_run"));
  EXPECT_EQ(anim_.GetFloat("speed"), 0.0f);
  EXPECT_EQ(anim_.GetInteger("cookVar"), 0);
  EXPECT_FALSE(anim_.GetTrigger("action"));
  EXPECT_FALSE(anim_.ConsumeTrigger("action"));
  EXPECT_EQ(anim_.triggerCount("action"), 0);
  EXPECT_EQ(anim_.GetLayerWeight(3), 0.0f);
  EXPECT_EQ(anim_.GetLayerWeight(-1), 0.0f);
  // Reading never creates a parameter.
  EXPECT_TRUE(anim_.bools().empty());
  EXPECT_TRUE(anim_.triggers().empty());
}

TEST_F(AnimatorTest, ParametersOfEachKindAreSeparate) {
  // One name serves three kinds at once, each with its own value. The second SetBool below
  // overwrites the first, so the bool list still has one entry.
  anim_.SetBool("speed", true);
  anim_.SetFloat("speed", 2.5f);
  anim_.SetInteger("speed", 7);
  anim_.SetBool("speed", false);
  EXPECT_FALSE(anim_.GetBool("speed"));
  EXPECT_EQ(anim_.GetFloat("speed"), 2.5f);
  EXPECT_EQ(anim_.GetInteger("speed"), 7);
  EXPECT_EQ(anim_.bools().size(), 1u);
}

TEST_F(AnimatorTest, ParametersAreListedByNameWhateverTheOrderOfFirstUse) {
  anim_.SetBool("is_sit", true);
  anim_.SetBool("cheer", true);
  anim_.SetBool("is_carry", false);
  ASSERT_EQ(anim_.bools().size(), 3u);
  EXPECT_EQ(anim_.bools()[0].name, "cheer");
  EXPECT_EQ(anim_.bools()[1].name, "is_carry");
  EXPECT_EQ(anim_.bools()[2].name, "is_sit");
}

TEST_F(AnimatorTest, ATriggerStaysRaisedUntilConsumed) {
  // Raising a trigger that is already up adds to the count but does not queue: after two raises
  // the count is 2, yet a single consume lowers it and the next one returns false.
  anim_.SetTrigger("thief");
  anim_.SetTrigger("thief");
  EXPECT_TRUE(anim_.GetTrigger("thief"));
  EXPECT_TRUE(anim_.GetTrigger("thief"));  // reading does not consume
  EXPECT_EQ(anim_.triggerCount("thief"), 2);

  EXPECT_TRUE(anim_.ConsumeTrigger("thief"));
  EXPECT_FALSE(anim_.ConsumeTrigger("thief"));
  EXPECT_FALSE(anim_.GetTrigger("thief"));

  anim_.SetTrigger("thief");
  // Reset lowers the flag only. The raise just before it was the third, and the count stays at 3.
  anim_.ResetTrigger("thief");
  EXPECT_FALSE(anim_.GetTrigger("thief"));
  EXPECT_EQ(anim_.triggerCount("thief"), 3);
}

TEST_F(AnimatorTest, LayerWeightsStartWithAFullBaseLayer) {
  EXPECT_EQ(anim_.GetLayerWeight(0), 1.0f);
  // Setting index 2 grows the list to three entries and fills the skipped layer 1 with 0. The
  // negative index on the next line is ignored.
  anim_.SetLayerWeight(2, 0.5f);
  anim_.SetLayerWeight(-1, 0.9f);
  ASSERT_EQ(anim_.layerWeights().size(), 3u);
  EXPECT_EQ(anim_.GetLayerWeight(1), 0.0f);
  EXPECT_EQ(anim_.GetLayerWeight(2), 0.5f);
}

TEST_F(AnimatorTest, PlayRecordsTheStateEveryTime) {
  // Playing the state that is already current still counts, so a restart can be told apart from no
  // call at all.
  anim_.Play("Pop");
  anim_.Play("Pop");
  EXPECT_EQ(anim_.currentState(), "Pop");
  EXPECT_EQ(anim_.playCount(), 2);
}

TEST_F(AnimatorTest, CopyTakesOverValuesButNotHistory) {
  Animator& other = *world_.scene.CreateObject("NewModel")->AddComponent<Animator>();
  other.SetBool("is_carry", true);
  other.SetFloat("speed", 1.5f);
  other.SetTrigger("cheer");
  other.SetLayerWeight(1, 0.25f);
  other.Play("Idle");
  // Gives this animator a bool the source lacks, one that disagrees with it, and a trigger already
  // raised and consumed, so the copy has to merge rather than replace.
  anim_.SetBool("is_cutting", true);
  anim_.SetBool("is_carry", false);
  anim_.SetTrigger("cheer");
  anim_.ConsumeTrigger("cheer");

  anim_.CopyParametersFrom(other);

  EXPECT_TRUE(anim_.GetBool("is_carry"));
  EXPECT_TRUE(anim_.GetBool("is_cutting"));  // only this one had it
  EXPECT_EQ(anim_.GetFloat("speed"), 1.5f);
  EXPECT_TRUE(anim_.GetTrigger("cheer"));
  // The copy raises the trigger again without counting it as a raise: the 1 is this animator's own
  // earlier SetTrigger, and adding the source's count would give 2. The played state is not
  // carried over either.
  EXPECT_EQ(anim_.triggerCount("cheer"), 1);
  EXPECT_EQ(anim_.GetLayerWeight(1), 0.25f);
  EXPECT_EQ(anim_.currentState(), "");
}

TEST_F(AnimatorTest, TheDumpShowsParametersAndTriggerHistory) {
  anim_.SetTrigger("thief");
  anim_.SetTrigger("thief");
  anim_.SetFloat("speed", 0.5f);
  anim_.Play("Run");
  NoRefs refs;
  nlohmann::json dump;
  // The dump holds both the flag and the count, so two raises show up as set with count 2. The
  // base layer's weight of 1 is written although no test line sets it.
  WriteFields(anim_, dump, refs);
  EXPECT_EQ(dump["triggers"], nlohmann::json::parse(R"([{"name": "thief", "set": true, "count": 2}])"));
  EXPECT_EQ(dump["floats"], nlohmann::json::parse(R"([{"name": "speed", "value": 0.5}])"));
  EXPECT_EQ(dump["state"], "Run");
  EXPECT_EQ(dump["layerWeights"], nlohmann::json::parse("[1.0]"));
}

TEST_F(AnimatorTest, AuthoredParametersLoadInAnyOrder) {
  NoRefs refs;
  std::vector<FieldError> errors;
  // The JSON lists is_sit before cheer, against name order. The SetBool that follows has to place
  // a new name between them, and is_sit must still be found by lookup afterwards.
  ASSERT_TRUE(ReadFields(anim_, nlohmann::json::parse(R"({"bools": [
      {"name": "is_sit", "value": true}, {"name": "cheer", "value": false}]})"),
                         refs, errors));
  anim_.SetBool("extinguish", true);
  ASSERT_EQ(anim_.bools().size(), 3u);
  EXPECT_EQ(anim_.bools()[0].name, "cheer");
  EXPECT_EQ(anim_.bools()[1].name, "extinguish");
  EXPECT_TRUE(anim_.GetBool("is_sit"));
}

TEST(SkinnedMeshTest, SettingAShapeBeyondTheListGrowsIt) {
  World world;
  SkinnedMesh& mesh = *world.scene.CreateObject("Dough")->AddComponent<SkinnedMesh>();
  // Index 2 on an empty list makes three entries, with the two skipped ones at 0.
  mesh.SetBlendShapeWeight(2, 100);
  ASSERT_EQ(mesh.blendShapeWeights.size(), 3u);
  EXPECT_EQ(mesh.GetBlendShapeWeight(0), 0.0f);
  EXPECT_EQ(mesh.GetBlendShapeWeight(2), 100.0f);

  // A negative index neither writes nor grows the list, and index 0 is overwritten in place, so
  // the size stays 3. Reads past either end give 0.
  mesh.SetBlendShapeWeight(-1, 50);
  mesh.SetBlendShapeWeight(0, 30);
  EXPECT_EQ(mesh.blendShapeWeights.size(), 3u);
  EXPECT_EQ(mesh.GetBlendShapeWeight(0), 30.0f);
  EXPECT_EQ(mesh.GetBlendShapeWeight(5), 0.0f);
  EXPECT_EQ(mesh.GetBlendShapeWeight(-1), 0.0f);
}

}  // namespace
}  // namespace bistro
