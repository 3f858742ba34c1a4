/*
 * Runs the scripts of the nine tutorial stages. Each stage class answers numbered calls: it spawns
 * a monster or helps the player, then passes DelayedFunctions the wait until the next number, and
 * zero ends the script. Stages 1 to 3 spell out their steps, while 4 to 9 describe theirs as data
 * and hand it to a shared routine. Helpers that touch mana, cooldowns, tips or arrows go through
 * Host and are skipped with a log line when there is none. The stages hold no progress of their
 * own, as the call number carries it.
 */
#include "campaign/TutorialStages.h"

#include "campaign/StageHost.h"
#include "platform/Log.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxPlayerMana = 100;

// Stages 4-9: odd calls spawn one kind, even calls another, some calls
// spawn something else instead.
struct AlternatingScript {
  float firstWait = 0;
  const char* oddKind = "";
  float oddWait = 0;
  const char* evenKind = "";
  float evenWait = 0;
  // An exception for one call number. It takes the place of the odd or even spawn without shifting
  // the others, since odd and even follow the call number and not the count of spawns.
  struct Replaced {
    int call;
    const char* kind;
    float wait;
  };
  std::vector<Replaced> replaced;
  // The first call that no longer spawns: with 8, calls 1 to 7 spawn and call 8 ends the script.
  int endCall = 0;
};

class TutorialStage : public TableStage {
 public:
  using TableStage::TableStage;

 protected:
  void Spawn(const char* kind) { SpawnSpec(Mon(kind, 1)); }
  void End() { DelayedFunctions(0); }

  // The player's mana stays within its bar (0-100).
  void SetPlayerMana(int mana) {
    if (!Ready()) return;
    // Clamping here covers both callers. The refresh comes after the new value is set, so that the
    // bar shows it.
    Host->SetCurrentMana(std::clamp(mana, 0, kMaxPlayerMana));
    Host->RefreshMana();
  }
  void GivePlayerMana(int mana) {
    if (!Ready()) return;
    // The sum may leave the range, since the setter cuts it: 85 plus 30 is stored as 100.
    SetPlayerMana(Host->GetCurrentMana() + mana);
  }
  void ShortenCooldown(int button, float seconds) {
    if (Ready()) Host->ReduceSummonCooldown(button, seconds);
  }
  void ArrowOverButton(int button) {
    if (Ready()) Host->ShowTutorialArrowOverButton(button);
  }
  void ShowTip(const std::string& key) {
    if (Ready()) Host->ShowBattleTips(key);
  }
  void ShowElementTutorial() {
    if (Ready()) Host->ShowElementTutorial();
  }

  void RunAlternating(const AlternatingScript& script, int what) {
    if (what == 0) {
      DelayedFunctions(script.firstWait);
      return;
    }
    // Tested before the exceptions, so one numbered at or past endCall would never run.
    if (what < 0 || what >= script.endCall) {
      End();
      return;
    }
    for (const auto& call : script.replaced) {
      if (call.call == what) {
        Spawn(call.kind);
        DelayedFunctions(call.wait);
        return;
      }
    }
    if (what % 2 == 1) {
      Spawn(script.oddKind);
      DelayedFunctions(script.oddWait);
    } else {
      Spawn(script.evenKind);
      DelayedFunctions(script.evenWait);
    }
  }

 private:
  // Guards each helper that uses Host, so a step without a battle does nothing instead of
  // following a null pointer.
  bool Ready() const {
    if (!Host) Log::Debug("{}: tutorial step without a battle", GetClassName());
    return Host != nullptr;
  }
};

// The first summon: a full button, a little mana and the arrow on it.
class Stage1_01 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  void FuncBattle(int what) override {
    switch (what) {
      case 0:
        SetPlayerMana(15);
        ShortenCooldown(0, 10);
        ArrowOverButton(0);
        DelayedFunctions(3);
        break;
      case 1:
        Spawn("Flora");
        DelayedFunctions(6);
        break;
      case 2:
        Spawn("Flora");
        End();
        break;
      default:
        End();
    }
  }
};

// The second button.
class Stage1_02 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  void FuncBattle(int what) override {
    switch (what) {
      case 0:
        GivePlayerMana(30);
        ShortenCooldown(1, 50);
        ArrowOverButton(1);
        DelayedFunctions(3);
        break;
      case 1:
        Spawn("Fangs");
        // Drawn when the call runs, so the gap differs between fights.
        DelayedFunctions(Draw(Between(8, 12)));
        break;
      case 2:
        Spawn("Flora");
        DelayedFunctions(Draw(Between(8, 12)));
        break;
      default:
        End();
    }
  }
};

// Elements: the tutorial popup, then the button that beats the earthworm.
class Stage1_03 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  // Earthworms come at 3 s and 16 s, with the popup between them at 5 s. Floras follow at 27, 33,
  // 39 and 45 s, and call 8 ends the script at 51 s.
  void FuncBattle(int what) override {
    if (what == 0) {
      DelayedFunctions(3);
    } else if (what == 1) {
      Spawn("Earthworm");
      DelayedFunctions(2);
    } else if (what == 2) {
      ShowElementTutorial();
      ShortenCooldown(1, 90);
      GivePlayerMana(30);
      ArrowOverButton(1);
      DelayedFunctions(11);
    } else if (what == 3) {
      Spawn("Earthworm");
      DelayedFunctions(11);
    } else if (what >= 4 && what <= 7) {
      Spawn("Flora");
      DelayedFunctions(6);
    } else {
      End();
    }
  }
};

class Stage1_04 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  void FuncBattle(int what) override {
    static const AlternatingScript script{6, "FireDragon", 7, "Flora", 6, {}, 8};
    if (what == 1) ShowTip("Stage 4 Tips");
    RunAlternating(script, what);
  }
};

class Stage1_05 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  void FuncBattle(int what) override {
    static const AlternatingScript script{6, "FireDragon", 7, "Flora", 6, {{6, "EarthGolem", 3}}, 10};
    // Call 6 is the EarthGolem with a 3 s wait, so this help arrives 3 s after it. The call still
    // goes on to spawn its FireDragon below.
    if (what == 7) {
      ShowTip("Stage 5 Tips");
      GivePlayerMana(30);
      ShortenCooldown(1, 50);
      ArrowOverButton(1);
    }
    RunAlternating(script, what);
  }
};

class Stage1_06 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  void FuncBattle(int what) override {
    static const AlternatingScript script{
        6, "FireDragon", 7, "Flora", 7, {{5, "EarthGolem", 15}, {10, "EarthGolem", 15}}, 11};
    RunAlternating(script, what);
  }
};

class Stage1_07 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  void FuncBattle(int what) override {
    static const AlternatingScript script{6, "Earthworm", 10, "Flora", 7, {{5, "Breeze", 7}, {10, "Breeze", 7}}, 12};
    if (what == 1) ShowTip("Stage 7 Tips");
    RunAlternating(script, what);
  }
};

class Stage1_08 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  void FuncBattle(int what) override {
    static const AlternatingScript script{6, "Flora", 7, "FireDragon", 7, {{5, "Breeze", 7}, {10, "Breeze", 7}}, 14};
    RunAlternating(script, what);
  }
};

// The first boss: the Dragon Boss opens the fight.
class Stage1_09 : public TutorialStage {
 public:
  using TutorialStage::TutorialStage;
  void FuncBattle(int what) override {
    // The exception at call 1 puts the boss in the first FireDragon's place, 10 s in. The usual
    // alternation resumes at call 2 and lasts through call 15.
    static const AlternatingScript script{
        10, "FireDragon", 7, "Flora", 6, {{1, "DragonBoss", 6}, {5, "EarthGolem", 14}, {10, "EarthGolem", 14}}, 16};
    RunAlternating(script, what);
  }
};

}  // namespace

// Keys are stage numbers, in the form RegisterDungeonStages takes for its special classes. Numbers
// not listed here get a plain TableStage there.
std::map<int, SpecialStageFactory> TutorialStageFactories() {
  return {
      {1, StageFactory<Stage1_01>()}, {2, StageFactory<Stage1_02>()}, {3, StageFactory<Stage1_03>()},
      {4, StageFactory<Stage1_04>()}, {5, StageFactory<Stage1_05>()}, {6, StageFactory<Stage1_06>()},
      {7, StageFactory<Stage1_07>()}, {8, StageFactory<Stage1_08>()}, {9, StageFactory<Stage1_09>()},
  };
}
