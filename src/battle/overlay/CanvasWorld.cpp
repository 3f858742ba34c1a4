/*
 * Keeps the pools of floating numbers and health bars and serves them to the battle through
 * BattleServices. Awake finds the overlay root and installs the service, and Start fills the
 * number pool. A request takes a free element or creates one, and the elements become free again
 * through their own Release. OnDestroy and the destructor both undo the installation, with a flag
 * so that the second call does nothing more.
 */
#include "battle/overlay/CanvasWorld.h"

#include "battle/Damageable.h"
#include "battle/overlay/BarMonsterHP.h"
#include "battle/overlay/DamageNumber.h"
#include "battle/overlay/OverlayPopups.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"

namespace {

// Where a fresh number waits, far off the lane, until it is first used.
constexpr Vec3 kParkedNumber{2000, 1, 1};

}  // namespace

thread_local CanvasWorld* CanvasWorld::SharedCanvasWorld = nullptr;

CanvasWorld::~CanvasWorld() { Uninstall(); }

void CanvasWorld::Awake() {
  SharedCanvasWorld = this;
  // An unwired root is looked up by name, with this node itself as the last resort. That is
  // settled before Install makes the service reachable.
  if (!UICanvasWorld) UICanvasWorld = GetNode()->FindChild("UICanvasWorld");
  if (!UICanvasWorld) UICanvasWorld = GetNode();
  ArrayDamageNumber.reserve(64);
  ArrayBarHP.reserve(32);
  Install();
}

void CanvasWorld::Start() {
  // Numbers asked for before Start are created on demand, and these come on top of them.
  for (int i = 0; i < kStartingNumbers; ++i) CreateDamageNumber();
  offsetY = -1.5f;
  if (UICanvasWorld) UICanvasWorld->SetActive(true);
}

void CanvasWorld::OnDestroy() { Uninstall(); }

void CanvasWorld::Install() {
  if (installed) return;
  installed = true;
  BattleServices::Current().overlay = this;
  InstallOverlayPopups();
}

void CanvasWorld::Uninstall() {
  // Cleared only while it still points here, so an overlay that has taken over stays in place.
  if (SharedCanvasWorld == this) SharedCanvasWorld = nullptr;
  if (!installed) return;
  installed = false;
  BattleServices& services = BattleServices::Current();
  if (services.overlay == this) services.overlay = nullptr;
  UninstallOverlayPopups();
}

// --- numbers -----------------------------------------------------------------------

DamageNumber* CanvasWorld::CreateDamageNumber() {
  Engine* engine = Engine::Shared();
  Node* node = engine ? engine->templates.Instantiate(kDamageNumberTemplate, UICanvasWorld) : nullptr;
  if (!node) return nullptr;  // the registry has logged the missing template
  node->SetLocalScale(kOverlayScale);
  node->SetLocalPosition(kParkedNumber);
  DamageNumber* number = node->Get<DamageNumber>();
  if (!number) number = node->Add<DamageNumber>();
  number->Bind();
  // Leaves the fresh number hidden and free until Show activates it.
  number->Release();
  ArrayDamageNumber.push_back(number);
  return number;
}

void CanvasWorld::SpawnDamageNumber(std::string_view what, float x, float y, float /*z*/, EnumTextType tipe) {
  DamageNumber* number = nullptr;
  for (DamageNumber* candidate : ArrayDamageNumber) {
    if (candidate->isavailable) {
      number = candidate;
      break;
    }
  }
  if (!number) number = CreateDamageNumber();
  if (!number) return;
  // With the shift of -1.5, a y of 2 becomes 0.5; z plays no part.
  number->Show(what, x, y + offsetY, tipe);
}

// --- bars --------------------------------------------------------------------------

BarMonsterHP* CanvasWorld::CreateBar() {
  Engine* engine = Engine::Shared();
  Node* node = engine ? engine->templates.Instantiate(kBarTemplate, UICanvasWorld) : nullptr;
  if (!node) return nullptr;
  node->SetLocalScale(kOverlayScale);
  BarMonsterHP* bar = node->Get<BarMonsterHP>();
  if (!bar) bar = node->Add<BarMonsterHP>();
  bar->Bind();
  ArrayBarHP.push_back(bar);
  return bar;
}

BarMonsterHP* CanvasWorld::CreateMonsterHP(Damageable& what) {
  // A combatant started again while its old bar still follows it lets that
  // one go first, so it never has two.
  if (BarMonsterHP* old = what.ThisBarHP; old && old->ThisObject == &what) old->Release();

  BarMonsterHP* bar = nullptr;
  for (BarMonsterHP* candidate : ArrayBarHP) {
    // ActiveSelf ignores the root's state, so switching the whole overlay off does not make bars
    // in use look free. A bar with only its children hidden counts as taken too.
    if (!candidate->GetNode()->ActiveSelf()) {
      bar = candidate;
      break;
    }
  }
  if (!bar) bar = CreateBar();
  if (!bar) return nullptr;
  bar->Ctr(what, offsetY);
  return bar;
}

void CanvasWorld::RefreshBar(BarMonsterHP* bar) {
  // A combatant may have no bar, as CreateMonsterHP returns null when none can be created.
  if (bar) bar->RefreshUI();
}

void CanvasWorld::HideBar(BarMonsterHP* bar) {
  if (bar) bar->Hide();
}

void CanvasWorld::ToggleCanvasWorld(bool whatstate, std::string_view caller) {
  Log::Debug("world overlay {} by {}", whatstate ? "shown" : "hidden", caller);
  if (UICanvasWorld) UICanvasWorld->SetActive(whatstate);
}
