/*
 * Runs a whole Engine one fixed step at a time and checks how nodes, behaviours, delayed calls and
 * scene changes affect one another. Probe behaviours write their callbacks into the fixture's
 * journal and count their updates, and the tests compare both after stepping. The rule behind many
 * of them is that a destroy or scene change asked for inside a frame takes nodes out of memory
 * only when that frame ends, so the running callbacks keep valid objects.
 */
#include "platform/Engine.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records its life into a shared journal.
struct Probe : Behaviour {
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  int updates = 0;
  // Runs after the counter has gone up, so a callback sees updates == 1 on its first call.
  std::function<void(Probe&)> onUpdate;

  Probe(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
  void Note(const char* what) {
    if (journal) journal->push_back(tag + "." + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update(float) override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

struct SceneTreeTest : ::testing::Test {
  Engine engine;
  std::vector<std::string> journal;
  Node* Root() { return engine.tree.SceneRoot(); }
  void Frame() { engine.Step(Time::kFixedStep); }
};

TEST_F(SceneTreeTest, LifecycleOrderAndInactiveNodesAreSkipped) {
  Node* node = Root()->CreateChild("unit");
  Probe* probe = node->Add<Probe>(&journal, "p");
  // On an active node in the tree, Awake and OnEnable run inside Add itself, while Start waits for
  // the next frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  Frame();
  Frame();
  EXPECT_EQ(probe->updates, 2);
  // Updates are not written to the journal, so a last entry of Start after two frames shows that
  // Start was not followed by any other callback.
  EXPECT_EQ(journal.back(), "p.Start");
  node->SetActive(false);
  Frame();
  EXPECT_EQ(probe->updates, 2);
  EXPECT_EQ(journal.back(), "p.OnDisable");
  node->SetActive(true);
  Frame();
  EXPECT_EQ(probe->updates, 3);
  EXPECT_EQ(journal.back(), "p.OnEnable");  // Start only once
}

TEST_F(SceneTreeTest, AwakeWaitsUntilTheNodeFirstBecomesActive) {
  auto popup = std::make_unique<Node>("PopupShop");
  // Switched off before the behaviour is added, so neither Add nor AddChild finds an active node
  // to wake.
  popup->SetActive(false);
  popup->Add<Probe>(&journal, "popup");
  Node* placed = Root()->AddChild(std::move(popup));
  EXPECT_TRUE(journal.empty());
  placed->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"popup.Awake", "popup.OnEnable"}));
}

TEST_F(SceneTreeTest, FreeNodesTakePartOnlyOnceAttachedToTheTree) {
  auto subtree = std::make_unique<Node>("unit");
  Probe* probe = subtree->CreateChild("model")->Add<Probe>(&journal, "m");
  Frame();
  // The node is active but hangs from no tree, so the frame does not reach it.
  EXPECT_EQ(probe->updates, 0);
  Root()->AddChild(std::move(subtree));
  Frame();
  EXPECT_EQ(probe->updates, 1);
}

TEST_F(SceneTreeTest, DisablingABehaviourStopsOnlyIt) {
  Node* node = Root()->CreateChild("n");
  Probe* a = node->Add<Probe>(&journal, "a");
  Probe* b = node->Add<Probe>(&journal, "b");
  b->SetEnabled(false);
  Frame();
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(b->updates, 0);
  EXPECT_FALSE(b->IsActiveAndEnabled());
}

TEST_F(SceneTreeTest, DestroyDuringUpdateIsSafeAndDeferredToTheEndOfTheFrame) {
  // Three units; the first destroys the other two (one after it, one of
  // them itself) during its update.
  Node* a = Root()->CreateChild("a");
  Node* b = Root()->CreateChild("b");
  Node* c = Root()->CreateChild("c");
  Probe* pa = a->Add<Probe>(&journal, "a");
  Probe* pb = b->Add<Probe>(&journal, "b");
  Probe* pc = c->Add<Probe>(&journal, "c");
  // A NodeRef turns false as soon as its node is destroyed, whereas the raw pointers beside it
  // give no such sign.
  NodeRef refA = a, refB = b;
  int bUpdatesWhenDestroyed = -1, bUpdates = 0;
  // Copies the count out on every update, because pb no longer exists when the comparison is made
  // after the frame.
  pb->onUpdate = [&](Probe& self) { bUpdates = self.updates; };
  pa->onUpdate = [&](Probe& self) {
    // Acts on the second update, when all three units have been through a full frame.
    if (self.updates != 2) return;
    bUpdatesWhenDestroyed = pb->updates;
    b->Destroy();
    // The node destroys itself while its own callback is still running; freeing it here would pull
    // the lambda and its captures away.
    a->Destroy();
    EXPECT_FALSE(refB);  // out of play at once ...
    EXPECT_EQ(Root()->ChildCount(), 3);  // ... but still in memory
    // A destroyed node is hidden from lookups although ChildCount still includes it.
    EXPECT_EQ(Root()->FindChild("b"), nullptr);
  };
  Frame();
  Frame();
  EXPECT_EQ(bUpdates, bUpdatesWhenDestroyed);  // b got no update after its destroy
  // Two updates in two frames: removing its siblings must not make the pass skip c or visit it
  // twice.
  EXPECT_EQ(pc->updates, 2);
  EXPECT_EQ(Root()->ChildCount(), 1);
  EXPECT_EQ(Root()->Child(0), c);
  EXPECT_FALSE(refA);
  Frame();
  EXPECT_EQ(pc->updates, 3);
  int destroyed = 0;
  // The bool adds 0 or 1, so the sum counts the OnDestroy entries, here one for a and one for b.
  for (const auto& line : journal) destroyed += line.ends_with(".OnDestroy");
  EXPECT_EQ(destroyed, 2);
}

TEST_F(SceneTreeTest, DestroyingAParentAndItsChildInOneFrameFreesBothOnce) {
  Node* parent = Root()->CreateChild("parent");
  Node* child = parent->CreateChild("child");
  child->Add<Probe>(&journal, "child");
  // The child is destroyed by itself and then again as part of its parent's subtree, so the
  // clean-up meets it by two routes.
  child->Destroy();
  parent->Destroy();
  Frame();
  EXPECT_EQ(Root()->ChildCount(), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.OnDestroy"), 1);
}

TEST_F(SceneTreeTest, BehaviourAddedDuringAPassStartsNextFrame) {
  Node* spawner = Root()->CreateChild("spawner");
  Probe* parent = spawner->Add<Probe>(&journal, "spawner");
  Probe* spawned = nullptr;
  parent->onUpdate = [&](Probe& self) {
    // The scene root gains a child while the update pass is running. The test on updates limits
    // this to one spawn, so the pointer stays on the same probe.
    if (self.updates == 1) spawned = Root()->CreateChild("spawned")->Add<Probe>(&journal, "spawned");
  };
  Frame();
  ASSERT_NE(spawned, nullptr);
  // The new behaviour may already be awake, but its first update belongs to the next frame.
  EXPECT_EQ(spawned->updates, 0);
  Frame();
  EXPECT_EQ(spawned->updates, 1);
}

TEST_F(SceneTreeTest, DestroyedComponentsLoseTheirDelayedCalls) {
  Node* unit = Root()->CreateChild("unit");
  Probe* probe = unit->Add<Probe>(&journal, "u");
  int fired = 0;
  probe->Invoke("DelayedImpact", 0.1f, [&] { ++fired; });
  probe->InvokeRepeating("FuncRegenHP", 0.1f, 0.1f, [&] { ++fired; });
  EXPECT_TRUE(probe->IsInvoking("DelayedImpact"));
  unit->Destroy();
  // Ten frames of about 1/30 s pass 0.3 s, long enough for both 0.1 s calls to have fired had they
  // survived.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(fired, 0);
  // The calls must be gone from the scheduler, not merely skipped when they come due.
  EXPECT_EQ(engine.scheduler.PendingCount(), 0);
}

TEST_F(SceneTreeTest, ADestroyedUnitsCallDueInTheSameFrameDoesNotRun) {
  Node* attacker = Root()->CreateChild("attacker");
  Node* victim = Root()->CreateChild("victim");
  Probe* a = attacker->Add<Probe>(&journal, "a");
  Probe* v = victim->Add<Probe>(&journal, "v");
  int victimImpacts = 0;
  // Both due in the same frame; the attacker's kill comes first.
  a->Invoke("DelayedImpact", 0.05f, [&] { victim->Destroy(); });
  // At about 1/30 s a frame, 0.05 and 0.06 both fall between the first frame's end at 0.033 and
  // the second's at 0.067. The destroy must therefore stop a call that is already due in the
  // running pass.
  v->Invoke("DelayedImpact", 0.06f, [&] { ++victimImpacts; });
  Frame();
  Frame();
  EXPECT_EQ(victimImpacts, 0);
  EXPECT_EQ(Root()->FindChild("victim"), nullptr);
}

TEST_F(SceneTreeTest, ScenesReplaceTheirNodesButThePersistentRootStays) {
  Log::Capture capture;
  int mainBuilds = 0;
  engine.scenes.Register("Scenes/SceneMain", [&](Node& root) {
    ++mainBuilds;
    root.CreateChild("EngineMainMenu");
  });
  engine.scenes.Register("Scenes/SceneBattle", [&](Node& root) { root.CreateChild("EngineBattle"); });
  // No frame is running, so the scene is built before the call returns and the menu can be looked
  // up straight away.
  ASSERT_TRUE(engine.scenes.LoadSceneNow("Scenes/SceneMain"));
  Node* manager = engine.tree.PersistentRoot()->CreateChild("BossManager");
  Probe* managerProbe = manager->Add<Probe>(&journal, "boss");
  NodeRef menu = Root()->FindChild("EngineMainMenu");
  ASSERT_TRUE(menu);

  // Asked for during a frame: the frame finishes on the old scene.
  Probe* menuProbe = menu->Add<Probe>(&journal, "menu");
  // The reference must still hold after the request, since the menu's own callback is on the
  // stack.
  menuProbe->onUpdate = [&](Probe&) {
    EXPECT_TRUE(engine.scenes.LoadScene("Scenes/SceneBattle"));
    EXPECT_TRUE(menu);
  };
  Frame();
  EXPECT_FALSE(menu);
  EXPECT_EQ(engine.scenes.ActiveScene(), "Scenes/SceneBattle");
  EXPECT_NE(Root()->FindChild("EngineBattle"), nullptr);
  // One child means the old scene's nodes are gone and the new builder ran once.
  EXPECT_EQ(Root()->ChildCount(), 1);
  EXPECT_EQ(manager->Parent(), engine.tree.PersistentRoot());
  Frame();
  // One update in each of the two frames: the scene change neither skipped nor restarted the
  // persistent node.
  EXPECT_EQ(managerProbe->updates, 2);

  // Even "now" waits when asked for from a delayed call of a scene node.
  Node* battle = Root()->FindChild("EngineBattle");
  Probe* battleProbe = battle->Add<Probe>(&journal, "battle");
  bool stillHere = false;
  // With delay 0 the call runs in the next frame. Replacing the scene on the spot would destroy
  // the behaviour whose callback is executing.
  battleProbe->Invoke("BackToMainMenu", 0.0f, [&] {
    engine.scenes.LoadSceneNow("Scenes/SceneMain");
    // Worked out inside the callback because battle and battleProbe are gone once the frame ends;
    // only the bool outlives them.
    stillHere = battleProbe->GetNode() == battle && Root()->FindChild("EngineBattle") == battle;
  });
  Frame();
  EXPECT_TRUE(stillHere);
  EXPECT_EQ(engine.scenes.ActiveScene(), "Scenes/SceneMain");
  // The builder runs again for every load, so returning to a scene gives new nodes and not the
  // earlier ones.
  EXPECT_EQ(mainBuilds, 2);

  // An unregistered name is refused at the request, is logged, and leaves the active scene as it
  // was.
  EXPECT_FALSE(engine.scenes.LoadScene("Scenes/SceneNowhere"));
  EXPECT_TRUE(capture.Contains("Scenes/SceneNowhere"));
  EXPECT_EQ(engine.scenes.ActiveScene(), "Scenes/SceneMain");
}

TEST_F(SceneTreeTest, DontDestroyOnLoadMovesANodeKeepingItsPlace) {
  engine.scenes.Register("Scenes/SceneMain", [](Node&) {});
  Node* holder = Root()->CreateChild("holder");
  holder->SetLocalPosition({3, 0, 0});
  Node* manager = holder->CreateChild("BossManager");
  manager->SetLocalPosition({1, 0, 0});
  engine.tree.DontDestroyOnLoad(manager);
  engine.scenes.LoadSceneNow("Scenes/SceneMain");
  ASSERT_EQ(engine.tree.PersistentRoot()->FindChild("BossManager"), manager);
  // World x was 3 + 1 = 4 under the holder. Keeping the local 1 after the move would give 1, so
  // the local position has to be worked out again.
  EXPECT_FLOAT_EQ(manager->Position().x, 4);
}

}  // namespace
