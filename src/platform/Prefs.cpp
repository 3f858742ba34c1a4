/*
 * Keeps named integer settings in memory and mirrors them to a JSON file. A store loads its file
 * on construction, answers reads from the map and rewrites the whole file on a change. A file that
 * cannot be used leaves the store empty and sets unreadableOnDisk_, which makes the next Write
 * move it aside first. With an empty path the store lives in memory only. Each thread has its own
 * shared store, made on first use unless Open has installed one.
 */
#include "platform/Prefs.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Storage.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <memory>

namespace {

// The store holds a handful of keys; anything bigger is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxKeys = 10000;

std::unique_ptr<PrefsStore>& SharedStore() {
  static thread_local std::unique_ptr<PrefsStore> store;
  return store;
}

}  // namespace

PrefsStore::PrefsStore(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  auto found = values_.find(key);
  return found == values_.end() ? defaultValue : found->second;
}

void PrefsStore::SetInt(std::string_view key, int value) {
  auto found = values_.find(key);
  if (found != values_.end()) {
    // Setting the value already stored costs no file write.
    if (found->second == value) return;
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  Write();
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  Write();
}

void PrefsStore::DeleteAll() {
  values_.clear();
  Write();
}

void PrefsStore::Load() {
  if (filePath_.empty()) return;
  std::string text;
  auto status = AtomicFile::Read(filePath_, text, kMaxFileBytes);
  // A missing file is a normal first start: the flag stays clear, so the first Write has nothing
  // to move aside.
  if (status == AtomicFile::ReadStatus::Missing) return;
  if (status != AtomicFile::ReadStatus::Ok) {
    Log::Warn("prefs: cannot read '{}'; starting with defaults", filePath_);
    unreadableOnDisk_ = true;
    return;
  }
  // Only a flat object of integers is ever written, so nesting is refused
  // up front instead of letting the parser recurse into it.
  nlohmann::json parsed = nlohmann::json::parse(
      text,
      [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= 2; },
      /*allow_exceptions=*/false);
  // With exceptions off, a syntax error gives a discarded value, which is not an object, so broken
  // text ends here as well.
  if (!parsed.is_object()) {
    Log::Warn("prefs: '{}' is not a preference file; starting with defaults", filePath_);
    unreadableOnDisk_ = true;
    return;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (values_.size() >= kMaxKeys) {
      Log::Warn("prefs: more than {} keys in '{}'; the rest are ignored", kMaxKeys, filePath_);
      break;
    }
    bool fits = value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                value.get<long long>() <= std::numeric_limits<int>::max();
    // Checked again as unsigned because a huge value can turn negative as long long:
    // 18446744073709551615 would become -1 and pass the test above.
    if (value.is_number_unsigned()) fits = value.get<unsigned long long>() <= std::numeric_limits<int>::max();
    if (!fits) {
      Log::Debug("prefs: key '{}' is not an integer; ignored", key);
      continue;
    }
    values_[key] = value.get<int>();
  }
}

void PrefsStore::Write() {
  if (filePath_.empty()) return;
  // A file that could not be read is kept under a moved-aside name before
  // the first write would replace it; reading alone never touches it.
  if (unreadableOnDisk_) {
    const std::string movedTo = AtomicFile::MoveAside(filePath_, "unreadable");
    // The flag stays set on failure, so the next change tries the move again; until then values
    // live in memory.
    if (movedTo.empty()) {
      Log::Warn("prefs: '{}' could not be moved aside; settings are not saved", filePath_);
      return;
    }
    Log::Warn("prefs: the unreadable '{}' is kept as '{}'", filePath_, movedTo);
    unreadableOnDisk_ = false;
  }
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : values_) out[key] = value;
  // Writes compact text; invalid UTF-8 in a key is replaced instead of throwing.
  std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!AtomicFile::Write(filePath_, text)) Log::Warn("prefs: could not write '{}'", filePath_);
}

namespace Prefs {

PrefsStore& Shared() {
  auto& store = SharedStore();
  if (!store) store = std::make_unique<PrefsStore>(Storage::PersistentDataPath() + kFileName);
  return *store;
}

// Frees this thread's previous store, so references obtained earlier from Shared must not be used
// afterwards.
void Open(const std::string& filePath) { SharedStore() = std::make_unique<PrefsStore>(filePath); }

}  // namespace Prefs
