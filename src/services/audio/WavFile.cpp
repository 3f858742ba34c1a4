/*
 * Converts between AudioClip and the bytes of a WAV file, in memory and on disk. DecodeWav walks
 * the chunks until it meets the sample data, and ReadWav puts a size limit and a log line around
 * it. EncodeWav lays out a fixed 44-byte header followed by the samples, and WriteWav saves the
 * result.
 */
#include "services/audio/WavFile.h"

#include "platform/Log.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Little-endian, with no bounds check: callers make sure the bytes exist. Each byte is widened
// first, since shifting a promoted int by 24 could overflow.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Files bigger than this are not sound effects or loops of ours.
constexpr size_t kMaxWavBytes = 64u * 1024u * 1024u;

}  // namespace

std::optional<AudioClip> DecodeWav(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return std::nullopt;
  int channels = 0, rate = 0, bits = 0, format = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = U32(b, at + 4);
    const size_t body = at + 8;
    // Comparing with what is left, rather than adding size to body, cannot overflow; the loop
    // condition keeps body within the buffer.
    if (size > b.size() - body) return std::nullopt;  // chunk runs past the end
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      if (size < 16) return std::nullopt;
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      // Format is still 0 if no "fmt " chunk came earlier, so data ahead of its format is refused
      // here.
      if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || rate < 8000 || rate > 192000) return std::nullopt;
      AudioClip clip;
      clip.channels = channels;
      clip.sampleRate = rate;
      // Drops a partial last frame: 10 bytes of stereo are 5 samples, of which 4 are kept.
      const size_t count = size / 2 - (size / 2) % static_cast<size_t>(channels);
      clip.samples.resize(count);
      for (size_t i = 0; i < count; ++i) clip.samples[i] = static_cast<int16_t>(U16(b, body + 2 * i));
      return clip;
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next starts at body + 6.
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

std::optional<AudioClip> ReadWav(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // A missing or oversized file returns nothing without a log line; only content that fails to
  // decode is reported.
  if (error || size > kMaxWavBytes) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto clip = DecodeWav(bytes);
  if (!clip) Log::Warn("ReadWav: {} is not a 16-bit PCM WAV file", path.string());
  return clip;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  std::vector<uint8_t> out;
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data header.
  // 100 mono samples give 236, in a file of 244 bytes.
  PutU32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, static_cast<uint16_t>(clip.channels));
  PutU32(out, static_cast<uint32_t>(clip.sampleRate));
  PutU32(out, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
  PutU16(out, static_cast<uint16_t>(clip.channels * 2));
  PutU16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutU32(out, dataBytes);
  for (int16_t s : clip.samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = EncodeWav(clip);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the one test below catches a failed open, write or flush.
  file.close();
  if (!file) {
    Log::Warn("WriteWav: cannot write {}", path.string());
    return false;
  }
  return true;
}
