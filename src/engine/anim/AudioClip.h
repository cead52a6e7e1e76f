#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

// Decoded sound: interleaved float samples in [-1, 1].
class AudioClip : public Object {
public:
    AudioClip(int channels, int frequency, std::vector<float> samples)
        : channels_(channels), frequency_(frequency), samples_(std::move(samples)) {}

    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    std::size_t Frames() const {
        return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
    }
    double Length() const { return frequency_ > 0 ? static_cast<double>(Frames()) / frequency_ : 0.0; }
    const std::vector<float>& Samples() const { return samples_; }

    // Decodes encoded sound of the platform's audio format code (0 lets the bytes tell; 2 AIFF,
    // 13 MPEG, 14 Ogg Vorbis, 20 WAV). Codes without a decoder here, bytes of another format
    // than the code names and sounds over the limits give null with a reason.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, int audioType,
                                             std::string* error = nullptr);
    // Whether the code names a format this platform decodes.
    static bool CanDecode(int audioType);

private:
    int channels_;
    int frequency_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
