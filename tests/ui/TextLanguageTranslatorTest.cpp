/*
 * Checks that labels replace their text with the translation of their keyword, and that they enter
 * and leave the list that a refresh walks. A label translates on its first frame; after a language
 * change it keeps its old text until RefreshAll runs. The list is static, so teardown has to reset
 * it.
 */
#include "ui/TextLanguageTranslator.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "ui/LanguageManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Open("");
    // Written before the manager is built, so that it starts out with language 0.
    Prefs::SetInt("bahasa", 0);
    manager = std::make_unique<LanguageManager>();
  }
  void TearDown() override {
    // A list given by a test is a local of that test and is gone by now, so it must be dropped
    // before the registry is used again.
    TextLanguageTranslator::UseList(nullptr);
    TextLanguageTranslator::Registered().clear();
    manager.reset();
    Prefs::Open("");
  }

  TextLanguageTranslator* Label(const char* key) {
    Node* node = engine.tree.SceneRoot()->CreateChild(key);
    // A placeholder that shows whether the label has translated yet.
    node->Add<UIText>()->text = "(layout)";
    auto* label = node->Add<TextLanguageTranslator>();
    label->TextKeyword = key;
    return label;
  }
  std::string TextOf(TextLanguageTranslator* label) { return label->GetNode()->Get<UIText>()->text; }

  Engine engine;
  std::unique_ptr<LanguageManager> manager;
};

TEST_F(LabelTest, LabelsTranslateOnTheirFirstFrameAndAgainOnALanguageChange) {
  TextLanguageTranslator* start = Label("START");
  TextLanguageTranslator* limit = Label("Daily Limit");
  TextLanguageTranslator* blaze = Label("Blaze");
  EXPECT_EQ(TextOf(start), "(layout)");
  engine.Step(Time::kFixedStep);
  EXPECT_EQ(TextOf(start), "START");
  EXPECT_EQ(TextLanguageTranslator::Registered().size(), 3u);

  LanguageManager::ChangeLanguage(EnumLanguage::Indonesia);
  EXPECT_EQ(TextOf(start), "START");  // nothing changes by itself
  TextLanguageTranslator::RefreshAll();
  EXPECT_EQ(TextOf(start), "MULAI");
  EXPECT_EQ(TextOf(limit), "Limit Harian");
  // This keyword reads the same in both languages.
  EXPECT_EQ(TextOf(blaze), "Blaze");
}

TEST_F(LabelTest, RegistersInTheGivenListAndLeavesItWhenDestroyed) {
  std::vector<TextLanguageTranslator*> managerList;
  TextLanguageTranslator::UseList(&managerList);
  TextLanguageTranslator* kept = Label("Coins");
  TextLanguageTranslator* gone = Label("Gems");
  engine.Step(Time::kFixedStep);
  EXPECT_EQ(managerList.size(), 2u);
  gone->GetNode()->Destroy();
  engine.Step(Time::kFixedStep);
  ASSERT_EQ(managerList.size(), 1u);
  EXPECT_EQ(managerList[0], kept);
  LanguageManager::ChangeLanguage(1);
  // A destroyed label still in the list would be reached here.
  TextLanguageTranslator::RefreshAll();
  EXPECT_EQ(TextOf(kept), "Koin");
}

}  // namespace
