#pragma once
// The one debug log of the game. Failures write a line here and return a
// default; the log never changes what the game does.
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace Log {

spdlog::logger& Get();

template <typename... Args>
void Debug(spdlog::format_string_t<Args...> format, Args&&... args) {
  Get().debug(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
  Get().info(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> format, Args&&... args) {
  Get().warn(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
  Get().error(format, std::forward<Args>(args)...);
}

// Routes log lines into memory instead of stderr (tests, the simulator).
// While a capture is alive every line at or above Debug is kept.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<std::string>& Lines() const;
  bool Contains(const std::string& fragment) const;
  // Lines at warning level or above.
  int ProblemCount() const;

 private:
  struct Impl;
  Impl* impl_;
};

// Quiet mode: only warnings and errors reach stderr (command-line tools).
void SetQuiet(bool quiet);

}  // namespace Log
