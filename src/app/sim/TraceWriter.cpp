/*
 * Writes battle events as JSON lines. Each handler makes a Line, which stamps the time and event
 * name, adds its members, and lets the Line's destructor write the text and count it. The harness
 * supplies the clock and, through its manager, the castle level. After Close the handlers still
 * build their lines, but nothing is written or counted.
 */
#include "app/sim/TraceWriter.h"

#include "battle/BattleHarness.h"
#include "battle/Damageable.h"
#include "battle/PrefabMonsterBattle.h"
#include "platform/Node.h"
#include "profile/BossManager.h"
#include "rules/EnumText.h"
#include "rules/Item.h"
#include "rules/Monster.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace sim {
namespace {

using Json = nlohmann::ordered_json;

// Figures to the thousandth, so a float's binary tail does not show.
double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

// A monster's own name comes first, then the node's; with neither the name is empty.
std::string NameOf(const Damageable& what) {
  if (what.ThisMonster) return what.ThisMonster->name;
  const Node* node = what.GetNode();
  return node ? node->Name() : std::string();
}

}  // namespace

// One event: "t" and "event" first, then the event's members; written when
// it goes out of scope.
class TraceWriter::Line {
 public:
  // The time is read when the event begins, and ordered_json keeps members in the order they are
  // added.
  Line(TraceWriter& writer, const char* event) : writer_(writer) {
    json_["t"] = Rounded(writer.battle_.BattleSeconds());
    json_["event"] = event;
  }
  ~Line() {
    if (writer_.closed_) return;
    // Indent -1 keeps the object on one line. Invalid UTF-8 is replaced because dump would
    // otherwise throw, and an exception leaving a destructor ends the program.
    writer_.out_ << json_.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    ++writer_.lines_;
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  Json& operator*() { return json_; }
  Json* operator->() { return &json_; }

  // A null combatant becomes JSON null. Without a monster, side 0 gets the castle's level and
  // other sides get 0.
  Json Combatant(const Damageable* what) const {
    if (!what) return nullptr;
    Json elements = Json::array();
    for (enumElement element : what->ThisElement) elements.push_back(ToName(element));
    int level = what->ThisMonster ? what->ThisMonster->level : (what->ThisSide == 0 ? writer_.CastleLevel() : 0);
    return Json{{"uid", what->uid},   {"name", NameOf(*what)},       {"level", level},
                {"side", what->ThisSide}, {"elements", std::move(elements)}, {"base", what->IsBase}};
  }

  void Unit(const PrefabMonsterBattle& unit) {
    json_["uid"] = unit.uid;
    json_["name"] = NameOf(unit);
    json_["level"] = unit.ThisMonster ? unit.ThisMonster->level : 0;
    json_["side"] = unit.ThisSide;
    Json items = Json::array();
    if (unit.ThisMonster) {
      // Empty entries are skipped, so a place in the written array need not match a place in
      // EquippedItem.
      for (const auto& item : unit.ThisMonster->EquippedItem) {
        if (item) items.push_back(item->ClassName());
      }
    }
    json_["items"] = std::move(items);
    Vec3 at = unit.GetNode() ? unit.GetNode()->Position() : Vec3{};
    json_["x"] = Rounded(at.x);
    json_["z"] = Rounded(at.z);
  }

 private:
  TraceWriter& writer_;
  Json json_;
};

TraceWriter::TraceWriter(std::ostream& out, const BattleHarness& battle) : out_(out), battle_(battle) {}

// Gives 0 when the harness has no manager.
int TraceWriter::CastleLevel() const {
  BossManager* manager = battle_.Manager();
  return manager ? manager->playerBaseCastle.baselevel : 0;
}

// The temporary lives to the end of the statement, so Unit fills it before the destructor writes
// it.
void TraceWriter::OnSummon(const PrefabMonsterBattle& unit) { Line(*this, "summon").Unit(unit); }

void TraceWriter::OnSpawn(const PrefabMonsterBattle& unit) { Line(*this, "spawn").Unit(unit); }

void TraceWriter::OnHit(const Hit& hit) {
  Line line(*this, "hit");
  // emplace leaves an existing key as it is, so member names must differ from "t" and "event".
  line->emplace("source", DamageSourceName(hit.source));
  line->emplace("attacker", line.Combatant(hit.attacker));
  line->emplace("defender", line.Combatant(hit.defender));
  line->emplace("damage", hit.damage);
  line->emplace("raw", hit.raw);
  line->emplace("tags", std::string(hit.tags));
  line->emplace("miss", hit.miss);
  line->emplace("hpBefore", hit.hpBefore);
  line->emplace("hpAfter", hit.hpAfter);
}

void TraceWriter::OnHeal(const Damageable& target, int amount) {
  Line line(*this, "heal");
  line->emplace("uid", target.uid);
  line->emplace("amount", amount);
}

void TraceWriter::OnBuff(const Damageable& target, std::string_view kind, float amount) {
  Line line(*this, "buff");
  line->emplace("kind", std::string(kind));
  // The float 0.1f widens to about 0.100000001 as a double; rounding brings it back to 0.1.
  line->emplace("amount", Rounded(amount));
  line->emplace("uid", target.uid);
}

void TraceWriter::OnDeath(const Damageable& unit) { (*Line(*this, "death"))["uid"] = unit.uid; }

void TraceWriter::OnDrop(const Damageable& unit, std::string_view kind) {
  Line line(*this, "drop");
  line->emplace("kind", std::string(kind));
  line->emplace("uid", unit.uid);
}

void TraceWriter::OnMana(int value) { (*Line(*this, "mana"))["value"] = value; }

void TraceWriter::OnDanger() { Line line(*this, "danger"); }

void TraceWriter::OnGameOver(int winnerSide, int castleHP) {
  Line line(*this, "gameover");
  line->emplace("winner", winnerSide);
  line->emplace("castleHP", castleHP);
}

}  // namespace sim
