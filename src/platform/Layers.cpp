/*
 * Keeps one table of layer names for the whole process, with a few set from the start; lookups
 * scan it and SetName overwrites its slots.
 */
#include "platform/Layers.h"

#include "platform/Log.h"

#include <array>

namespace {
// Built on the first call, so it is ready even for code that runs during static initialisation.
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> initial;
    initial[0] = "Default";
    initial[1] = "TransparentFX";
    initial[2] = "Ignore Raycast";
    initial[4] = "Water";
    initial[5] = "UI";
    return initial;
  }();
  return names;
}
}  // namespace

namespace Layers {

int NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int layer = 0; layer < kCount; ++layer) {
    // Unnamed slots are skipped, otherwise an empty name would match slot 3. With duplicates the
    // lowest layer wins.
    if (!names[layer].empty() && names[layer] == name) return layer;
  }
  Log::Debug("no layer named '{}'", name);
  return -1;
}

const std::string& LayerToName(int layer) {
  static const std::string kNone;
  return layer >= 0 && layer < kCount ? Names()[layer] : kNone;
}

void SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kCount) {
    Log::Debug("layer {} out of range", layer);
    return;
  }
  Names()[layer].assign(name.data(), name.size());
}

}  // namespace Layers
