/*
 * Covers the scene node itself: transforms through parents, sibling order, lookups, active flags,
 * handles and attached components. The trees here are built from a root on the stack, outside an
 * engine's scene tree, so destroying a node frees it at once and no frame has to run. Many tests
 * read a value first, change something above or beside it, and read again, because cached results
 * must not survive the change.
 */
#include "platform/Log.h"
#include "platform/Node.h"

#include <gtest/gtest.h>

namespace {

// Compares per axis with a small tolerance, since positions pass through quaternions and scales.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(NodeTransform, WorldPositionGoesThroughRotatedAndScaledParents) {
  Node root("root");
  root.SetLocalPosition({10, 0, 0});
  root.SetLocalScale({2, 2, 2});
  Node* arm = root.CreateChild("arm");
  arm->SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));  // local +z becomes parent +x
  Node* hand = arm->CreateChild("hand");
  hand->SetLocalPosition({0, 1, 3});

  // hand in arm space (0,1,3) -> rotated (3,1,0) -> scaled (6,2,0) -> moved.
  ExpectNear(hand->Position(), {16, 2, 0});
  // Scales multiply down the chain: 2 from the root times 1 from arm and hand.
  ExpectNear(hand->LossyScale(), {2, 2, 2});
  ExpectNear(hand->Forward(), {1, 0, 0});
}

TEST(NodeTransform, CachedWorldPositionFollowsAncestorChanges) {
  Node root("root");
  Node* child = root.CreateChild("child");
  child->SetLocalPosition({1, 0, 0});
  // This read matters: without it nothing would be cached, and the checks below could not catch a
  // stale value.
  ExpectNear(child->Position(), {1, 0, 0});  // now cached
  root.SetLocalPosition({0, 5, 0});
  ExpectNear(child->Position(), {1, 5, 0});
  root.SetLocalRotation(Quat::AngleAxis(90, {0, 0, 1}));
  // The turn about z takes the child's offset from +x to +y, so 1 is added to the root's height of
  // 5.
  ExpectNear(child->Position(), {0, 6, 0});
}

TEST(NodeTransform, SetPositionIsTheInverseOfPosition) {
  Node root("root");
  root.SetLocalPosition({-3, 2, 1});
  // The uneven scale together with a rotation makes the order of the inverse steps matter: move
  // back, turn back, then divide by the scale.
  root.SetLocalScale({0.5f, 2, 1});
  root.SetLocalEulerAngles({0, 30, 0});
  Node* child = root.CreateChild("child");
  child->SetPosition({4, -1, 7});
  ExpectNear(child->Position(), {4, -1, 7});
  ExpectNear(root.TransformPoint(root.InverseTransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(NodeTransform, ReparentingCanKeepTheWorldPosition) {
  Node root("root");
  Node* a = root.CreateChild("a");
  Node* b = root.CreateChild("b");
  a->SetLocalPosition({5, 0, 0});
  b->SetLocalPosition({0, 0, 2});
  b->SetLocalScale(2);
  Node* item = a->CreateChild("item");
  item->SetLocalPosition({1, 1, 0});
  item->SetParent(b, true);
  EXPECT_EQ(item->Parent(), b);
  ExpectNear(item->Position(), {6, 1, 0});
  // The world position {6, 1, 0} less b's position is {6, 1, -2}, and dividing by b's scale of 2
  // gives {3, 0.5, -1}.
  ExpectNear(item->LocalPosition(), {3, 0.5f, -1});
}

TEST(NodeTransform, EulerAnglesRoundTripThroughTheQuaternion) {
  struct Case {
    Vec3 degrees;
  } cases[] = {{{0, 90, 0}}, {{0, 270, 0}}, {{30, 45, 60}}, {{10, 200, 350}}, {{0, 0, 0}}};
  for (const Case& c : cases) {
    Node node;
    node.SetLocalEulerAngles(c.degrees);
    // Compares rotations, not angles, because different sets of angles can describe the same turn.
    Quat back = Quat::FromEuler(node.LocalEulerAngles());
    EXPECT_LT(Quat::Angle(back, node.LocalRotation()), 0.01f)
        << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z;
  }
  Node node;
  node.SetLocalEulerAngles({0, -90, 0});
  // Angles are read back as positive degrees, so -90 comes out as 270.
  ExpectNear(node.LocalEulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(NodeTree, SiblingOrderAndFirstAmongSiblings) {
  Node root("root");
  Node* a = root.CreateChild("a");
  Node* b = root.CreateChild("b");
  Node* c = root.CreateChild("c");
  // The order goes from a, b, c to c, a, b. Moving a to the end later gives c, b, a, and the
  // indices of the untouched siblings shift along.
  c->SetAsFirstSibling();
  EXPECT_EQ(root.Child(0), c);
  EXPECT_EQ(root.Child(1), a);
  EXPECT_EQ(root.Child(2), b);
  EXPECT_EQ(a->SiblingIndex(), 1);
  EXPECT_EQ(b->SiblingIndex(), 2);
  a->SetAsLastSibling();
  EXPECT_EQ(root.Child(2), a);
  EXPECT_EQ(b->SiblingIndex(), 1);
}

TEST(NodeTree, FindByNameAndPath) {
  Node root("root");
  Node* canvas = root.CreateChild("Canvas");
  Node* popup = canvas->CreateChild("PopupShop");
  Node* close = popup->CreateChild("ButtonClose");
  canvas->CreateChild("ButtonClose");  // same name, shallower but later

  EXPECT_EQ(root.FindChild("Canvas"), canvas);
  // FindChild looks one level down only; deeper nodes need a path or FindDescendant.
  EXPECT_EQ(root.FindChild("PopupShop"), nullptr);  // not a direct child
  EXPECT_EQ(root.Find("Canvas/PopupShop/ButtonClose"), close);
  EXPECT_EQ(root.Find("Canvas/Nope/ButtonClose"), nullptr);
  // The search finishes PopupShop's subtree before it looks at the canvas's next child, so the
  // deeper button wins.
  EXPECT_EQ(root.FindDescendant("ButtonClose"), close);  // depth first
  EXPECT_EQ(close->Path(), "root/Canvas/PopupShop/ButtonClose");
}

TEST(NodeTree, EffectiveActiveFlagNeedsEveryAncestor) {
  Node root("root");
  Node* mid = root.CreateChild("mid");
  Node* leaf = mid->CreateChild("leaf");
  mid->SetActive(false);
  // Switching off a parent leaves the child's own flag alone, so the child comes back by itself
  // when the parent does, unless it was switched off too.
  EXPECT_TRUE(leaf->ActiveSelf());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  leaf->SetActive(false);
  mid->SetActive(true);
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  leaf->SetActive(true);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
}

TEST(NodeTree, CannotBecomeItsOwnDescendant) {
  Log::Capture capture;
  Node root("root");
  Node* a = root.CreateChild("a");
  Node* b = a->CreateChild("b");
  a->SetParent(b);
  // The refused move leaves the tree as it was and logs one problem. Accepting it would cut a and
  // b off from the root in a loop.
  EXPECT_EQ(a->Parent(), &root);
  EXPECT_EQ(capture.ProblemCount(), 1);
}

TEST(NodeRefs, HandleTurnsEmptyWhenTheNodeIsDestroyed) {
  Node root("root");
  Node* unit = root.CreateChild("unit");
  NodeRef ref = unit;
  EXPECT_EQ(ref.Get(), unit);
  unit->Destroy();  // outside a scene tree: freed at once
  EXPECT_FALSE(ref);
  EXPECT_EQ(root.ChildCount(), 0);
  // A new node in the freed slot is not mistaken for the old one.
  Node* next = root.CreateChild("next");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(NodeRef(next));
}

// The base of PrefabMonsterBattle and unrelated to PopupParent, so lookups can be tried both by
// base class and by a class that must not match.
struct Damageable : Behaviour {
  int hp = 10;
};
struct PrefabMonsterBattle : Damageable {};
struct PopupParent : Behaviour {};

TEST(NodeComponents, EngineKindsAreOnePerNode) {
  Node node;
  EXPECT_EQ(node.Get<UIImage>(), nullptr);
  UIImage* image = node.Add<UIImage>();
  // Adding the same engine kind twice returns the existing component, so pointers handed out
  // earlier stay valid.
  EXPECT_EQ(node.Add<UIImage>(), image);
  EXPECT_EQ(node.Get<UIImage>(), image);
  EXPECT_EQ(image->GetNode(), &node);
  EXPECT_EQ(node.Get<UIText>(), nullptr);
}

TEST(NodeComponents, GameComponentsAreFoundByTheirOwnOrABaseClass) {
  Node node;
  EXPECT_EQ(node.Get<Damageable>(), nullptr);  // cached "none" ...
  auto* unit = node.Add<PrefabMonsterBattle>();
  EXPECT_EQ(node.Get<Damageable>(), unit);  // ... is forgotten on Add
  EXPECT_EQ(node.Get<PrefabMonsterBattle>(), unit);
  // Asking before the add makes the later lookup prove that a remembered miss does not hide the
  // new component.
  EXPECT_EQ(node.Get<PopupParent>(), nullptr);
  auto* popup = node.Add<PopupParent>();
  EXPECT_EQ(node.Get<PopupParent>(), popup);
  // A second game component must not disturb what was already found for the first.
  EXPECT_EQ(node.Get<Damageable>(), unit);
}

TEST(NodeComponents, ComponentRefEmptiesWithItsNode) {
  Node root("root");
  Node* unit = root.CreateChild("unit");
  ComponentRef<Damageable> target = unit->Add<Damageable>();
  EXPECT_EQ(target->hp, 10);
  unit->Destroy();
  // The reference must be asked again after a destroy; a raw pointer kept from before would
  // dangle.
  EXPECT_EQ(target.Get(), nullptr);
}

TEST(NodeComponents, SearchInChildrenAndParents) {
  Node root("root");
  Node* body = root.CreateChild("body");
  Node* hidden = root.CreateChild("hidden");
  hidden->Add<SpriteRenderer>();
  hidden->SetActive(false);
  Node* model = body->CreateChild("model");
  Animator* animator = model->Add<Animator>();
  auto* unit = root.Add<Damageable>();
  EXPECT_EQ(root.GetInChildren<Animator>(), animator);
  // Inactive nodes are skipped unless the caller passes true, as the next check does.
  EXPECT_EQ(root.GetInChildren<SpriteRenderer>(), nullptr);
  EXPECT_NE(root.GetInChildren<SpriteRenderer>(true), nullptr);
  // The search climbs past body, which has no such component, up to the root.
  EXPECT_EQ(model->GetInParent<Damageable>(), unit);
}

}  // namespace
