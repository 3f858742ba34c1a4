#include "battle/BattleTemplates.h"

#include "battle/PrefabBase.h"
#include "battle/PrefabItemDrop.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/PrefabProjectile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

// One row per monster kind: the collider box in the template's own units.
// The unit sprite is drawn about 1.6 units high at scale 1 with the feet on
// the ground line, and the kind's PrefabScale scales node, sprite and box
// together, so a kind drawn small with a large scale (Firefly, Tamago) gets
// a small box here and one drawn large with a small scale (Giantworm, the
// later dragons) a large one. The world sizes come out between about 0.5
// (a bee) and 1.6 (a golem); bosses are two to three units across.
// The last column names the unit class of the boss kinds.
constexpr std::array<UnitTemplateRow, 57> kUnitRows = {{
    {"AimBot", 0.9f, 1.1f, ""},
    {"Angel", 0.8f, 1.2f, ""},
    {"Bee", 0.7f, 0.7f, ""},
    {"Blaze", 0.9f, 1.0f, ""},
    {"BlazeKid", 0.9f, 1.1f, ""},
    {"Blitz", 0.9f, 1.0f, ""},
    {"Bloom", 0.8f, 1.1f, ""},
    {"Blossom", 0.9f, 1.2f, ""},
    {"Bomb", 0.7f, 0.7f, ""},
    {"BossGolem", 1.2f, 1.5f, ""},
    {"Breeze", 0.8f, 0.9f, ""},
    {"Bud", 0.7f, 0.8f, ""},
    {"Bumble", 0.7f, 0.7f, ""},
    {"Darkworm", 1.0f, 0.7f, ""},
    {"Deimos", 1.0f, 1.2f, ""},
    {"Deivalos", 1.1f, 1.3f, ""},
    {"DeliveryRobot", 0.9f, 1.0f, ""},
    {"DragonBoss", 3.0f, 2.4f, "PrefabMonsterDragonBoss"},
    {"EarthGolem", 1.2f, 1.4f, ""},
    {"Earthworm", 1.0f, 0.7f, ""},
    {"Fangs", 0.8f, 0.8f, ""},
    {"FireDragon", 1.0f, 1.0f, ""},
    {"Firefly", 0.5f, 0.5f, ""},
    {"Flameboar", 0.8f, 0.7f, ""},
    {"FlamingDragon", 1.6f, 1.6f, ""},
    {"Flora", 0.7f, 0.9f, ""},
    {"FlowerPot", 0.8f, 0.9f, ""},
    {"Frostcone", 0.8f, 1.1f, ""},
    {"Ghost", 0.8f, 1.0f, ""},
    {"Giantworm", 2.0f, 1.3f, ""},
    {"GrimReaper", 1.0f, 1.4f, ""},
    {"GrimStalker", 0.9f, 1.2f, ""},
    {"Gust", 0.9f, 1.0f, ""},
    {"Hardshell", 0.9f, 0.8f, ""},
    {"Hydralet", 1.4f, 1.4f, ""},
    {"IceDragon", 1.0f, 1.0f, ""},
    {"IceGolem", 1.2f, 1.4f, ""},
    {"InfernoDragon", 2.0f, 2.0f, ""},
    {"MagmaGolem", 1.2f, 1.4f, ""},
    {"MetalRobot", 1.1f, 1.3f, ""},
    {"Minotos", 0.7f, 0.8f, ""},
    {"Phantom", 0.9f, 1.1f, ""},
    {"PracticeDummy", 0.8f, 1.2f, ""},
    {"QueenBee", 1.0f, 1.1f, ""},
    {"Scorpio", 1.0f, 0.7f, ""},
    {"Snakelet", 0.8f, 0.8f, ""},
    {"SnowBomb", 0.7f, 0.7f, ""},
    {"Spikeshell", 1.0f, 0.9f, ""},
    {"Spison", 0.9f, 0.8f, ""},
    {"Spooky", 0.9f, 1.1f, ""},
    {"StagBeetleBoss", 2.6f, 2.0f, "PrefabMonsterStagBeetleBoss"},
    {"Sunflora", 0.8f, 1.1f, ""},
    {"Tamago", 0.5f, 0.6f, ""},
    {"TankerRobot", 1.4f, 1.4f, ""},
    {"TechRobot", 1.0f, 1.1f, ""},
    {"TreantBoss", 2.4f, 3.0f, "PrefabMonsterTreantBoss"},
    {"Vesper", 0.9f, 0.9f, ""},
}};

// A unit's box is shallow: units at other depths are out of melee reach
// until they walk over.
constexpr float kUnitDepthShare = 0.6f;

// Bases: a tall box that spans the lane's whole depth, so a unit reaches the
// castle along its own depth line.
struct BaseRow {
  const char* name;
  float width;
  float height;
};
constexpr BaseRow kBaseRows[] = {
    {"PlayerCastle", 2.4f, 3.2f},
    {"EnemyCastle", 2.4f, 3.2f},
    {"EnemyMine", 2.6f, 2.8f},
    {"EnemyGoldMine", 2.6f, 3.0f},
};
constexpr float kBaseDepth = 5.0f;

// Projectile speeds that differ from the shot's default (tenths of a unit
// per second). Abilities set their own speed when they fire.
struct ProjectileSpeed {
  const char* name;
  float speed;
};
constexpr ProjectileSpeed kProjectileSpeeds[] = {
    {"BaseProjectile1", 60},
    {"AimBotProjectile", 40},
};

constexpr int kDropAmounts[] = {15, 20, 25};
constexpr float kDropSize = 0.8f;

const char* const kBackgrounds[] = {"BackgroundForest", "BackgroundStage2", "BackgroundStage3"};
// Behind the lane, centred on it; the camera looks along +z.
constexpr Vec3 kBackgroundOffset{0, 3.0f, 6.0f};

// Animator parameters of every unit model, and the extra ones of bosses.
const char* const kModeTriggers[] = {"UseAbility", "Attack", "Dead", "Win", "Idle", "BossSpawn", "BossAttack"};
const char* const kBossBools[] = {"BossSpawn", "BossAttack", "Defend", "Moving Back"};
const char* const kBossTriggers[] = {"Spawn", "Attack Smash"};

std::map<std::string, UnitComponentMaker, std::less<>>& UnitMakers() {
  static std::map<std::string, UnitComponentMaker, std::less<>> makers;
  return makers;
}

PrefabMonsterBattle* AddUnitComponent(Node& node, std::string_view unitClass) {
  if (!unitClass.empty()) {
    auto found = UnitMakers().find(unitClass);
    if (found != UnitMakers().end() && found->second) {
      if (PrefabMonsterBattle* unit = found->second(node)) return unit;
    }
    Log::Debug("unit class {} is not built; {} gets the ordinary unit", unitClass, node.Name());
  }
  return node.Add<PrefabMonsterBattle>();
}

std::unique_ptr<Node> BuildUnit(const std::string& prefabName, const UnitTemplateRow& row) {
  auto node = std::make_unique<Node>(prefabName);
  auto* sprite = node->Add<SpriteRenderer>();
  sprite->sprite = "Battle/Unit/" + prefabName;
  node->Add<Collider>()->SetBox({0, row.height / 2, 0}, {row.width, row.height, row.width * kUnitDepthShare});
  auto* animator = node->Add<Animator>();
  animator->controller = prefabName;
  animator->DefineBool("Moving");
  for (const char* trigger : kModeTriggers) animator->DefineTrigger(trigger);
  const bool boss = row.unitClass[0] != '\0';
  if (boss) {
    for (const char* flag : kBossBools) animator->DefineBool(flag);
    for (const char* trigger : kBossTriggers) animator->DefineTrigger(trigger);
  }
  PrefabMonsterBattle* unit = AddUnitComponent(*node, row.unitClass);
  unit->ThisAnimator = animator;
  return node;
}

std::unique_ptr<Node> BuildBase(const BaseRow& row) {
  auto node = std::make_unique<Node>(row.name);
  node->Add<SpriteRenderer>()->sprite = std::string("Battle/Base/") + row.name;
  node->Add<Collider>()->SetBox({0, row.height / 2, 0}, {row.width, row.height, kBaseDepth});
  node->Add<PrefabBase>();
  return node;
}

float ProjectileSpeedOf(std::string_view name) {
  for (const ProjectileSpeed& entry : kProjectileSpeeds) {
    if (name == entry.name) return entry.speed;
  }
  return PrefabProjectile().speed;
}

std::unique_ptr<Node> BuildProjectile(const std::string& name) {
  auto node = std::make_unique<Node>(name);
  node->Add<SpriteRenderer>()->sprite = "Battle/Projectile/" + name;
  node->Add<PrefabProjectile>()->speed = ProjectileSpeedOf(name);
  return node;
}

std::unique_ptr<Node> BuildDrop(int amount) {
  std::string name = "Drop" + std::to_string(amount) + "Mana";
  auto node = std::make_unique<Node>(name);
  node->Add<SpriteRenderer>()->sprite = "Battle/Drop/" + name;
  // On the default layer: the battle camera sends pointer presses to it,
  // not to the units' layers.
  node->Add<Collider>()->SetBox({0, kDropSize / 2, 0}, {kDropSize, kDropSize, kDropSize});
  auto* drop = node->Add<PrefabItemDrop>();
  drop->ItemAmount = amount;
  drop->ItemDropType = 0;
  return node;
}

std::unique_ptr<Node> BuildBackground(const std::string& name) {
  auto root = std::make_unique<Node>(name);
  Node* picture = root->CreateChild("Picture");
  picture->SetLocalPosition(kBackgroundOffset);
  auto* sprite = picture->Add<SpriteRenderer>();
  sprite->sprite = "Battle/Background/" + name;
  sprite->sortingOrder = -100;
  picture->isStatic = true;
  return root;
}

void RegisterOnce(TemplateRegistry& registry, const std::string& path, TemplateRegistry::Builder builder) {
  if (!registry.Contains(path)) registry.Register(path, std::move(builder));
}

}  // namespace

void RegisterUnitComponent(std::string_view unitClass, UnitComponentMaker maker) {
  UnitMakers()[std::string(unitClass)] = std::move(maker);
}

const UnitTemplateRow* FindUnitTemplateRow(std::string_view prefabName) {
  for (const UnitTemplateRow& row : kUnitRows) {
    if (prefabName == row.className) return &row;
  }
  return nullptr;
}

std::vector<std::string> BattleProjectileNames() {
  std::vector<std::string> names;
  for (const MonsterKindRow& kind : MonsterRoster()) {
    std::unique_ptr<_Monster> monster = CreateMonster(kind.className);
    if (!monster) continue;
    std::string name = Misc::RemoveWhitespace(monster->GetBaseMonsterOriginalName()) + "Projectile";
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  for (const char* extra : {"BaseProjectile1", "AimBotProjectile"}) {
    if (std::find(names.begin(), names.end(), extra) == names.end()) names.emplace_back(extra);
  }
  return names;
}

std::vector<std::string> BattleBackgroundNames() { return {std::begin(kBackgrounds), std::end(kBackgrounds)}; }

void RegisterBattleTemplates() {
  Engine* engine = Engine::Shared();
  if (!engine) {
    Log::Debug("battle templates: no engine to register them with");
    return;
  }
  RegisterBattleTemplates(engine->templates);
}

void RegisterBattleTemplates(TemplateRegistry& registry) {
  for (const MonsterKindRow& kind : MonsterRoster()) {
    std::unique_ptr<_Monster> monster = CreateMonster(kind.className);
    if (!monster) continue;
    const UnitTemplateRow* row = FindUnitTemplateRow(monster->prefabName);
    if (!row) {
      Log::Warn("battle templates: no unit row for {}", monster->prefabName);
      continue;
    }
    std::string prefabName = monster->prefabName;
    RegisterOnce(registry, "Battle/PrefabMonster/" + prefabName,
                 [prefabName, row] { return BuildUnit(prefabName, *row); });
  }
  for (const BaseRow& row : kBaseRows) {
    RegisterOnce(registry, std::string("Battle/PrefabBase/") + row.name, [&row] { return BuildBase(row); });
  }
  for (const std::string& name : BattleProjectileNames()) {
    RegisterOnce(registry, "Battle/PrefabProjectile/" + name, [name] { return BuildProjectile(name); });
  }
  for (int amount : kDropAmounts) {
    RegisterOnce(registry, "Battle/PrefabUI/Drop" + std::to_string(amount) + "Mana",
                 [amount] { return BuildDrop(amount); });
  }
  for (const char* name : kBackgrounds) {
    std::string background = name;
    RegisterOnce(registry, "Battle/PrefabBackground/" + background,
                 [background] { return BuildBackground(background); });
  }
}
