/*
 * Follows mana drops on the battlefield from their appearance to their pickup. Each test asks the
 * battle for a drop through one helper, then lets time run or presses the drop, and reads the
 * battle's mana, the node's active flag and the recorded numbers, sounds and particles. A
 * collected drop is deactivated and goes back to a pool, so changes made to it can outlive a test
 * case.
 */
#include "platform/headless/HeadlessRunner.h"
#include "ui/TweenManager.h"

#include "battle/UnitFixture.h"

namespace unit_test {
namespace {

class DropTest : public UnitFixture {
 protected:
  // Returns a reference to an object the battle hands out; the caller must not delete it.
  PrefabItemDrop& Drop(std::string_view kind, Vec3 at) {
    PrefabItemDrop* drop = battle->CreateItemDrop(kind, at.x, at.y, at.z);
    EXPECT_NE(drop, nullptr);
    return *drop;
  }
};

TEST_F(DropTest, PopsInOverFourTenthsOfASecond) {
  Node* tweens = engine.tree.SceneRoot()->CreateChild("Tweens");
  // The tween manager has to exist before the drop is made, because without one the drop appears
  // at full size at once.
  tweens->Add<TweenManager>();
  PrefabItemDrop& drop = Drop("Drop15Mana", {1, 0, 1});
  EXPECT_TRUE(drop.GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(drop.GetNode()->LocalScale().x, 0);
  Run(0.2);
  EXPECT_NEAR(drop.GetNode()->LocalScale().x, 0.5f, 0.1f);
  // Half a second in total is past the 0.4 seconds of the animation, so the scale must have
  // settled at exactly one.
  Run(0.3);
  EXPECT_EQ(drop.GetNode()->LocalScale(), Vec3::One());
}

TEST_F(DropTest, ShownAtFullSizeWithoutATweenEngine) {
  ASSERT_EQ(TweenManager::SharedTweenManager, nullptr);
  PrefabItemDrop& drop = Drop("Drop20Mana", {1, 0, 1});
  EXPECT_EQ(drop.GetNode()->LocalScale(), Vec3::One());
}

TEST_F(DropTest, TapPaysItsManaAndReturnsTheDropToThePool) {
  struct Case {
    const char* what;
    const char* kind;
    int type;
    bool playing;
    int manaBefore, manaAfter;
    const char* number;  // "" for none
  };
  // The cap is 100: 90 + 25 stops there, while the number still reads "25 Mana". Type 1 pays and
  // shows nothing, yet the press is taken and the drop disappears.
  const Case cases[] = {
      {"fifteen", "Drop15Mana", 0, true, 10, 25, "15 Mana"},
      {"twenty-five", "Drop25Mana", 0, true, 10, 35, "25 Mana"},
      {"after the battle ended", "Drop20Mana", 0, false, 10, 30, "20 Mana"},
      {"never above the cap", "Drop25Mana", 0, true, 90, 100, "25 Mana"},
      {"a kind without an effect", "Drop15Mana", 1, true, 10, 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    overlay.numbers.clear();
    sound.played.clear();
    battle->IsPlaying = c.playing;
    battle->CurrentMana = c.manaBefore;
    PrefabItemDrop& drop = Drop(c.kind, {2, 0.5f, -1});
    drop.ItemDropType = c.type;
    // Particles are not cleared between rows, unlike numbers and sounds, so the count is compared
    // with its value before the press.
    int effects = particles.Count("ParticlePickMana");

    EXPECT_TRUE(drop.OnPointerDown(PointerEvent{})) << "the drop takes the press";
    EXPECT_EQ(battle->CurrentMana, c.manaAfter);
    EXPECT_FALSE(drop.GetNode()->ActiveSelf());
    if (*c.number) {
      ASSERT_EQ(overlay.numbers.size(), 1u);
      EXPECT_EQ(overlay.numbers[0].text, c.number);
      EXPECT_EQ(overlay.numbers[0].type, EnumTextType::Mana);
      EXPECT_EQ(overlay.numbers[0].at, drop.GetNode()->LocalPosition());
      EXPECT_EQ(particles.Count("ParticlePickMana"), effects + 1);
      EXPECT_EQ(sound.Count("PickupMana"), 1);
    } else {
      EXPECT_TRUE(overlay.numbers.empty());
      EXPECT_EQ(sound.Count("PickupMana"), 0);
    }
    // The pool may hand this same object to a later request, which would then inherit the altered
    // type.
    drop.ItemDropType = 0;
  }
}

TEST_F(DropTest, APlayersTapOnTheFieldPicksItUp) {
  Node* cameraNode = engine.tree.SceneRoot()->CreateChild("Main Camera");
  cameraNode->SetLocalPosition({0, 1, -10});
  engine.input.SetMainCamera(cameraNode->Add<Camera>());
  HeadlessRunner runner(engine);
  battle->CurrentMana = 0;
  PrefabItemDrop& drop = Drop("Drop20Mana", {1, 0, 0});
  // Goes through the camera and the input system instead of calling OnPointerDown directly, so it
  // also proves that the drop can be hit on screen.
  ASSERT_TRUE(runner.Tap(drop.GetNode()));
  EXPECT_EQ(battle->CurrentMana, 20);
  EXPECT_FALSE(drop.GetNode()->ActiveSelf());
}

TEST_F(DropTest, DropsWaitOnTheFieldForever) {
  PrefabItemDrop& drop = Drop("Drop15Mana", {1, 0, 1});
  Run(120);
  EXPECT_TRUE(drop.GetNode()->ActiveSelf());
  battle->IsPlaying = false;
  Run(10);
  EXPECT_TRUE(drop.GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace unit_test
