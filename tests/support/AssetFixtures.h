#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetPacker.h"

namespace test {

// A PNG of w × h pixels of one colour (row 0 at the bottom, as textures keep it).
std::string PngBytes(int w, int h, std::uint8_t r = 255, std::uint8_t g = 0, std::uint8_t b = 0,
                     std::uint8_t a = 255);

// A 16-bit PCM WAV of `frames` frames of silence.
std::string WavBytes(int channels, int rate, int frames);

// An Ogg Vorbis sound of `frames` frames of a quiet tone, written by libsndfile.
std::string OggBytes(int channels, int rate, int frames);

// An entry whose content is given inline.
engine::PackEntry Entry(std::string address, std::string data, std::vector<std::string> labels = {},
                        std::string type = {});

// Packs into `dir` and returns the catalog's path; a failed pack fails the test that asked.
std::string PackInto(const std::string& dir, const engine::PackSpec& spec);

}  // namespace test
