/*
 * Answers the text subcommand: the parser fills a TextOptions, and the callback hands it to
 * RunText, which writes to the context's output or fails with a message. The language is checked
 * first, then --missing, then the key.
 */
#include "app/sim/SimCommands.h"

#include "ui/LanguageManager.h"

#include <memory>
#include <optional>
#include <string>

// text KEY [--lang en|id]: the word the game shows for a key.
// text --missing --lang id: the keys that show English in that language.
namespace {

struct TextOptions {
  std::string key;
  std::string lang = "en";
  bool missing = false;
};

std::optional<EnumLanguage> LanguageFromCode(const std::string& code) {
  if (code == "en") return EnumLanguage::English;
  if (code == "id") return EnumLanguage::Indonesia;
  return std::nullopt;
}

void RunText(const TextOptions& options, SimContext& context) {
  std::optional<EnumLanguage> language = LanguageFromCode(options.lang);
  if (!language) {
    context.Fail("text: unknown language '" + options.lang + "' (use en or id)");
    return;
  }
  // --missing wins over a KEY given with it, and the key is then ignored.
  if (options.missing) {
    for (const std::string& key : LanguageManager::KeysFallingBack(*language)) context.out << key << "\n";
    return;
  }
  if (options.key.empty()) {
    context.Fail("text: give a KEY or --missing");
    return;
  }
  context.out << LanguageManager::GetStringIn(*language, options.key) << "\n";
}

}  // namespace

void AddTextCommands(CLI::App& app, SimContext& context) {
  // Parsing happens after this function has returned, so the options live on the heap and the
  // callback's shared pointer keeps them alive for the parser to write into.
  auto options = std::make_shared<TextOptions>();
  CLI::App* text = app.add_subcommand("text", "Show the word for a text key, or the keys a language lacks");
  text->add_option("KEY", options->key, "The text key, e.g. \"Daily Limit\"");
  text->add_option("--lang", options->lang, "Language: en (default) or id");
  text->add_flag("--missing", options->missing, "List the keys that fall back to English in --lang");
  text->callback([options, &context] { RunText(*options, context); });
}
