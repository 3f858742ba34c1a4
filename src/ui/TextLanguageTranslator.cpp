#include "ui/TextLanguageTranslator.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "ui/LanguageManager.h"

#include <algorithm>

namespace {
thread_local std::vector<TextLanguageTranslator*>* gList = nullptr;

std::vector<TextLanguageTranslator*>& OwnList() {
  static thread_local std::vector<TextLanguageTranslator*> list;
  return list;
}
}  // namespace

TextLanguageTranslator::~TextLanguageTranslator() {
  // A label destroyed before the list is emptied must not stay in it.
  auto& list = Registered();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TextLanguageTranslator::Start() {
  Refresh();
  auto& list = Registered();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void TextLanguageTranslator::Refresh() {
  Node* node = GetNode();
  UIText* text = node ? node->Get<UIText>() : nullptr;
  if (text == nullptr) {
    Log::Debug("label '{}' has no text to translate", node ? node->Name() : std::string("?"));
    return;
  }
  text->text = LanguageManager::GetString(TextKeyword);
}

std::vector<TextLanguageTranslator*>& TextLanguageTranslator::Registered() { return gList ? *gList : OwnList(); }

void TextLanguageTranslator::UseList(std::vector<TextLanguageTranslator*>* list) { gList = list; }

void TextLanguageTranslator::RefreshAll() {
  // Copy first: a refresh must not be disturbed by a label leaving the list.
  std::vector<TextLanguageTranslator*> labels = Registered();
  for (TextLanguageTranslator* label : labels) label->Refresh();
}
