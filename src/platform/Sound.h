#pragma once
// Sound playback: decoded clips, playing channels and their transforms.
// Mixed in software; the output device (SDL audio or silence) pulls frames
// from the mixer. Channel completions are delivered on the main thread.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace platform {

struct SoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SoundTransform {
    double volume = 1;  ///< 1 is full volume; above 1 amplifies
    double pan = 0;     ///< -1 left .. 1 right
    SoundTransform() = default;
    SoundTransform(double v, double p) : volume(v), pan(p) {}
};

class SoundChannel;

class Sound : public std::enable_shared_from_this<Sound> {
public:
    /// Decodes an OGG Vorbis clip; throws SoundError with a clear message.
    static std::shared_ptr<Sound> fromOgg(const std::vector<uint8_t>& bytes);
    /// A clip from interleaved stereo float samples at `rate` Hz.
    static std::shared_ptr<Sound> fromSamples(std::vector<float> stereo, int rate);

    /// Length in milliseconds.
    double length() const;
    /// Starts playing at startTime ms; loops is the number of extra plays (-1 endless).
    /// Returns null when no voice is free.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                       const SoundTransform* transform = nullptr);

    const std::vector<float>& samples() const { return samples_; }
    int rate() const { return rate_; }

private:
    std::vector<float> samples_;  // interleaved stereo
    int rate_ = 44100;
};

class SoundChannel : public EventDispatcher {
public:
    /// Playback position in ms within the clip.
    double position() const;
    void stop();
    SoundTransform get_soundTransform() const;
    void set_soundTransform(const SoundTransform& t);
    bool playing() const;
};

/// Delivers the completion events of channels that finished since the last
/// call. The application's loop calls it on the main thread every pass.
void pumpSoundEvents();

}  // namespace platform
