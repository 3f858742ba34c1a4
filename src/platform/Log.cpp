#include "platform/Log.h"

#include <spdlog/sinks/base_sink.h>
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

}  // namespace

spdlog::logger& Get() { return *Logger(); }

void SetQuiet(bool quiet) { Logger()->set_level(quiet ? spdlog::level::warn : spdlog::level::debug); }

struct Capture::Impl {
  std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
  std::vector<spdlog::sink_ptr> previousSinks;
  spdlog::level::level_enum previousLevel;
};

Capture::Capture() : impl_(new Impl) {
  auto& logger = Logger();
  impl_->previousSinks = logger->sinks();
  impl_->previousLevel = logger->level();
  logger->sinks().clear();
  logger->sinks().push_back(impl_->sink);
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
