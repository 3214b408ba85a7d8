/*
 * Drives a small world through loading, frames and edits of the object tree, and checks which
 * component steps ran, in which order, and what the tree looks like afterwards. Probes write each
 * step into a vector that belongs to the fixture, reached through a global pointer that is set
 * only while a test runs. Most order checks compare that whole log, so a missing, extra or
 * misplaced step fails them; clearing it first narrows the check to what follows. Destruction is
 * deferred, so tests must run a frame, or boot the world, before they expect an object to be gone.
 */
#include "platform/core/scene.h"

#include <gtest/gtest.h>

#include "platform/core/component_registry.h"
#include "platform/core/world.h"

namespace bistro {
namespace {

// Null outside SetUp and TearDown. The fixture destroys events before w, so a step run while the
// world is torn down must not reach the vector; the null check in Note sees to that.
std::vector<std::string>* g_events = nullptr;

// Logs its steps as "label:step", for example "a:awake". Describe exposes the label and both kinds
// of reference, to an object and to a component, which the Instantiate test needs; order is not
// exposed.
class Probe : public Component {
  BISTRO_COMPONENT(Probe)
 public:
  std::string label = "p";
  int order = 0;
  ObjRef target;
  Ref<Probe> buddy;
  void Describe(FieldVisitor& v) override {
    Field(v, "label", label);
    Field(v, "target", target);
    Field(v, "buddy", buddy);
  }
  int StartOrder() const override { return order; }
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* what) {
    if (g_events) g_events->push_back(label + ":" + what);
  }
};
BISTRO_REGISTER_COMPONENT(Probe);

struct SceneTest : ::testing::Test {
  World w;
  std::vector<std::string> events;
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  // Label and order are set after AddComponent returns, so a step that runs inside that call is
  // logged under the default "p". Tests that compare the whole log clear it after adding, or add
  // while loading.
  Probe* Add(GameObject* o, std::string label, int order = 0) {
    auto* p = o->AddComponent<Probe>();
    p->label = std::move(label);
    p->order = order;
    return p;
  }
};

TEST_F(SceneTest, LoadRunsCreationThenFirstFrameInStartOrder) {
  w.scene.BeginLoading();
  Add(w.scene.CreateObject("a"), "a");
  Add(w.scene.CreateObject("b"), "b", -2);
  GameObject* hidden = w.scene.CreateObject("hidden");
  hidden->SetActive(false);
  Add(hidden, "h");
  EXPECT_TRUE(events.empty()) << "nothing runs while loading";
  w.Boot();
  // Creation steps follow the order of creation, a before b, although b has the lower start order.
  // Nothing is logged for h, whose object is inactive.
  EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
  events.clear();
  w.Frame(1 / 60.0f);
  // Only the first-frame steps are sorted by StartOrder: -2 puts b before a, while the updates go
  // back to creation order.
  EXPECT_EQ(events, (std::vector<std::string>{"b:start", "a:start", "a:update", "b:update"}));
  events.clear();
  // Activation runs the postponed creation steps inside this call, but the first-frame step waits
  // for the next frame, where it comes before the updates of a and b.
  hidden->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"h:awake", "h:enable"}));
  events.clear();
  w.Frame(1 / 60.0f);
  EXPECT_EQ(events.front(), "h:start");
}

TEST_F(SceneTest, DeactivatingAParentDisablesTheSubtreeOnce) {
  GameObject* root = w.scene.CreateObject("root");
  GameObject* child = w.scene.CreateObject("child", root);
  Add(child, "c");
  events.clear();
  child->SetActive(false);
  root->SetActive(false);
  // Switching the root off must not report a second disable, because the child had already left
  // the active state through its own flag.
  EXPECT_EQ(events, (std::vector<std::string>{"c:disable"}));
  events.clear();
  child->SetActive(true);  // parent still off
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  root->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"c:enable"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndHandlesReadAsNone) {
  GameObject* o = w.scene.CreateObject("o");
  Probe* p = Add(o, "o");
  ObjRef ref = o;
  Ref<Probe> pref = p;
  w.scene.Destroy(o);
  EXPECT_EQ(ref.get(), o) << "still there until the end of the frame";
  w.Frame(0.01f);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(pref.get(), nullptr);
  // Searched rather than compared whole, since the log also holds the steps from before the
  // destruction.
  EXPECT_NE(std::find(events.begin(), events.end(), "o:destroy"), events.end());
  GameObject* reuse = w.scene.CreateObject("reuse");
  EXPECT_EQ(ref.get(), nullptr) << "a reused slot must not revive an old handle";
  EXPECT_NE(reuse, nullptr);
}

TEST_F(SceneTest, DelayedDestroy) {
  GameObject* o = w.scene.CreateObject("o");
  ObjRef ref = o;
  w.scene.Destroy(o, 0.5f);
  // Half a second is 30 frames of 1/60. The checks fall after 29 frames (about 0.483 s) and 31
  // frames (about 0.517 s), because the rounded sum at frame 30 could land on either side of the
  // limit.
  for (int i = 0; i < 29; ++i) w.Frame(1 / 60.0f);
  EXPECT_TRUE(ref);
  for (int i = 0; i < 2; ++i) w.Frame(1 / 60.0f);
  EXPECT_FALSE(ref);
}

// Goes away a given time after its first every-frame step asked for it.
class SelfDestroyer : public Component {
  BISTRO_COMPONENT(SelfDestroyer)
 public:
  float delay = 0;
  bool asked = false;
  void Update() override {
    // Without this flag each later update would ask for the destruction again.
    if (asked) return;
    asked = true;
    gameObject().scene().Destroy(&gameObject(), delay);
  }
};

TEST_F(SceneTest, DelayedDestroyCountsFromTheMomentOfTheCall) {
  // Asked during the first frame for two frames' time: the object lives
  // through the second frame and goes at the end of the third.
  GameObject* o = w.scene.CreateObject("o");
  // The call comes at 1/60 s, so the object is due at 3/60 s. A delay counted from before the
  // first frame would already remove it at the end of the second.
  o->AddComponent<SelfDestroyer>()->delay = 2 / 60.0f;
  ObjRef ref = o;
  w.Frame(1 / 60.0f);
  w.Frame(1 / 60.0f);
  EXPECT_TRUE(ref) << "only one frame has passed since the call";
  w.Frame(1 / 60.0f);
  EXPECT_FALSE(ref);
}

// A scene singleton's duplicate: its creation step gets rid of its object.
class Duplicate : public Probe {
 public:
  void Awake() override {
    Probe::Awake();
    gameObject().scene().Destroy(&gameObject());
  }
};

TEST_F(SceneTest, AnObjectDestroyedByItsCreationStepAtLoadNeverPlays) {
  w.scene.BeginLoading();
  GameObject* dup = w.scene.CreateObject("dup");
  auto* d = dup->AddComponent<Duplicate>();
  d->label = "dup";
  ObjRef ref = dup;
  w.Boot();
  EXPECT_FALSE(ref) << "gone before the first frame";
  w.Frame(1 / 60.0f);
  // Destroy only queues the object, so enabling still follows the creation step. Boot then empties
  // the queue, which is why no start or update appears even after a frame.
  EXPECT_EQ(events, (std::vector<std::string>{"dup:awake", "dup:enable", "dup:disable", "dup:destroy"}));
}

TEST_F(SceneTest, LookupsInChildrenAndParents) {
  GameObject* root = w.scene.CreateObject("root");
  GameObject* mid = w.scene.CreateObject("mid", root);
  GameObject* leaf = w.scene.CreateObject("leaf", mid);
  Probe* onLeaf = Add(leaf, "leaf");
  Probe* onRoot = Add(root, "root");
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(), onLeaf);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), onRoot) << "the object itself comes first";
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onLeaf);
  // The search upwards also begins with the object itself; mid has no probe, so it goes on to the
  // root.
  EXPECT_EQ(mid->GetComponentInParent<Probe>(), onRoot);
  leaf->SetActive(false);
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr) << "inactive children are skipped";
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), onLeaf);
  std::vector<Probe*> all;
  root->GetComponentsInChildren<Probe>(all, true);
  // The leaf's probe was added first, so this order shows that results follow the tree from the
  // top down, not the order of creation.
  EXPECT_EQ(all, (std::vector<Probe*>{onRoot, onLeaf}));
}

TEST_F(SceneTest, ReparentKeepsWorldRotationOrTakesOnTheParents) {
  GameObject* a = w.scene.CreateObject("a");
  a->SetLocalEulerAngles({0, 90, 0});
  GameObject* o = w.scene.CreateObject("o");
  o->SetEulerAngles({0, 30, 0});
  o->SetParent(a, true);
  // Directions are compared instead of quaternions, since a quaternion and its negative describe
  // the same rotation.
  EXPECT_TRUE(Near(o->forward(), Quat::Euler({0, 30, 0}) * Vec3::Forward()));
  // Keeping the world yaw of 30 under a parent turned by 90 leaves a local yaw of 30 - 90 = -60.
  EXPECT_TRUE(Near(o->localRotation() * Vec3::Forward(), Quat::Euler({0, -60, 0}) * Vec3::Forward()));
  GameObject* p = w.scene.CreateObject("p");
  p->SetEulerAngles({0, 30, 0});
  p->SetParent(a, false);
  // Here the local yaw of 30 is kept instead, so the parent's turn is added: 90 + 30 = 120.
  EXPECT_TRUE(Near(p->forward(), Quat::Euler({0, 120, 0}) * Vec3::Forward()));
}

class LateProbe : public Probe {
 public:
  void LateUpdate() override { g_events->push_back(label + ":late"); }
};

TEST_F(SceneTest, AComponentSwitchedOnLateInAFrameWaitsForItsFirstFrameStep) {
  // Switched on by a delayed call, after this frame's every-frame steps: no
  // late step before its first-frame step.
  GameObject* caller = w.scene.CreateObject("caller");
  Probe* callerProbe = Add(caller, "caller");
  GameObject* o = w.scene.CreateObject("o");
  auto* late = o->AddComponent<LateProbe>();
  late->label = "o";
  late->SetEnabled(false);
  callerProbe->Invoke("SwitchOn", 0.0f, [late] { late->SetEnabled(true); });
  events.clear();
  w.Frame(1 / 60.0f);
  w.Frame(1 / 60.0f);
  // Two frames but one late step: the first frame switches the component on too late, and the
  // second runs its start and then its late step. A count of 2 would mean that a late step ran
  // before the start.
  EXPECT_EQ(std::count(events.begin(), events.end(), "o:late"), 1);
  EXPECT_LT(std::find(events.begin(), events.end(), "o:start"), std::find(events.begin(), events.end(), "o:late"));
}

TEST_F(SceneTest, ReparentKeepsOrSetsWorldPlacement) {
  GameObject* a = w.scene.CreateObject("a");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalEulerAngles({0, 90, 0});
  a->SetLocalScale({2, 2, 2});
  GameObject* o = w.scene.CreateObject("o");
  o->SetPosition({1, 2, 3});
  o->SetParent(a, true);
  EXPECT_TRUE(Near(o->position(), {1, 2, 3}));
  // The world scale stays 1 under a parent scaled by 2 only if the local scale becomes 0.5.
  EXPECT_TRUE(Near(o->lossyScale(), {1, 1, 1}));
  o->SetParent(nullptr, false);
  EXPECT_TRUE(Near(o->position(), o->localPosition()));
  GameObject* b = w.scene.CreateObject("b", a);
  b->SetLocalPosition({0, 0, 1});
  // Parent faces +x after a 90 degree turn; scale 2 doubles the offset.
  EXPECT_TRUE(Near(b->position(), {12, 0, 0}));
}

TEST_F(SceneTest, SiblingOrderAndPaths) {
  GameObject* root = w.scene.CreateObject("root");
  GameObject* x = w.scene.CreateObject("x", root);
  GameObject* y = w.scene.CreateObject("y", root);
  GameObject* z = w.scene.CreateObject("z", y);
  EXPECT_EQ(z->Path(), "root/y/z");
  EXPECT_EQ(w.scene.FindByPath("root/y/z"), z);
  EXPECT_EQ(x->Find("../y/z"), z);
  EXPECT_EQ(w.scene.FindByPath("root/nope"), nullptr);
  y->SetAsFirstSibling();
  EXPECT_EQ(root->child(0), y);
  EXPECT_EQ(x->siblingIndex(), 1);
  // z lies below root through y, so this parent would close a loop. The call leaves root where it
  // was, without a parent.
  root->SetParent(z);  // a cycle is refused
  EXPECT_EQ(root->parent(), nullptr);
}

// Joins the names without a separator, so "cfromto" reads as c, from, to.
std::string Names(const ChildList<GameObject>& list) {
  std::string out;
  for (const GameObject* o : list) out += o->name();
  return out;
}

// Moving objects between parents, roots and sibling places: each list keeps
// the order of what stays, a newcomer goes last, a destroyed object leaves
// its place to the next one.
TEST_F(SceneTest, ReparentingKeepsTheOrderOfBothLists) {
  GameObject* from = w.scene.CreateObject("from");
  GameObject* to = w.scene.CreateObject("to");
  std::vector<GameObject*> o;
  for (char c : std::string("abcdef")) o.push_back(w.scene.CreateObject(std::string(1, c), from));
  // The vector keeps the creation order, o[0] being a and o[5] being f, however the objects move
  // later.
  o[0]->SetParent(to);  // the first
  o[3]->SetParent(to);  // one in the middle
  o[5]->SetParent(to);  // the last
  EXPECT_EQ(Names(from->children()), "bce");
  EXPECT_EQ(Names(to->children()), "adf");
  EXPECT_EQ(from->child(2), o[4]);
  o[3]->SetParent(from);
  EXPECT_EQ(Names(from->children()), "bced");
  EXPECT_EQ(o[3]->siblingIndex(), 3);
  // The index is the place after the move: d leaves the end of "bced" and lands second, giving
  // "bdce".
  o[3]->SetSiblingIndex(1);
  EXPECT_EQ(Names(from->children()), "bdce");
  o[2]->SetParent(nullptr);
  EXPECT_EQ(Names(from->children()), "bde");
  EXPECT_EQ(Names(w.scene.roots()), "fromtoc");
  o[2]->SetAsFirstSibling();
  EXPECT_EQ(Names(w.scene.roots()), "cfromto");
  w.scene.Destroy(o[3]);
  w.Frame(0.02f);
  EXPECT_EQ(Names(from->children()), "be");
  EXPECT_EQ(from->childCount(), 2);
  w.scene.Destroy(from);
  w.Frame(0.02f);
  // Destroying a parent takes its remaining children b and e along, while c survives because it
  // had become a root.
  EXPECT_EQ(Names(w.scene.roots()), "cto");
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRepointsInnerReferences) {
  GameObject* outside = w.scene.CreateObject("outside");
  GameObject* tmpl = w.scene.CreateObject("Tray");
  tmpl->SetTag("FoodBox");
  tmpl->SetPosition({1, 2, 3});
  GameObject* inner = w.scene.CreateObject("inner", tmpl);
  Probe* top = Add(tmpl, "top");
  Probe* in = Add(inner, "in");
  top->target = inner;
  top->buddy = in;
  in->target = outside;
  events.clear();
  GameObject* copy = w.scene.Instantiate(*tmpl);
  EXPECT_EQ(copy->name(), "Tray");
  EXPECT_EQ(copy->tag(), "FoodBox");
  EXPECT_TRUE(Near(copy->position(), {1, 2, 3}));
  auto* ctop = copy->GetComponent<Probe>();
  ASSERT_NE(ctop, nullptr);
  EXPECT_EQ(ctop->label, "top");
  EXPECT_EQ(ctop->target.get(), copy->child(0)) << "inner references point into the copy";
  EXPECT_EQ(ctop->buddy.get(), copy->child(0)->GetComponent<Probe>());
  EXPECT_EQ(copy->child(0)->GetComponent<Probe>()->target.get(), outside) << "outer ones stay";
  // The copy logs "top:awake" and not "p:awake", so its fields are filled in before its creation
  // step runs. The parent's steps come before the child's.
  EXPECT_EQ(events, (std::vector<std::string>{"top:awake", "top:enable", "in:awake", "in:enable"}));
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactive) {
  GameObject* off = w.scene.CreateObject("off");
  Add(off, "off");
  off->SetActive(false);
  EXPECT_EQ(w.scene.FindObjectOfType<Probe>(), nullptr);
  Probe* on = Add(w.scene.CreateObject("on"), "on");
  EXPECT_EQ(w.scene.FindObjectOfType<Probe>(), on);
}

TEST_F(SceneTest, DisablingAComponentStopsItsUpdatesOnly) {
  GameObject* o = w.scene.CreateObject("o");
  Probe* p = Add(o, "p");
  w.Frame(0.01f);
  events.clear();
  p->SetEnabled(false);
  w.Frame(0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"p:disable"}));
  events.clear();
  p->SetEnabled(true);
  w.Frame(0.01f);
  // No second "p:start": the first-frame step runs once per component, and enabling it again leads
  // straight to updates.
  EXPECT_EQ(events, (std::vector<std::string>{"p:enable", "p:update"}));
}

}  // namespace
}  // namespace bistro
