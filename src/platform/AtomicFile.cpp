/*
 * Reads whole files under a size cap and replaces them through a temporary file and a rename. A
 * write fills and syncs the temporary before the rename, then syncs the directory; the backup
 * variant gives the old file its second name between those two steps. Moving a file aside tries
 * numbered names until one is free, with errno telling a taken name from a real failure. Failures
 * are reported by return value, mostly with a log line, and a failed write or rename removes its
 * temporary.
 */
#include "platform/AtomicFile.h"

#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(int error) { return std::strerror(error); }

// "saves/a.dat" gives "saves", "/a.dat" gives "/", and a bare "a.dat" gives "." for the working
// directory.
std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes a rename or link in the directory durable.
bool SyncDirectory(const std::string& path) {
  int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// One write call may take just part of the bytes, so the loop advances by what was accepted. A
// call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Writes and syncs the temporary file; false (and no temporary left) on failure.
bool WriteTemporary(const std::string& temporary, std::string_view bytes) {
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Warn("file: cannot create '{}': {}", temporary, ErrorText(errno));
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  // Saved at once, because the close, the log call and the unlink below may overwrite errno. The
  // value matters only when a step failed.
  int error = errno;
  // The data must reach the disk before the rename. Otherwise a crash could leave the final name
  // pointing at incomplete contents.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  // A close can report a late write error, so it counts as a failure too. An earlier error is
  // kept, since it is the first cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    Log::Warn("file: cannot write '{}': {}", temporary, ErrorText(error));
    ::unlink(temporary.c_str());
  }
  return ok;
}

bool ReplaceWith(const std::string& temporary, const std::string& path) {
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    Log::Warn("file: cannot rename '{}' to '{}': {}", temporary, path, ErrorText(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename has already happened, so the new contents are in place and the call still succeeds;
  // just their durability after a crash is uncertain.
  if (!SyncDirectory(path)) Log::Warn("file: cannot sync the directory of '{}'", path);
  return true;
}

// Links (or, on file systems without hard links, copies) the current file
// to the backup name, replacing the older backup in one rename.
bool MakeBackup(const std::string& path, const std::string& backupPath) {
  std::string temporary = AtomicFile::TemporaryPath(backupPath);
  ::unlink(temporary.c_str());
  // The link is a second name for the same file, so path stays present throughout. When path is
  // later renamed over, the old contents live on under the backup name. A link cannot replace an
  // existing name, hence the unlink of a leftover temporary first and the rename afterwards.
  if (::link(path.c_str(), temporary.c_str()) == 0) {
    if (::rename(temporary.c_str(), backupPath.c_str()) == 0) return true;
    Log::Warn("file: cannot rename '{}' to '{}': {}", temporary, backupPath, ErrorText(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  std::string previous;
  // The copy goes through memory, so it is capped at 2^30 bytes; a larger file gets no backup this
  // way.
  if (AtomicFile::Read(path, previous, static_cast<std::size_t>(1) << 30) != AtomicFile::ReadStatus::Ok) return false;
  return AtomicFile::Write(backupPath, previous);
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames from to to unless to exists; errno EEXIST when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // Without renameat2 support: a hard link refuses existing names too.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  struct stat info {};
  if (::stat(to.c_str(), &info) == 0) {
    // The successful stat does not set errno, and MoveAside needs EEXIST here to go on to the next
    // name.
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

namespace AtomicFile {

// The process number keeps two programs writing the same file (two copies
// of the game, the game and a support tool) out of each other's temporary.
std::string TemporaryPath(const std::string& path) { return path + ".tmp." + std::to_string(::getpid()); }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

ReadStatus Read(const std::string& path, std::string& out, std::size_t maxBytes) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    Log::Warn("file: cannot open '{}': {}", path, ErrorText(errno));
    return ReadStatus::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    Log::Warn("file: '{}' is not a regular file", path);
    ::close(fd);
    return ReadStatus::Failed;
  }
  // Refuses an oversized file before memory is reserved for it.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    Log::Warn("file: '{}' is {} bytes, more than the {} allowed", path, static_cast<long long>(info.st_size), maxBytes);
    ::close(fd);
    return ReadStatus::TooLarge;
  }
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (true) {
    // Also the way to the end of file: with 100 bytes and a cap of 1000, the buffer fills at 100,
    // grows to 1000, the next read returns 0 and the final resize cuts it back to 100.
    if (got == out.size()) {
      // The file may have grown since fstat; read on in small steps up to the cap.
      if (out.size() >= maxBytes) {
        // With the buffer full at the cap, one more byte tells a file of exactly maxBytes, which
        // is accepted, from a longer one.
        char probe;
        ssize_t extra = ::read(fd, &probe, 1);
        if (extra > 0) {
          ::close(fd);
          out.clear();
          return ReadStatus::TooLarge;
        }
        break;
      }
      out.resize(std::min(maxBytes, out.size() + 4096));
    }
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Warn("file: cannot read '{}': {}", path, ErrorText(errno));
      ::close(fd);
      out.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  ::close(fd);
  return ReadStatus::Ok;
}

bool Write(const std::string& path, std::string_view bytes) {
  std::string temporary = TemporaryPath(path);
  if (!WriteTemporary(temporary, bytes)) return false;
  return ReplaceWith(temporary, path);
}

bool WriteKeepingBackup(const std::string& path, const std::string& backupPath, std::string_view bytes) {
  std::string temporary = TemporaryPath(path);
  // The new contents are complete on disk before the backup is touched, so a full disk, for
  // example, leaves both the file and its older backup as they were.
  if (!WriteTemporary(temporary, bytes)) return false;
  if (Exists(path) && !MakeBackup(path, backupPath)) Log::Warn("file: no backup of '{}' this time", path);
  return ReplaceWith(temporary, path);
}

std::string MoveAside(const std::string& path, std::string_view label) {
  std::string base = path + "." + std::string(label) + "-" + TimeStamp();
  // Tries the plain name, then "-2" up to "-999". Names collide when files with the same label are
  // moved within one second.
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (RenameNoReplace(path, target)) {
      SyncDirectory(target);
      return target;
    }
    // Another name would not help against errors such as a missing source or denied access, so the
    // search ends here.
    if (errno != EEXIST) {
      Log::Warn("file: cannot move '{}' aside: {}", path, ErrorText(errno));
      return "";
    }
  }
  Log::Warn("file: no free name to move '{}' aside", path);
  return "";
}

}  // namespace AtomicFile
