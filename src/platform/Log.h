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

// Also keeps the log in a file (the game's, in its data directory): lines
// at info level and above, warnings flushed at once, at most two files of
// kFileBytes (the older one ends in ".1"). stderr shows what it showed
// before. False when the file cannot be opened (logged); calling it again
// moves the log to the new file.
constexpr std::size_t kFileBytes = 1 << 20;
bool WriteToFile(const std::string& path);
// Stops writing to the file.
void StopWritingToFile();

}  // namespace Log
