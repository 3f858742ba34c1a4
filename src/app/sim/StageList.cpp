/*
 * Turns what a user types for stages and seeds into checked lists. Stage lookups go through
 * IndexOf, which searches the list CampaignStages builds once; an index there is also a place in
 * campaign order, so ranges are compared and cut by index. Seeds are read as plain unsigned
 * numbers. Both range parsers return nothing on bad input and leave the reason in *error if the
 * caller gave a pointer.
 */
#include "app/sim/StageList.h"

#include "campaign/StageRegistry.h"
#include "campaign/StageTable.h"
#include "platform/Registry.h"
#include "rules/Tuning.h"

#include <charconv>

namespace sim {
namespace {

// A sweep this long is a typing error, not a plan.
constexpr uint64_t kMaxSeeds = 1000000;

// Keeps just the numbers whose class is registered, so a gap in the registry leaves no entry.
// Dungeons count from 1 but the table from 0, hence dungeon - 1.
std::vector<StageName> ListStages() {
  std::vector<StageName> stages;
  for (int dungeon = 1; dungeon <= Tuning::MaxDungeonRank; ++dungeon) {
    for (int number = 1; number <= Tuning::DungeonStageNumber[dungeon - 1]; ++number) {
      std::string className = StageClassName("Stage", dungeon, number);
      if (!StageRegistry().Contains(className)) continue;
      stages.push_back({std::to_string(dungeon) + "-" + std::to_string(number), className});
    }
  }
  return stages;
}

std::optional<size_t> IndexOf(std::string_view text) {
  const std::vector<StageName>& stages = CampaignStages();
  std::string plain = RemoveWhitespaceText(text);
  for (size_t i = 0; i < stages.size(); ++i) {
    if (plain == stages[i].label || plain == stages[i].className) return i;
  }
  // "1-05" means stage 5 as well.
  size_t dash = plain.find('-');
  // For "1-05" the dash is at 1, the parts read as 1 and 5, and the rebuilt label "1-5" is looked
  // up. Both parts must be read to their end, so "1-5x" finds nothing.
  if (dash != std::string::npos) {
    int dungeon = 0;
    int number = 0;
    const char* begin = plain.data();
    const char* end = begin + plain.size();
    auto [afterDungeon, e1] = std::from_chars(begin, begin + dash, dungeon);
    auto [afterNumber, e2] = std::from_chars(begin + dash + 1, end, number);
    if (e1 == std::errc() && e2 == std::errc() && afterDungeon == begin + dash && afterNumber == end) {
      std::string label = std::to_string(dungeon) + "-" + std::to_string(number);
      for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i].label == label) return i;
      }
    }
  }
  return std::nullopt;
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// from_chars skips no spaces, takes no sign for an unsigned type and reports overflow, so "-1", "
// 7" and "7a" all give nothing.
std::optional<uint64_t> ParseSeed(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

// Built on the first call and then kept, so a stage registered later does not appear.
const std::vector<StageName>& CampaignStages() {
  static const std::vector<StageName> stages = ListStages();
  return stages;
}

std::optional<StageName> FindStage(std::string_view text) {
  std::optional<size_t> index = IndexOf(text);
  if (!index) return std::nullopt;
  return CampaignStages()[*index];
}

std::optional<std::vector<StageName>> ParseStageRange(std::string_view text, std::string* error) {
  size_t colon = text.find(':');
  std::string_view first = text.substr(0, colon);
  // Without a colon both ends are the same text, which makes a range of one stage.
  std::string_view last = colon == std::string_view::npos ? first : text.substr(colon + 1);
  std::optional<size_t> from = IndexOf(first);
  if (!from) {
    Fail(error, "unknown stage '" + std::string(first) + "'");
    return std::nullopt;
  }
  std::optional<size_t> to = IndexOf(last);
  if (!to) {
    Fail(error, "unknown stage '" + std::string(last) + "'");
    return std::nullopt;
  }
  if (*to < *from) {
    Fail(error, "stage range '" + std::string(text) + "' runs backwards (campaign order: 1-1 to 3-30)");
    return std::nullopt;
  }
  const std::vector<StageName>& stages = CampaignStages();
  // The end iterator is exclusive, so + 1 keeps the last stage: indexes 3 to 5 give three stages.
  return std::vector<StageName>(stages.begin() + static_cast<std::ptrdiff_t>(*from),
                                stages.begin() + static_cast<std::ptrdiff_t>(*to) + 1);
}

std::optional<std::vector<uint64_t>> ParseSeedRange(std::string_view text, std::string* error) {
  size_t dots = text.find("..");
  std::string_view first = text.substr(0, dots);
  std::string_view last = dots == std::string_view::npos ? first : text.substr(dots + 2);
  std::optional<uint64_t> from = ParseSeed(first);
  std::optional<uint64_t> to = ParseSeed(last);
  if (!from || !to) {
    Fail(error, "bad seed range '" + std::string(text) + "' (write 1..10 or one seed)");
    return std::nullopt;
  }
  if (*to < *from) {
    Fail(error, "seed range '" + std::string(text) + "' runs backwards");
    return std::nullopt;
  }
  // The difference is one less than the count: 1..1000000 differs by 999999 and passes, 0..1000000
  // does not. The check for backwards ranges must come first, or the unsigned subtraction would
  // wrap.
  if (*to - *from >= kMaxSeeds) {
    Fail(error, "seed range '" + std::string(text) + "' holds more than " + std::to_string(kMaxSeeds) + " seeds");
    return std::nullopt;
  }
  std::vector<uint64_t> seeds;
  // Leaves on reaching *to; a test of seed <= *to would stay true forever if *to were the largest
  // uint64_t.
  for (uint64_t seed = *from;; ++seed) {
    seeds.push_back(seed);
    if (seed == *to) break;
  }
  return seeds;
}

}  // namespace sim
