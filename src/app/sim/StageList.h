#pragma once
// The campaign's stages as the simulator names them ("2-14" for dungeon 2,
// stage 14), in campaign order (dungeon 1 from its first stage to its last,
// then dungeon 2, then dungeon 3), and the ranges of stages and seeds a sweep
// is given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct StageName {
  std::string label;      // "2-14"
  std::string className;  // "Stage2_14"
};

// Every stage of the three dungeons, in campaign order.
const std::vector<StageName>& CampaignStages();

// "D-N" or the class name ("Stage2_14"); nothing when no stage has it.
std::optional<StageName> FindStage(std::string_view text);

// "1-1:3-30" (both ends included, in campaign order) or one stage; nothing
// with a one-line reason in *error.
std::optional<std::vector<StageName>> ParseStageRange(std::string_view text, std::string* error);

// "1..10" (both ends included) or one seed; nothing with a reason in *error.
std::optional<std::vector<uint64_t>> ParseSeedRange(std::string_view text, std::string* error);

}  // namespace sim
