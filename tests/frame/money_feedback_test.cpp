/*
 * Checks the pool of floating money labels and the life of one showing. The pool fills itself with
 * hidden copies of a template; a caller takes the front one, sets its text and place, and it rises
 * and returns itself to the back of the queue. A separate check after three seconds catches a
 * showing whose rise was stopped. The tests follow the queue's size and order, since a label
 * returned twice would appear in it twice.
 */
#include "frame/money_feedback.h"

#include <gtest/gtest.h>

#include "frame/money_feedback_pool.h"
#include "testkit/world_kit.h"

namespace bistro {
namespace {

struct MoneyFeedbackTest : ::testing::Test, testkit::WorldKit {
  using WorldKit::Run;
  MoneyFeedbackPool* pool = nullptr;
  GameObject* poolObject = nullptr;

  // The template is inactive before anything is built from it, and it carries the label its own
  // textMesh points to. That lets a test see whether a copy points to its own label or still to
  // the template's.
  void SetUp() override {
    Load();
    poolObject = Object("Feedbacks");
    GameObject* original = Object("MoneyFeedback", poolObject);
    original->SetActive(false);
    auto* feedback = original->AddComponent<MoneyFeedback>();
    feedback->textMesh = original->AddComponent<WorldText>();
    pool = poolObject->AddComponent<MoneyFeedbackPool>();
    pool->feedbackTemplate = feedback;
    Start();
  }
};

TEST_F(MoneyFeedbackTest, TheFirstFrameMakesAThousandHiddenCopies) {
  EXPECT_EQ(MoneyFeedbackPool::Instance.get(), pool);
  ASSERT_EQ(pool->moneyFeedbacks.size(), 1000u);
  EXPECT_EQ(poolObject->childCount(), 1001) << "the copies sit under the pool, next to their template";
  for (const Ref<MoneyFeedback>& f : pool->moneyFeedbacks) {
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->gameObject().activeSelf());
    EXPECT_EQ(f->gameObject().parent(), poolObject);
    EXPECT_NE(f->textMesh.get(), pool->feedbackTemplate->textMesh.get()) << "each copy has its own label";
  }
}

TEST_F(MoneyFeedbackTest, FeedbacksGoOutFirstInFirstOut) {
  MoneyFeedback* first = pool->moneyFeedbacks[0].get();
  MoneyFeedback* second = pool->moneyFeedbacks[1].get();
  EXPECT_EQ(pool->GetMoneyFeedback(), first);
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(pool->moneyFeedbacks.size(), 999u);
  EXPECT_EQ(pool->moneyFeedbacks.front().get(), second);
  pool->SendBackToPool(*first);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(pool->moneyFeedbacks.back().get(), first) << "a returned one goes to the end";
  EXPECT_EQ(pool->moneyFeedbacks.size(), 1000u);
}

TEST_F(MoneyFeedbackTest, AShowingRisesTwoUnitsInHalfASecondAndGoesBack) {
  MoneyFeedback* f = pool->GetMoneyFeedback();
  f->SetText(150);
  f->gameObject().SetLocalPosition({1, 3, 2});  // the caller places it in the same frame
  EXPECT_EQ(f->textMesh->text, "$150");
  // The rise goes from y = 3 to y = 5. At 0.25 s an even rise would be at 4, so a value between 4
  // and 5 shows the easing. The next 0.3 s bring the time to 0.55 s, past the end at 0.5 s.
  Run(0.25f);
  EXPECT_GT(f->gameObject().localPosition().y, 4.0f) << "eased out: more than half the way at half the time";
  EXPECT_LT(f->gameObject().localPosition().y, 5.0f);
  Run(0.3f);
  EXPECT_FALSE(f->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(f->gameObject().localPosition().y, 5.0f);
  EXPECT_FLOAT_EQ(f->gameObject().localPosition().x, 1.0f);
  EXPECT_EQ(pool->moneyFeedbacks.back().get(), f);
  EXPECT_EQ(pool->moneyFeedbacks.size(), 1000u);
}

TEST_F(MoneyFeedbackTest, AShowingStillUpAfterThreeSecondsGoesBack) {
  MoneyFeedback* f = pool->GetMoneyFeedback();
  Run(0.1f);
  // With the tween killed, its completion can't return the label, which leaves the late check. The
  // label is still out at 0.1 + 2.8 = 2.9 s and gone at 3.1 s.
  w.tweens.KillTweensOf(f->gameObject());  // something stopped its rise
  Run(2.8f);
  EXPECT_TRUE(f->gameObject().activeSelf());
  Run(0.2f);
  EXPECT_FALSE(f->gameObject().activeSelf());
  EXPECT_EQ(pool->moneyFeedbacks.size(), 1000u);
}

TEST_F(MoneyFeedbackTest, OneGivenBackEarlyIsNotGivenBackAgain) {
  MoneyFeedback* f = pool->GetMoneyFeedback();
  Run(0.1f);
  f->SendBackToPool();
  // Together with the 0.1 s before, this covers both the end of the rise at 0.5 s and the late
  // check at 3 s. A second return from either would make the queue 1001 long.
  Run(3.5f);
  EXPECT_EQ(pool->moneyFeedbacks.size(), 1000u) << "neither its rise nor its late check returns it twice";
  // Shown again before the first showing's three seconds are up, it keeps its own.
  MoneyFeedback* again = nullptr;
  // The returned label waits at the back, so the loop takes and gives back those ahead of it until
  // it comes up. With 1000 in the queue, 1000 tries are enough.
  for (int i = 0; i < 1000 && again != f; ++i) {
    again = pool->GetMoneyFeedback();
    if (again != f) pool->SendBackToPool(*again);
  }
  ASSERT_EQ(again, f);
  // Shorter than the half second of a rise, so the label must still be out.
  Run(0.3f);
  EXPECT_TRUE(f->gameObject().activeSelf());
}

TEST_F(MoneyFeedbackTest, WithEveryCopyOutThereIsNoneAndALogLine) {
  for (int i = 0; i < 1000; ++i) ASSERT_NE(pool->GetMoneyFeedback(), nullptr);
  EXPECT_EQ(pool->GetMoneyFeedback(), nullptr);
  EXPECT_TRUE(w.log.Contains("every money feedback is out"));
  Run(0.6f);
  EXPECT_EQ(pool->moneyFeedbacks.size(), 1000u) << "all came back after their rise";
}

TEST_F(MoneyFeedbackTest, ASecondPoolDestroysItsOwnObject) {
  GameObject* o = Object("Second");
  o->AddComponent<MoneyFeedbackPool>();
  // The duplicate is given no template. The frame is run before looking for its object, and the
  // first pool must remain the instance.
  w.Frame(frame);
  EXPECT_EQ(w.scene.FindByPath("Second"), nullptr);
  EXPECT_EQ(MoneyFeedbackPool::Instance.get(), pool);
}

}  // namespace
}  // namespace bistro
