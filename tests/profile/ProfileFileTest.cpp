/*
 * Checks the JSON text of a player profile in both directions: the exact layout written, and what
 * reading accepts, repairs or refuses. Most reading tests go through LoadText, which parses into
 * one record and then moves it into a second, live one, the step that restores values owned by the
 * monster and item kinds. Entries of unknown kinds are carried along as kept entries and written
 * out again. Tests that need the test event kind register it before they create or parse events,
 * since both look the kind up by name.
 */
#include "profile/ProfileFile.h"

#include "ProfileTestKinds.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "profile/PlayerDatabase.h"
#include "profile/ProfileJson.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

constexpr auto kProgress = enumCategory::PlayerProgress;

std::string GoldenText() {
  // The path is built from this source file's own location, so the test does not depend on the
  // working directory.
  auto path = std::filesystem::path(__FILE__).parent_path() / "golden" / "profile.json";
  std::string text;
  EXPECT_EQ(AtomicFile::Read(path.string(), text, 1 << 20), AtomicFile::ReadStatus::Ok) << path;
  return text;
}

// Reads text the way start-up does: parse, then take over into a live record.
PlayerDatabase LoadText(std::string_view text) {
  PlayerDatabase read;
  EXPECT_TRUE(SaveLoad::Deserialize(text, read)) << text.substr(0, 200);
  PlayerDatabase live;
  // Parsing alone is not enough for the checks below: this step puts back the kind's constants and
  // calls EventLoaded on the events.
  live.LoadPlayerDatabase(std::move(read));
  return live;
}

TEST(ProfileFile, NewProfileIsWrittenInTheFileLayout) {
  PlayerDatabase db;
  db.Ctr();
  // The whole text is compared, so member order counts too. In a monster, item or event the
  // "$type" member comes last, after the fields.
  EXPECT_EQ(SaveLoad::Serialize(db),
            R"({"ArrayObjectSaved":[{"index":"PlayerEnergy","datas":"20","category":"PlayerProgress"}],)"
            R"("ArrayMonster":[{"name":"Fire Dragon","prefabName":"FireDragon","cost":15,"ThisRarity":"Common",)"
            R"("element":["Fire"],"ArrayTags":["AbilityOnDealDamage"],"level":1,"EquippedItem":[],"ability":"",)"
            R"("$type":"FireDragon"}],"ArrayInventory":[],"ArrayGameEvent":[]})");
}

TEST(ProfileFile, ItemsAndEventsAreWrittenInTheFileLayout) {
  RegisterTestEventKinds();
  PlayerDatabase db;
  db.ArrayInventory.push_back(CreateItem("GoldenBow"));
  // The slot is changed after creation so that the expected text shows the item's own value being
  // written. The stats still come from the kind.
  db.ArrayInventory.back()->ItemSlot = 2;
  auto event = GameEventRegistry().Create("TestGiftEvent");
  event->MinuteStart = 10;
  event->MinuteEnded = 1450;
  db.ArrayGameEvent.push_back(std::move(event));
  // Whole-number stats keep a decimal point, so an Attack of 2 is written as 2.0, while ItemSlot
  // and the minutes stay plain integers.
  EXPECT_EQ(SaveLoad::Serialize(db),
            R"({"ArrayObjectSaved":[],"ArrayMonster":[],"ArrayInventory":[{"ThisIcon":"Equipment/GoldenBow",)"
            R"("ItemName":"Golden Bow","ThisRarity":"Uncommon","desc":"","ItemSlot":2,"ArrayItemStats":[)"
            R"({"ThisItemStats":"Attack","ThisItemNumber":2.0},{"ThisItemStats":"RangePlus","ThisItemNumber":0.5}],)"
            R"("$type":"GoldenBow"}],"ArrayGameEvent":[{"MinuteStart":10,"MinuteEnded":1450,"EventName":"Test Gift",)"
            R"("$type":"TestGiftEvent"}]})");
}

TEST(ProfileFile, GoldenFileLoadsAndIsWrittenBackByteForByte) {
  RegisterTestEventKinds();
  std::string golden = GoldenText();
  // The capture has to exist before the load, because the lines about unknown kinds are logged
  // while reading.
  Log::Capture capture;
  PlayerDatabase db = LoadText(golden);

  EXPECT_EQ(db.GetIntSaveObject("PlayerEnergy"), 17);
  EXPECT_EQ(db.GetIntSaveObject("PlayerGem"), -3);
  EXPECT_EQ(db.GetStringSaveObject("BattleDeck"),
            R"([{"ArrayMonsterName":["Fire Dragon","Queen Bee"],"IsActive":true},{"ArrayMonsterName":[],"IsActive":false}])");
  EXPECT_EQ(db.GetStringSaveObject("Quest \"Ünïcode\" ✓"), "tab\there\nline\\end");
  ASSERT_EQ(db.ArrayMonster.size(), 2u);
  EXPECT_EQ(db.ArrayMonster[0]->level, 5);
  EXPECT_EQ(db.ArrayMonster[0]->GetMaxHP(), 35);  // constants came back from the kind
  // The count covers items of known kinds. The unknown crown is held in KeptEntries instead.
  EXPECT_EQ(db.ArrayMonster[0]->EquippedItem.size(), 3u);
  EXPECT_EQ(db.ArrayMonster[1]->ClassName(), "QueenBee");
  EXPECT_EQ(db.ArrayInventory.size(), 3u);
  ASSERT_EQ(db.ArrayGameEvent.size(), 1u);
  // Exactly one call is expected: the event is told once that it was loaded, although the profile
  // passes through two records. The cast is valid because the one live event is of the registered
  // test kind.
  EXPECT_EQ(static_cast<TestGiftEvent&>(*db.ArrayGameEvent[0]).loadedCalls, 1);
  // The unknown crown, roc and two events are kept, each with a log line.
  EXPECT_EQ(db.KeptEntries.size(), 4u);
  EXPECT_TRUE(capture.Contains("StormRoc"));
  EXPECT_TRUE(capture.Contains("LunarFestivalEvent"));

  // Equality to the byte means that kept entries go back to their old places with their members in
  // the old order, and that numbers and escapes are written as they were read.
  EXPECT_EQ(SaveLoad::Serialize(db), golden);
}

TEST(ProfileFile, KeptEntriesSurviveChangesToTheirLists) {
  RegisterTestEventKinds();
  std::string golden = GoldenText();
  PlayerDatabase db = LoadText(golden);
  // The dragon leaves (it evolved, say); its unknown crown must not be lost.
  db.ArrayMonster.erase(db.ArrayMonster.begin());
  db.ArrayInventory.clear();
  // Parsing the output again lets the test look at single entries without fixing the whole text.
  OrderedJson written = OrderedJson::parse(SaveLoad::Serialize(db));
  // The remaining QueenBee and the kept StormRoc make two, with the kept entry still present
  // although the list before it became shorter.
  ASSERT_EQ(written["ArrayMonster"].size(), 2u);
  EXPECT_EQ(written["ArrayMonster"][0]["$type"], "QueenBee");
  EXPECT_EQ(written["ArrayMonster"][1]["$type"], "StormRoc");
  // Members the program knows nothing about come back unchanged, including nested lists, null and
  // the difference between 1 and 2.5.
  EXPECT_EQ(written["ArrayMonster"][1]["Wings"].dump(), R"([1,2.5,{"deep":[null,true]}])");
  ASSERT_EQ(written["ArrayInventory"].size(), 1u);
  // The crown's wearer is gone, so it is written into the inventory instead. The inventory was
  // cleared, which makes it the single entry there.
  EXPECT_EQ(written["ArrayInventory"][0]["$type"], "FrostCrown");
  // One live event and the two kept ones.
  EXPECT_EQ(written["ArrayGameEvent"].size(), 3u);
}

// Reads a small file and checks one thing about the result.
struct LenientCase {
  const char* name;
  std::string text;
  // A check returns nothing so that it may use ASSERT macros. A failed ASSERT leaves that one
  // check, and the loop goes on to the next case.
  std::function<void(const PlayerDatabase&)> check;
};

TEST(ProfileFile, ReadingIsLenient) {
  RegisterTestEventKinds();
  const LenientCase cases[] = {
      {"monster with only a kind and a level", R"({"ArrayMonster":[{"$type":"FireDragon","level":3}]})",
       [](const PlayerDatabase& db) {
         ASSERT_EQ(db.ArrayMonster.size(), 1u);
         const _Monster& m = *db.ArrayMonster[0];
         EXPECT_EQ(m.level, 3);
         // The text gives neither name nor element, so these come from the newly created
         // FireDragon. Reading changes just the members that are present.
         EXPECT_EQ(m.name, "Fire Dragon");
         EXPECT_EQ(m.element, std::vector<enumElement>{enumElement::Fire});
         // Level 3 is two steps above level 1, so the base of 27 grows by 2 * 2 to 31.
         EXPECT_EQ(m.GetMaxHP(), 27 + 2 * 2);
         EXPECT_TRUE(db.ArrayGameEvent.empty());
         EXPECT_TRUE(db.ArrayObjectSaved.empty());
       }},
      {"saved cost is replaced by the kind's",
       R"({"ArrayMonster":[{"cost":99,"$type":"FireDragon"}]})",
       [](const PlayerDatabase& db) { EXPECT_EQ(db.ArrayMonster[0]->cost, 15); }},
      {"floats without a point or with an exponent",
       R"({"ArrayMonster":[{"$type":"FireDragon","EquippedItem":[{"$type":"Dagger","ArrayItemStats":[)"
       R"({"ThisItemStats":"Aspd","ThisItemNumber":4},{"ThisItemStats":"HP","ThisItemNumber":2.5e1},)"
       R"({"ThisItemStats":"Move","ThisItemNumber":5E-1},{"ThisItemStats":"Cost","ThisItemNumber":-1}]}]}]})",
       [](const PlayerDatabase& db) {
         const auto& stats = db.ArrayMonster[0]->EquippedItem.at(0)->ArrayItemStats;
         // The size is asserted first because the lines below index the list directly. The values
         // 4, 2.5e1, 5E-1 and -1 are all exact in a float, so plain equality is enough.
         ASSERT_EQ(stats.size(), 4u);
         EXPECT_EQ(stats[0].ThisItemNumber, 4.0f);
         EXPECT_EQ(stats[1].ThisItemNumber, 25.0f);
         EXPECT_EQ(stats[2].ThisItemNumber, 0.5f);
         EXPECT_EQ(stats[3].ThisItemNumber, -1.0f);
       }},
      {"integers written as floats", R"({"ArrayMonster":[{"$type":"FireDragon","level":4.0}]})",
       [](const PlayerDatabase& db) { EXPECT_EQ(db.ArrayMonster[0]->level, 4); }},
      {"unknown members are ignored",
       R"({"Version":7,"ArrayObjectSaved":[{"index":"A","datas":"1","category":"PlayerProgress","extra":[1,{}]}]})",
       [](const PlayerDatabase& db) {
         // The extra members, at the top level and inside the entry, neither fail the read nor
         // cost the entry its known fields.
         ASSERT_EQ(db.ArrayObjectSaved.size(), 1u);
         EXPECT_EQ(db.GetIntSaveObject("A"), 1);
         EXPECT_EQ(db.ArrayObjectSaved[0].category, enumCategory::PlayerProgress);
       }},
      {"null lists and strings", R"({"ArrayObjectSaved":[{"index":"A","datas":null}],"ArrayInventory":null})",
       [](const PlayerDatabase& db) {
         // A null string reads as empty and a null list as an empty list, so null does not make
         // the profile unreadable.
         EXPECT_EQ(db.GetStringSaveObject("A"), "");
         EXPECT_TRUE(db.ArrayInventory.empty());
       }},
      {"wrong member types keep the created values",
       R"({"ArrayObjectSaved":[{"index":"A","datas":42,"category":"Nonsense"},{"index":[1],"datas":{}}],)"
       R"("ArrayMonster":[{"$type":"FireDragon","name":[],"level":"abc","element":"Fire","ArrayTags":{},)"
       R"("EquippedItem":7},{"$type":"FireDragon","element":["Plasma","Water",null]}]})",
       [](const PlayerDatabase& db) {
         // An entry stays in the list even when its index has the wrong type, in which case the
         // index is left empty.
         ASSERT_EQ(db.ArrayObjectSaved.size(), 2u);
         // A bare number is accepted where text is expected and becomes its decimal text.
         EXPECT_EQ(db.GetStringSaveObject("A"), "42");
         EXPECT_EQ(db.ArrayObjectSaved[0].category, enumCategory::None);
         EXPECT_EQ(db.ArrayObjectSaved[1].index, "");
         ASSERT_EQ(db.ArrayMonster.size(), 2u);
         EXPECT_EQ(db.ArrayMonster[0]->name, "Fire Dragon");
         EXPECT_EQ(db.ArrayMonster[0]->level, 1);
         EXPECT_EQ(db.ArrayMonster[0]->element, std::vector<enumElement>{enumElement::Fire});
         EXPECT_EQ(db.ArrayMonster[0]->ArrayTags, std::vector<EnumTag>{EnumTag::AbilityOnDealDamage});
         // The unknown name Plasma and the null are dropped one by one. The list that was read
         // replaces the created one, so the dragon's own Fire is gone.
         EXPECT_EQ(db.ArrayMonster[1]->element, std::vector<enumElement>{enumElement::Water});
       }},
      {"absurd numbers are refused or held",
       R"({"ArrayMonster":[{"$type":"FireDragon","level":1e12,"EquippedItem":[{"$type":"Dagger","ItemSlot":99999999999,)"
       R"("ArrayItemStats":[{"ThisItemStats":"Aspd","ThisItemNumber":1e300},{"ThisItemStats":"HP","ThisItemNumber":-3e20}]}]},)"
       R"({"$type":"FireDragon","level":-4},{"$type":"FireDragon","level":18446744073709551615}]})",
       [](const PlayerDatabase& db) {
         ASSERT_EQ(db.ArrayMonster.size(), 3u);
         // 1e12 does not fit an int, -4 is no possible level, and 18446744073709551615 is the
         // largest unsigned 64-bit value, which would turn into -1 if it were simply cast. In all
         // three cases the created level of 1 stays.
         for (const auto& m : db.ArrayMonster) EXPECT_EQ(m->level, 1);
         const _Item& dagger = *db.ArrayMonster[0]->EquippedItem.at(0);
         // 99999999999 is too large for a 32-bit int, so the slot keeps whatever a new Dagger has.
         EXPECT_EQ(dagger.ItemSlot, CreateItem("Dagger")->ItemSlot);
         ASSERT_EQ(dagger.ArrayItemStats.size(), 2u);
         // 1e300 is beyond the range of a float and would become infinity if it were converted
         // directly.
         EXPECT_TRUE(std::isfinite(dagger.ArrayItemStats[0].ThisItemNumber));
         // Stat numbers are held within a limit instead of being refused: -3e20 becomes minus one
         // million.
         EXPECT_EQ(dagger.ArrayItemStats[1].ThisItemNumber, -1.0e6f);
         EXPECT_GT(db.ArrayMonster[0]->GetMaxHP(), -2000000);  // no overflow in the getters
       }},
      {"huge small lists are cut",
       (std::string(R"({"ArrayMonster":[{"$type":"FireDragon","element":[)") +
        [] {
          std::string many;
          // The comma is put before each element but the first, which gives a valid list of 5000
          // names. Reading must keep no more than 64 of them.
          for (int i = 0; i < 5000; ++i) many += std::string(i ? "," : "") + "\"Fire\"";
          return many;
        }() + "]}]}"),
       [](const PlayerDatabase& db) { EXPECT_LE(db.ArrayMonster[0]->element.size(), 64u); }},
      {"elements that are not objects are skipped",
       R"({"ArrayObjectSaved":[5,"x",{"index":"B","datas":"2"}],"ArrayMonster":[[],{"$type":"FireDragon"}]})",
       [](const PlayerDatabase& db) {
         // The 5 and the "x" are passed over and the object after them is still read, so one bad
         // element does not end the list.
         EXPECT_EQ(db.ArrayObjectSaved.size(), 1u);
         EXPECT_EQ(db.ArrayMonster.size(), 1u);
       }},
      {"kinds named with spaces are found", R"({"ArrayMonster":[{"$type":"Fire Dragon"}]})",
       [](const PlayerDatabase& db) { EXPECT_EQ(db.ArrayMonster.size(), 1u); }},
  };
  for (const auto& c : cases) {
    // The trace adds the case's name to failures raised inside the check, which would otherwise
    // show just a line in the lambda.
    SCOPED_TRACE(c.name);
    Log::Capture capture;
    c.check(LoadText(c.text));
  }
}

TEST(ProfileFile, UnreadableTextIsRefusedWithoutCrashing) {
  std::string golden = GoldenText();
  // This is valid JSON, and list elements that are not objects are normally skipped, so it is the
  // depth of 102 levels that gets it refused.
  std::string deepInList = R"({"ArrayMonster":[)" + std::string(100, '[') + std::string(100, ']') + "]}";
  // Handling this with one function call per level could exhaust the stack, so the depth has to be
  // noticed before any such recursion.
  std::string veryDeep = std::string(1000000, '[') + std::string(1000000, ']');
  // The refused texts are broken or cut JSON, a top level that is not an object, an object with
  // none of the profile's lists, a list member of another type, too deep nesting, invalid UTF-8
  // (including an encoded surrogate) and text after the end. A list that is null is different and
  // is accepted, as the lenient cases show.
  const std::string cases[] = {
      "",
      "garbage \x01\x02",
      golden.substr(0, golden.size() / 2),
      golden.substr(0, golden.size() - 1),
      "[]",
      "42",
      "null",
      R"({"Something":"else"})",
      R"({"ArrayMonster":5})",
      R"({"ArrayObjectSaved":{"index":"A"}})",
      deepInList,
      veryDeep,
      "{\"ArrayObjectSaved\":[{\"index\":\"A\",\"datas\":\"\xff\xfe\"}]}",
      "{\"ArrayObjectSaved\":[{\"index\":\"\xed\xa0\x80\"}]}",
      R"({"ArrayObjectSaved":[]} trailing)",
  };
  for (const auto& text : cases) {
    Log::Capture capture;
    PlayerDatabase db;
    std::string error;
    // A refusal has to be visible in three ways: the false result, a filled error text and at
    // least one problem in the log.
    EXPECT_FALSE(SaveLoad::Deserialize(text, db, &error)) << text.substr(0, 80);
    EXPECT_FALSE(error.empty());
    EXPECT_GT(capture.ProblemCount(), 0);
  }
}

TEST(ProfileFile, GameTextsAreWrittenAsValidJson) {
  PlayerDatabase db;
  // The last text needs its length of 12 spelled out, because building it from the literal alone
  // would stop at the nul character and leave "nul ".
  const std::string texts[] = {"quote \" backslash \\ slash /", "control \x01\x1f\b\f\n\r\t", "Ünïcode ✓ 🐉",
                               "bad \xff\xc3 utf8 \xed\xa0\x80 end", std::string("nul \0 inside", 12)};
  // The keys k0 to k4 follow the index, which ties each check below to its text.
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    std::string key = "k";
    key += std::to_string(i);
    db.SetSaveObject(key, texts[i], kProgress);
  }
  std::string written = SaveLoad::Serialize(db);
  PlayerDatabase read;
  ASSERT_TRUE(SaveLoad::Deserialize(written, read));
  EXPECT_EQ(read.GetStringSaveObject("k0"), texts[0]);
  EXPECT_EQ(read.GetStringSaveObject("k1"), texts[1]);
  EXPECT_EQ(read.GetStringSaveObject("k2"), texts[2]);
  // Each invalid byte becomes one replacement character (EF BF BD): two for FF and the lone C3,
  // three for the bytes ED A0 80. The text around them is kept.
  EXPECT_EQ(read.GetStringSaveObject("k3"), "bad \xEF\xBF\xBD\xEF\xBF\xBD utf8 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD end");
  EXPECT_EQ(read.GetStringSaveObject("k4"), texts[4]);
  EXPECT_NE(written.find(R"(control \u0001\u001f\b\f\n\r\t)"), std::string::npos);
}

TEST(ProfileFile, FloatsAlwaysCarryADecimalPoint) {
  // Numbers are written without an exponent, so 1e-5 becomes 0.00001, and 1e20 shows the exact
  // value of its nearest float. JSON has no form for NaN or infinity, so both become 0.0.
  const std::pair<float, const char*> cases[] = {
      {4.0f, "4.0"},     {0.5f, "0.5"},     {0.1f, "0.1"},     {-1.0f, "-1.0"},
      {1.35f, "1.35"},   {0.0f, "0.0"},     {1e-5f, "0.00001"}, {1e20f, "100000002004087734272.0"},
      {NAN, "0.0"},      {INFINITY, "0.0"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(JsonFloatText(number), text) << number;
}

TEST(ProfileFile, NestingDepthSkipsStrings) {
  // Brackets inside a string do not count: in the third text the object and the list after the
  // string make 2. In the fourth an escaped quote must not end the string, or the brackets after
  // it would be counted.
  const std::pair<const char*, int> cases[] = {
      {"{}", 1}, {"[[{}]]", 3}, {R"({"a":"[[[[","b":[1]})", 2}, {R"(["\"[[[", ["x"]])", 2}, {"7", 0},
  };
  for (const auto& [text, depth] : cases) EXPECT_EQ(ProfileJson::NestingDepth(text), depth) << text;
}

}  // namespace
