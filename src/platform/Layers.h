#pragma once
// Named layers 0..31 for nodes, camera event masks and render layers.
// Layer 0 is "Default", 2 "Ignore Raycast" and 5 "UI"; the game names the
// others it uses with SetName.
#include <cstdint>
#include <string>
#include <string_view>

namespace Layers {
constexpr int kCount = 32;
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kUI = 5;

// The layer of that name, or -1 (with a log line) when none has it.
int NameToLayer(std::string_view name);
// The name of a layer, "" for an unnamed or out-of-range one.
const std::string& LayerToName(int layer);
void SetName(int layer, std::string_view name);
constexpr uint32_t Mask(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
}  // namespace Layers
