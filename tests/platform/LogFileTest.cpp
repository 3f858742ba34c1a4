// The game's log file: info and above land in it, warnings at once; the
// screen keeps showing only what it showed.
#include "platform/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogFileTest, InfoAndAboveGoToTheFileWarningsAtOnce) {
  TempDir dir;
  const std::filesystem::path file = dir.Dir() / "pebblekin.log";
  ASSERT_TRUE(Log::WriteToFile(file.string()));
  Log::Debug("a debug line");
  Log::Info("an info line");
  Log::Warn("a warning line");
  // Flushed by the warning, before the file is let go.
  const std::string written = Slurp(file);
  EXPECT_NE(written.find("an info line"), std::string::npos) << written;
  EXPECT_NE(written.find("[warning] a warning line"), std::string::npos) << written;
  EXPECT_EQ(written.find("a debug line"), std::string::npos) << written;
  Log::StopWritingToFile();
  Log::Warn("after the file");
  EXPECT_EQ(Slurp(file).find("after the file"), std::string::npos);
}

TEST(LogFileTest, AFileThatCannotBeOpenedIsRefusedAndLogged) {
  TempDir dir;
  Log::Capture capture;
  EXPECT_FALSE(Log::WriteToFile((dir.Dir() / "missing" / "deeper" / "x").string() + "/"));
  EXPECT_TRUE(capture.Contains("cannot write the log file"));
}

}  // namespace
