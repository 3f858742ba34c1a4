/*
 * Checks the English and Indonesian word tables, the lookup between them, and the choice of
 * language at start-up. A LanguageManager picks its language when constructed, from the stored
 * preference or else from the locale variables, so tests prepare Prefs and ScopedLocale before
 * creating one. While it exists it is the shared instance behind the static lookup functions. The
 * current language and the preferences are static state that outlives a test, so the fixture
 * resets them.
 */
#include "ui/LanguageManager.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "support/TempDir.h"
#include "ui/lang/SystemLanguage.h"
#include "ui/lang/Words.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace {

// Sets the locale variables for one test and puts the old values back.
class ScopedLocale {
 public:
  // Saves and then replaces all three variables. A null argument removes the variable, so naming
  // just the first one also clears the other two and keeps the machine's own settings out of the
  // test.
  explicit ScopedLocale(const char* lcAll, const char* lcMessages = nullptr, const char* lang = nullptr) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      // The text is copied because the pointer from getenv may stop being valid once setenv or
      // unsetenv runs.
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Set(0, lcAll);
    Set(1, lcMessages);
    Set(2, lang);
  }
  ~ScopedLocale() {
    // A variable that did not exist before is removed again, not left behind with an empty value.
    for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Set(int i, const char* value) {
    if (value) {
      setenv(kNames[i], value, 1);
    } else {
      unsetenv(kNames[i]);
    }
  }
  // The order matches the constructor's parameters, and the index passed to Set relies on it.
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Open(""); }
  // The current language has to be put back by hand because it stays set after a manager is gone,
  // and one test even sets it without a manager.
  void TearDown() override {
    LanguageManager::currentLanguage = EnumLanguage::English;
    Prefs::Open("");
  }
};

// Counts matches that do not overlap by continuing after the whole match, so "xxxx" contains "xxx"
// once. The part must not be empty, or the search would stop advancing.
int Count(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

const std::set<std::string> kEnglishOnly = {
    "Blaze", "Blaze Ability", "Blaze Kid", "Firefly", "Flameboar", "Grim Reaper", "Grim Stalker",
    "Grim Stalker Ability", "Items can be equipped by Monsters level 3 or above", "Metal Robot", "Minotos",
    "Minotos Debut", "Tamago", "Tamago Dead", "Tech Robot", "Tech Robot Ability"};

TEST_F(LanguageTest, TablesShareTheirKeysExceptTheKnownFew) {
  std::set<std::string> english, indonesian;
  // A failed insert means that the same key occurs twice within one table.
  for (const WordRow& row : WordsEnglish()) EXPECT_TRUE(english.insert(std::string(row.key)).second) << row.key;
  for (const WordRow& row : WordsIndonesian()) EXPECT_TRUE(indonesian.insert(std::string(row.key)).second) << row.key;
  EXPECT_EQ(WordsEnglish().size(), 319u);
  // The sizes fit the differences below: 319 English keys minus the 16 without a translation
  // leaves 303, and the one key found just in Indonesian makes 304.
  EXPECT_EQ(WordsIndonesian().size(), 304u);

  std::set<std::string> onlyEnglish, onlyIndonesian;
  for (const auto& key : english)
    if (!indonesian.count(key)) onlyEnglish.insert(key);
  for (const auto& key : indonesian)
    if (!english.count(key)) onlyIndonesian.insert(key);
  EXPECT_EQ(onlyEnglish, kEnglishOnly);
  EXPECT_EQ(onlyIndonesian, std::set<std::string>{"Items can be equipped by Monsters level 4 or above"});
  for (const WordRow& row : WordsIndonesian()) EXPECT_FALSE(row.word.empty()) << row.key;
}

TEST_F(LanguageTest, TranslationsKeepPlaceholdersAndColourTags) {
  for (const WordRow& row : WordsIndonesian()) {
    // For a key without an English row this returns the key itself, which is no translation to
    // compare with; the one such key is skipped next.
    std::string english = LanguageManager::GetStringIn(EnumLanguage::English, row.key);
    if (row.key == "Items can be equipped by Monsters level 4 or above") continue;  // no English row
    // The texts must agree in how often each marker occurs, not in where it stands, since word
    // order differs between the languages. A dropped marker would leave a value out, and a lost
    // closing tag would let the colour run on.
    for (std::string_view part : {"xxxx", "aaa", "bbb", "<color=#", "</color>", "\n"}) {
      EXPECT_EQ(Count(row.word, part), Count(english, part)) << row.key << " / " << part;
    }
    EXPECT_EQ(Count(row.word, "xxx"), Count(english, "xxx")) << row.key;
  }
}

TEST_F(LanguageTest, EnglishWords) {
  struct Case {
    const char* key;
    const char* word;
  };
  // A key is an identifier and need not equal its word: the summon key says 100, but its text
  // holds the placeholder xxx, and "BASE HP:" is displayed as "CASTLE HEALTH:".
  const Case cases[] = {
      {"Daily Limit", "Daily Limit"},
      {"Stage", "Stage"},
      {"Let's LEVEL UP!!", "Let's LEVEL UP!!"},
      {"BASE HP:", "CASTLE HEALTH:"},
      {"Summon Fire Dragon 100 times", "Summon Fire Dragon xxx times"},
      {"ElementInfo", "Deals xxxx damage to"},
      {"Stage 4 Tips", "Tips: Don\u2019t summon your Monster immediately.\nWait for your Castle can attack enemy, then summon yours"},
      {"BlueChestInfo",
       "Blue Chest contains\n\naaa% <color=#BCBCBC>Common</color> items\nbbb% <color=#69EA6E>Uncommon</color> items"},
      {"Tech Robot Ability", "Deals xxx% more damage to enemy castle"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageManager::GetStringIn(EnumLanguage::English, c.key), c.word) << c.key;
}

TEST_F(LanguageTest, LookupFallsBackToEnglishThenToTheKey) {
  // Starts the manager in English, so that the Indonesian words below can come from nothing but
  // the ChangeLanguage call.
  ScopedLocale locale("en_GB.UTF-8");
  LanguageManager manager;
  LanguageManager::ChangeLanguage(EnumLanguage::Indonesia);
  struct Case {
    const char* key;
    const char* word;
  };
  const Case cases[] = {
      {"Active Team", "Tim Aktif"},
      {"Owned", "Sudah Punya"},
      {"Cost xxx", "Mana Summon xxx"},
      {"Golden Bow", "Busur Emas"},
      {"BrownChestInfo", "Kotak Coklat punya\n\n100% barang <color=#BCBCBC>Biasa</color>"},
      {"Stage", "Stage"},
      {"Blaze", "Blaze"},                                            // English row only
      {"Minotos Debut", "When summoned, deal xxx damage to your castle"},  // English row only
      {"Items can be equipped by Monsters level 4 or above", "Barang bisa dipakai oleh Monster level 4 atau lebih"},
      {"Wooden Spoon", "Wooden Spoon"},  // in neither table
      {"daily limit", "daily limit"},    // keys are case-sensitive
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageManager::GetString(c.key), c.word) << c.key;

  LanguageManager::ChangeLanguage(EnumLanguage::English);
  EXPECT_EQ(LanguageManager::GetString("Active Team"), "Active Team");
  // This key has no English row, so in English the key itself is displayed, although an Indonesian
  // word exists.
  EXPECT_EQ(LanguageManager::GetString("Items can be equipped by Monsters level 4 or above"),
            "Items can be equipped by Monsters level 4 or above");
}

TEST_F(LanguageTest, WithoutAManagerTheEnglishTableAnswers) {
  ASSERT_EQ(LanguageManager::SharedLanguageManager(), nullptr);
  // Set directly to show that it has no effect while there is no manager. The first lookup returns
  // a text that differs from its key, which proves that the English table was read.
  LanguageManager::currentLanguage = EnumLanguage::Indonesia;
  EXPECT_EQ(LanguageManager::GetString("Active Team Empty"), "Add Monsters to your Active Team");
  EXPECT_EQ(LanguageManager::GetString("Daily Limit"), "Daily Limit");
  EXPECT_EQ(LanguageManager::GetString("Wooden Spoon"), "Wooden Spoon");
}

TEST_F(LanguageTest, ManagerLivesAsTheSharedInstanceWhileItExists) {
  ScopedLocale locale("C");
  {
    LanguageManager manager;
    EXPECT_EQ(LanguageManager::SharedLanguageManager(), &manager);
    EXPECT_EQ(manager.ArrayLanguage.size(), 2u);
    // The position in the list equals the language's number, English 0 and Indonesian 1.
    EXPECT_EQ(manager.ArrayLanguage[0]->idx, EnumLanguage::English);
    EXPECT_EQ(manager.ArrayLanguage[1]->idx, EnumLanguage::Indonesia);
  }
  // Destroying the manager at the end of the block must also clear the shared pointer.
  EXPECT_EQ(LanguageManager::SharedLanguageManager(), nullptr);
}

TEST_F(LanguageTest, StartLanguageComesFromTheStoredChoiceElseTheSystem) {
  struct Case {
    std::optional<int> stored;
    const char* locale;
    EnumLanguage expected;
  };
  // A stored 0 or 1 wins over the locale. With nothing stored, or with -1 or 7, which name no
  // language, the locale decides, and what is not Indonesian becomes English.
  const Case cases[] = {
      {std::nullopt, "id_ID.UTF-8", EnumLanguage::Indonesia},
      {std::nullopt, "in_ID", EnumLanguage::Indonesia},
      {std::nullopt, "en_US.UTF-8", EnumLanguage::English},
      {std::nullopt, "", EnumLanguage::English},
      {-1, "id", EnumLanguage::Indonesia},
      {0, "id_ID.UTF-8", EnumLanguage::English},
      {1, "en_US.UTF-8", EnumLanguage::Indonesia},
      {7, "id_ID.UTF-8", EnumLanguage::Indonesia},  // not a language: treated as unset
      {7, "de_DE.UTF-8", EnumLanguage::English},
  };
  for (const Case& c : cases) {
    // Reopened for each case so that a stored value does not carry over into the next one.
    Prefs::Open("");
    if (c.stored) Prefs::SetInt("bahasa", *c.stored);
    ScopedLocale locale(c.locale);
    // Asked before a manager exists. The manager built next must reach the same answer and point
    // ArrayObject at the matching entry; the -99 just marks "nothing stored" in a failure message.
    EXPECT_EQ(LanguageManager::whatActiveLanguage(), c.expected) << c.locale << " stored " << c.stored.value_or(-99);
    LanguageManager manager;
    EXPECT_EQ(LanguageManager::currentLanguage, c.expected);
    EXPECT_EQ(manager.ArrayObject->idx, c.expected);
  }
}

TEST_F(LanguageTest, ChosenLanguageIsRememberedAcrossStarts) {
  TempDir dir;
  std::string file = dir.Path() + "Prefs.json";
  ScopedLocale locale("id_ID.UTF-8");
  Prefs::Open(file);
  {
    LanguageManager manager;
    EXPECT_EQ(LanguageManager::currentLanguage, EnumLanguage::Indonesia);  // first start: the system's
    // Goes against the Indonesian locale on purpose. That locale is still set at the second start,
    // so English there can only have come from the preferences file.
    LanguageManager::ChangeLanguage(0);
    EXPECT_EQ(Prefs::GetInt("bahasa", -1), 0);
    EXPECT_EQ(LanguageManager::GetString("START"), "START");
  }
  Prefs::Open(file);  // next run
  LanguageManager manager;
  EXPECT_EQ(LanguageManager::currentLanguage, EnumLanguage::English);
  LanguageManager::ChangeLanguage(EnumLanguage::Indonesia);
  EXPECT_EQ(LanguageManager::GetString("START"), "MULAI");
}

TEST_F(LanguageTest, UnknownLanguageNumberFallsBackToEnglish) {
  ScopedLocale locale("C");
  LanguageManager manager;
  Log::Capture capture;
  LanguageManager::ChangeLanguage(5);
  EXPECT_EQ(LanguageManager::currentLanguage, EnumLanguage::English);
  // The replacement is stored, not the rejected 5, so the next start finds a valid number. The
  // mistake is logged once, and the lookup after it adds no further problem.
  EXPECT_EQ(Prefs::GetInt("bahasa", -1), 0);
  EXPECT_EQ(LanguageManager::GetString("Active Team Empty"), "Add Monsters to your Active Team");
  EXPECT_EQ(capture.ProblemCount(), 1);
}

TEST_F(LanguageTest, MissingKeysAreTheEnglishOnlyOnesInTableOrder) {
  std::vector<std::string> missing = LanguageManager::KeysFallingBack(EnumLanguage::Indonesia);
  EXPECT_EQ(std::set<std::string>(missing.begin(), missing.end()), kEnglishOnly);
  // The set comparison above would hide repeated keys; equal sizes rule them out.
  EXPECT_EQ(missing.size(), kEnglishOnly.size());
  // In alphabetical order "Blaze" would come first, so this shows that the list follows the table.
  EXPECT_EQ(missing.front(), "Items can be equipped by Monsters level 3 or above");
  EXPECT_TRUE(LanguageManager::KeysFallingBack(EnumLanguage::English).empty());
}

TEST(SystemLanguageTest, RecognisesIndonesianLocales) {
  struct Case {
    const char* locale;
    bool indonesian;
  };
  // The language part must be exactly "id" or the older code "in", in upper or lower case, and end
  // at "_", "-", "@" or the end of the text. That is why "ind" does not match.
  const Case cases[] = {{"id", true},     {"id_ID.UTF-8", true}, {"ID-id", true},   {"in_ID", true},
                        {"id@latin", true}, {"en_US.UTF-8", false}, {"C", false},    {"", false},
                        {"ind", false},   {"it_IT", false},      {"POSIX", false}};
  for (const Case& c : cases) EXPECT_EQ(SystemLanguage::IsIndonesian(c.locale), c.indonesian) << c.locale;
}

TEST(SystemLanguageTest, LocaleVariablesInOrderOfPrecedence) {
  {
    ScopedLocale locale("id_ID", "en_US", "de_DE");
    EXPECT_EQ(SystemLanguage::DesktopLocale(), "id_ID");
  }
  {
    // A variable that is set but empty is passed over like a missing one, so the second variable
    // answers here.
    ScopedLocale locale("", "en_US", "de_DE");
    EXPECT_EQ(SystemLanguage::DesktopLocale(), "en_US");
  }
  {
    ScopedLocale locale(nullptr, nullptr, "de_DE");
    EXPECT_EQ(SystemLanguage::DesktopLocale(), "de_DE");
  }
  {
    // With all three variables removed the result is an empty text and not an error.
    ScopedLocale locale(nullptr);
    EXPECT_EQ(SystemLanguage::DesktopLocale(), "");
  }
}

}  // namespace
