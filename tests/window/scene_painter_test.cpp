/*
 * Checks what the painter turns small worlds into: shapes and lines in a batch, a list of labels
 * and the cook's position. Each test builds a few objects, paints them and compares counts, so a
 * scene is kept small enough for the number to tell which shapes were drawn. Painting again
 * replaces the previous result, which lets one test paint the same world with different options.
 * Roles, kinds and colours are also checked directly through the free functions behind them.
 */
#include "window/scene_painter.h"

#include <gtest/gtest.h>

#include "frame/pool.h"
#include "platform/core/world.h"
#include "platform/nav/nav_level.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/present/world_text.h"
#include "platform/ui/ui.h"

namespace bistro {
namespace {

// The painter fills a batch with no GL behind it: only drawing needs a context.
struct Painted {
  gfx::ShapeBatch shapes;
  ScenePainter painter;
  // The batch and the painter are kept between calls, so a second Paint also tests that old shapes
  // and labels are cleared.
  void Paint(World& w, PaintOptions o = {}) { painter.Paint(w, shapes, o); }
};

// Being a trigger is what makes the box a floor pad; a solid box collider is drawn as a block
// instead.
BoxCollider* AddZone(GameObject& o, Vec3 size = {1, 1, 1}) {
  auto* zone = o.AddComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->size = size;
  return zone;
}

TEST(ScenePainter, FindsTheCookAndDrawsItAsACapsuleWithAFace) {
  World w;
  GameObject* player = w.scene.CreateObject("Player");
  player->SetTag("Player");
  player->SetLocalPosition({6, 0, -2});
  player->AddComponent<CharacterController>();
  Painted p;
  p.Paint(w);
  ASSERT_TRUE(p.painter.cookFound());
  EXPECT_TRUE(Near(p.painter.cookPosition(), {6, 0, -2}));
  // A cylinder, two spheres and the face's box.
  EXPECT_EQ(p.shapes.shapeCount(), 4u);
  EXPECT_EQ(RoleOf(*player), Role::Cook);
}

TEST(ScenePainter, RolesAreForWhatWalksAndComeFromTagsAndKinds) {
  World w;
  // This one has neither a tag nor an agent, so its name has to be enough to make it a customer.
  GameObject* customer = w.scene.CreateObject("Customer");
  GameObject* helper = w.scene.CreateObject("Dishwasher");
  helper->AddComponent<NavMeshAgent>();
  // Named like staff, built like scenery: a stack, a purchase zone's points.
  GameObject* points = w.scene.CreateObject("HelperPoints");
  points->AddComponent<BoxCollider>();
  EXPECT_EQ(RoleOf(*customer), Role::Customer);
  EXPECT_EQ(RoleOf(*helper), Role::Helper);
  EXPECT_EQ(RoleOf(*points), Role::Other);
  // Cook and staff share the capsule shape, so their colours have to tell them apart.
  EXPECT_NE(palette::ForRole(Role::Cook), palette::ForRole(Role::Helper));
}

TEST(ScenePainter, ACookOnARigidBodyIsACapsuleNotACrate) {
  World w;
  GameObject* player = w.scene.CreateObject("Player");
  player->SetTag("Player");
  // A solid box alone would be drawn as one more shape, and the trigger below as another, so 5 or
  // 6 shapes would mean that the colliders were painted as well as the cook.
  auto* box = player->AddComponent<BoxCollider>();
  box->size = {0.8f, 1.8f, 0.8f};
  box->center = {0, 0.9f, 0};
  auto* reach = player->AddComponent<BoxCollider>();
  reach->isTrigger = true;
  Painted p;
  p.Paint(w, PaintOptions{.names = false});
  ASSERT_TRUE(p.painter.cookFound());
  // The capsule (three shapes) and its face; no crate, and no pad for the
  // reach it carries about.
  EXPECT_EQ(p.shapes.shapeCount(), 4u);
}

TEST(ScenePainter, ACustomerLedAlongItsPathWithItsAgentOffIsStillACharacter) {
  World w;
  GameObject* customer = w.scene.CreateObject("Customer");
  AddZone(*customer, {0.6f, 1.8f, 0.6f});
  // The agent is present but disabled: a painter that looked only for enabled agents would lose
  // the character and show its zone as a pad.
  customer->AddComponent<NavMeshAgent>()->SetEnabled(false);
  // The cook's money pickup, a zone on a child.
  AddZone(*w.scene.CreateObject("Collector", customer));
  Painted p;
  p.Paint(w);
  // The capsule and its face; neither zone is a pad on the floor or named.
  EXPECT_EQ(p.shapes.shapeCount(), 4u);
  EXPECT_TRUE(p.painter.labels().empty());
}

TEST(ScenePainter, PooledKindsByNameAndEachFoodItsOwnColour) {
  EXPECT_EQ(KindOfName("Tray"), PoolTypes::Tray);
  EXPECT_EQ(KindOfName("Hamburger"), PoolTypes::Hamburger);
  EXPECT_EQ(KindOfName("Model"), PoolTypes::None);
  // Starting b at a + 1 compares each of the 66 pairs once and no kind with itself. A kind
  // numbered above 11 is not covered until both bounds are raised.
  for (int a = 0; a <= 11; ++a)
    for (int b = a + 1; b <= 11; ++b)
      EXPECT_NE(palette::ForKind(static_cast<PoolTypes>(a)), palette::ForKind(static_cast<PoolTypes>(b)))
          << PoolTypeName(static_cast<PoolTypes>(a)) << " and " << PoolTypeName(static_cast<PoolTypes>(b));
}

TEST(ScenePainter, AStackOfTraysShowsAsAPileAndHiddenObjectsNotAtAll) {
  World w;
  // The pile's own name matches no kind, so it adds no shape: five trays give 5, not 6.
  GameObject* pile = w.scene.CreateObject("TrayPile");
  for (int i = 0; i < 5; ++i) {
    GameObject* tray = w.scene.CreateObject("Tray", pile);
    tray->SetLocalPosition({0, 0.1f * static_cast<float>(i), 0});
  }
  // Its parent stays active, so only the tray's own flag can keep it from being a sixth shape.
  GameObject* hidden = w.scene.CreateObject("Tray", pile);
  hidden->SetActive(false);
  Painted p;
  p.Paint(w);
  EXPECT_EQ(p.shapes.shapeCount(), 5u);
}

TEST(ScenePainter, FoodBoxesAndPlatesTakeTheColourOfWhatTheyHoldAndHideTheirModels) {
  World w;
  GameObject* box = w.scene.CreateObject("FoodBox");
  // The colour has to come from this field, since the box's children name several kinds at once.
  box->AddComponent<FoodElementStackManager>()->foodType = PoolTypes::Tomato;
  // The box's models of every kind are children named as kinds: not drawn again.
  w.scene.CreateObject("Tomato", box);
  w.scene.CreateObject("Meat", box);
  GameObject* plate = w.scene.CreateObject("PlateReady");
  plate->AddComponent<PlateElementStackManager>()->plateType = PoolTypes::Pizza;
  w.scene.CreateObject("Pizza", plate);
  Painted p;
  p.Paint(w);
  // The box, then the plate's disc and its dish.
  EXPECT_EQ(p.shapes.shapeCount(), 3u);
}

TEST(ScenePainter, SlabsUnderTheGroundAreLeftToTheGroundTheWindowDraws) {
  struct Case {
    const char* what;
    Vec3 position, size;
    bool drawn;
  };
  // What decides is the slab's top, its centre plus half its height, against the ground at 0. The
  // restaurant's floor tops out at -0.6 + 0.5 = -0.1 and is left out; the plain floor reaches
  // exactly 0 and is drawn; the sunk wall still shows, at -0.5 + 1 = 0.5.
  const Case cases[] = {
      {"the restaurant's floor, its top 0.1 under the cook's feet", {0, -0.6f, 0}, {56, 1, 48}, false},
      {"a floor whose top is the ground", {0, -0.5f, 0}, {20, 1, 20}, true},
      {"a wall standing on the ground", {0, 1, 0}, {1, 2, 8}, true},
      {"a wall sunk into the ground, its top showing", {0, -0.5f, 0}, {1, 2, 8}, true},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so the count is that of this slab alone.
    World w;
    GameObject* slab = w.scene.CreateObject(c.what);
    slab->SetLocalPosition(c.position);
    slab->AddComponent<BoxCollider>()->size = c.size;
    Painted p;
    p.Paint(w);
    EXPECT_EQ(p.shapes.shapeCount(), c.drawn ? 1u : 0u) << c.what;
  }
}

TEST(ScenePainter, TriggerZonesAreFloorPadsNamedAndWorldTextsAreLabels) {
  World w;
  GameObject* counter = w.scene.CreateObject("MeatCounter");
  AddZone(*counter, {2, 2, 2});
  GameObject* price = w.scene.CreateObject("Price", counter);
  price->SetLocalPosition({0, 2.5f, 0});
  price->AddComponent<WorldText>()->text = "$12";
  GameObject* empty = w.scene.CreateObject("Empty", counter);
  // A world text with nothing in it must give no label, which is why two labels are expected and
  // not three.
  empty->AddComponent<WorldText>();
  Painted p;
  p.Paint(w);
  EXPECT_EQ(p.shapes.shapeCount(), 1u);
  ASSERT_EQ(p.painter.labels().size(), 2u);
  // The order is relied on below: the zone's own name comes before the text of its child.
  EXPECT_EQ(p.painter.labels()[0].text, "MeatCounter");
  EXPECT_TRUE(p.painter.labels()[0].small);
  EXPECT_EQ(p.painter.labels()[1].text, "$12");
  EXPECT_TRUE(Near(p.painter.labels()[1].at, {0, 2.5f, 0}));
  // Turning names off removes only the zone's name; the price is content of the world and stays.
  p.Paint(w, PaintOptions{.names = false});
  EXPECT_EQ(p.painter.labels().size(), 1u);

  // A second zone on the same spot (a pile's collect zone) keeps its pad but
  // does not write its name over the first one's; one a metre away does.
  for (auto [name, x] : {std::pair{"CollectZone", 0.3f}, std::pair{"Hint", 1.5f}}) {
    GameObject* other = w.scene.CreateObject(name);
    other->SetLocalPosition({x, 0, 0});
    AddZone(*other);
  }
  // Default options bring the names back. Three zones give 3 pads, but the labels are the counter,
  // its price and the hint.
  p.Paint(w);
  EXPECT_EQ(p.shapes.shapeCount(), 3u);
  ASSERT_EQ(p.painter.labels().size(), 3u);
  EXPECT_EQ(p.painter.labels()[2].text, "Hint");
}

TEST(ScenePainter, ScreenOverlaysAreLeftToTheOverlay) {
  World w;
  GameObject* canvas = w.scene.CreateObject("Canvas");
  GameObject* count = w.scene.CreateObject("Count", canvas);
  count->AddComponent<RectTransform>();
  count->AddComponent<Text>()->text = "12";
  // The canvas's event log keeps its manager on a child of no rect.
  w.scene.CreateObject("EventLog", canvas);
  // The canvas has no rect of its own and one child without any, yet the rect on its other child
  // marks it as an overlay. That child is no root, as it belongs to the canvas.
  EXPECT_TRUE(IsOverlayRoot(*canvas));
  EXPECT_FALSE(IsOverlayRoot(*count));
  Painted p;
  p.Paint(w);
  // The "12" is screen text; a label here would show it a second time, in the world.
  EXPECT_TRUE(p.painter.labels().empty());
}

TEST(ScenePainter, ASteadySceneIsPaintedWithoutGrowingItsLists) {
  World w;
  GameObject* pile = w.scene.CreateObject("MoneyPile");
  for (int i = 0; i < 200; ++i) w.scene.CreateObject("MoneyPrefab", pile);
  Painted p;
  p.Paint(w);
  std::size_t first = p.shapes.shapeCount();
  // If shapes piled up from paint to paint, the count would reach 800 after these three repaints.
  for (int i = 0; i < 3; ++i) p.Paint(w);
  EXPECT_EQ(p.shapes.shapeCount(), first);
  EXPECT_EQ(first, 200u);
}

TEST(ScenePainter, TheDebugViewShowsTheWalkableSurfaceAndWhereAgentsGo) {
  navtest::Level l;
  l.Floor();
  NavMeshAgent* guest = l.Agent("Guest", {-5, 0, 0});
  ASSERT_TRUE(guest->SetDestination({5, 0, 4}));
  l.Run(2);
  Painted p;
  p.Paint(l.w);
  // Neither debug option is on by default, so an ordinary paint must add no lines.
  EXPECT_EQ(p.shapes.lineCount(), 0u);
  p.Paint(l.w, PaintOptions{.walkable = true});
  // Kept as a baseline because the number of edges depends on how the floor is split into
  // polygons; the path is then exactly one line more.
  const std::size_t surface = p.shapes.lineCount();
  EXPECT_GE(surface, 4u) << "the floor's polygons have edges";
  p.Paint(l.w, PaintOptions{.walkable = true, .paths = true});
  EXPECT_EQ(p.shapes.lineCount(), surface + 1) << "one line from the guest to where it is going";
  // The name gives no role here, so the agent alone makes the guest a helper.
  EXPECT_EQ(RoleOf(guest->gameObject()), Role::Helper);
}

}  // namespace
}  // namespace bistro
