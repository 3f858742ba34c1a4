/*
 * Strips white space from names before registry lookups.
 */
#include "platform/Registry.h"

#include <cctype>

std::string RemoveWhitespaceText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The cast matters: isspace is undefined for negative char values.
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}
