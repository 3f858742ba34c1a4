#pragma once
// A label fixed in the layout that translates itself: on its first frame it
// writes GetString(TextKeyword) into its node's UI text and joins the list
// of registered labels, so a language change can re-label them all at once
// (RefreshAll). The game manager keeps that list (ArrayTextLanguage) and
// empties it when the scene changes; UseList points the labels at it.
#include "platform/Component.h"

#include <string>
#include <vector>

class TextLanguageTranslator : public Behaviour {
 public:
  ~TextLanguageTranslator() override;

  void Start() override;
  // Writes the label's word again, in the current language.
  void Refresh();

  std::string TextKeyword;

  // The registered labels: the list given to UseList, else one of our own.
  static std::vector<TextLanguageTranslator*>& Registered();
  // The list to register in from now on (null: our own again).
  static void UseList(std::vector<TextLanguageTranslator*>* list);
  // Refreshes every registered label.
  static void RefreshAll();
};
