/*
 * Owns the single logger behind the log functions and changes where its lines go. It starts with a
 * stderr sink at warning level; a rotating file can be added beside it, and a Capture swaps all
 * sinks for one in memory until it is destroyed. Each of these saves the logger's level first and
 * puts it back at the end, so they should be undone in reverse order.
 */
#include "platform/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Log {
namespace {

class MemorySink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> lines;
  int problems = 0;

 protected:
  // Stores the bare message, without the time and level that the stderr pattern adds, so Contains
  // matches the text as logged.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines.emplace_back(msg.payload.data(), msg.payload.size());
    if (msg.level >= spdlog::level::warn) ++problems;
  }
  void flush_() override {}
};

std::shared_ptr<spdlog::logger>& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto created = std::make_shared<spdlog::logger>("pebblekin", sink);
    created->set_pattern("[%H:%M:%S.%e] [%l] %v");
    created->set_level(spdlog::level::warn);
    return created;
  }();
  return logger;
}

// The file's sink while there is one, and the logger's level before it.
struct FileLog {
  // Null means that no file is open, which StopWritingToFile checks.
  spdlog::sink_ptr sink;
  spdlog::level::level_enum levelBefore = spdlog::level::warn;
};
FileLog& File() {
  static FileLog file;
  return file;
}

}  // namespace

spdlog::logger& Get() { return *Logger(); }

void SetQuiet(bool quiet) { Logger()->set_level(quiet ? spdlog::level::warn : spdlog::level::debug); }

bool WriteToFile(const std::string& path) {
  // Closing the old file first also restores the logger's level; otherwise the lowered level would
  // be saved below as the one to return to.
  StopWritingToFile();
  auto& logger = Logger();
  try {
    // Throws when the file cannot be opened, before the logger's sinks or level have been touched.
    auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kFileBytes, 1);
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    file->set_level(spdlog::level::info);
    // The screen keeps its own threshold; the logger lets info through for
    // the file.
    for (auto& sink : logger->sinks()) sink->set_level(std::max(sink->level(), logger->level()));
    logger->sinks().push_back(file);
    // Saved before the next line lowers the level.
    File() = {file, logger->level()};
    // From warn the logger drops to info while stderr stays at warn; from debug it stays at debug
    // and the file's own threshold drops the debug lines.
    logger->set_level(std::min(logger->level(), spdlog::level::info));
    logger->flush_on(spdlog::level::warn);
  } catch (const spdlog::spdlog_ex& error) {
    Warn("log: cannot write the log file '{}': {}", path, error.what());
    return false;
  }
  return true;
}

void StopWritingToFile() {
  FileLog& file = File();
  if (!file.sink) return;
  auto& logger = Logger();
  file.sink->flush();
  auto& sinks = logger->sinks();
  // Compares pointers, so just the file's sink goes and the others stay.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), file.sink), sinks.end());
  logger->set_level(file.levelBefore);
  file.sink.reset();
}

struct Capture::Impl {
  std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
  std::vector<spdlog::sink_ptr> previousSinks;
  spdlog::level::level_enum previousLevel;
};

Capture::Capture() : impl_(new Impl) {
  auto& logger = Logger();
  // A copy of the list keeps the old sinks alive while the logger does not hold them.
  impl_->previousSinks = logger->sinks();
  impl_->previousLevel = logger->level();
  logger->sinks().clear();
  logger->sinks().push_back(impl_->sink);
  // Lets debug lines through even in quiet mode.
  logger->set_level(spdlog::level::debug);
}

Capture::~Capture() {
  auto& logger = Logger();
  logger->sinks() = impl_->previousSinks;
  logger->set_level(impl_->previousLevel);
  delete impl_;
}

const std::vector<std::string>& Capture::Lines() const { return impl_->sink->lines; }

bool Capture::Contains(const std::string& fragment) const {
  const auto& lines = impl_->sink->lines;
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

int Capture::ProblemCount() const { return impl_->sink->problems; }

}  // namespace Log
