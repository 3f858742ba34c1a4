#pragma once
// Reading and writing 16-bit PCM WAV files: a sound file placed in the
// resource folder replaces the synthesised clip of the same name, and
// writing lets a developer listen to what the synthesiser makes.
#include "services/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// The clip in `bytes`, or nothing for anything but a well-formed 16-bit PCM
// WAV of one or two channels.
std::optional<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes);
std::optional<AudioClip> ReadWav(const std::filesystem::path& path);

std::vector<uint8_t> EncodeWav(const AudioClip& clip);
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path);
