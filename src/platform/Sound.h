#pragma once
// Sound playback: decoded clips, playing channels and their transforms.
// Mixed in software; the output device (SDL audio or silence) pulls frames
// from the mixer. Channel completions are delivered on the main thread.
//
// Everything here is called on the main thread; only the mixer's output
// runs on the audio thread, and it shares nothing with these objects but the
// mixer's own locked state.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace platform {

namespace audio {
struct Voice;
}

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
class SoundStream;
struct OggSource;

class Sound : public std::enable_shared_from_this<Sound> {
public:
    /// Channels that may play at once; play() beyond it returns null.
    static constexpr int MAX_VOICES = 32;
    /// The longest sound: an Ogg file plays at most its first ten minutes.
    static constexpr int MAX_SECONDS = 600;
    /// Ogg clips up to this long are decoded once and kept; longer ones are
    /// decoded as they play (streamed), up to three quarters of a second
    /// ahead, from when their playback first asks for sound.
    static constexpr int MAX_DECODED_SECONDS = 10;

    virtual ~Sound() = default;

    /// Decodes an OGG Vorbis clip; throws SoundError with a clear message.
    /// The length the file declares only bounds what is set aside: never
    /// beyond what its packets could decode to, nor beyond MAX_SECONDS. A
    /// file cut short plays what is there, with one warning naming it by
    /// `name` (its file or asset).
    static std::shared_ptr<Sound> fromOgg(std::vector<uint8_t> bytes, const std::string& name = "sound");
    /// A clip from interleaved stereo float samples at `rate` Hz. Throws
    /// SoundError for a rate that is not positive or an odd sample count.
    static std::shared_ptr<Sound> fromSamples(std::vector<float> stereo, int rate);

    /// Length in milliseconds.
    virtual double length() const;
    /// Starts playing at startTime ms; loops is the number of extra plays
    /// (negative: endless). Every repetition starts from the beginning of
    /// the clip. Returns null when no voice is free.
    virtual std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                               const SoundTransform* transform = nullptr);

    /// The decoded clip; empty for a streamed one.
    const std::vector<float>& samples() const { return *samples_; }
    int rate() const { return rate_; }
    bool streamed() const { return source_ != nullptr; }

protected:
    /// An empty clip; for subclasses (test doubles).
    Sound();

private:
    // Shared with the mixer's voices, which may outlive the Sound.
    std::shared_ptr<const std::vector<float>> samples_;  // interleaved stereo
    std::shared_ptr<OggSource> source_;                  // a streamed clip's file
    int rate_ = 44100;
};

class SoundChannel : public EventDispatcher {
public:
    ~SoundChannel() override;

    /// Playback position in ms within the clip.
    virtual double position() const;
    /// Ends playback at once; no completion event follows.
    virtual void stop();
    virtual SoundTransform get_soundTransform() const;
    /// Applies the volume and pan at once.
    virtual void set_soundTransform(const SoundTransform& t);
    /// True until the channel is stopped or its completion was delivered.
    virtual bool playing() const;

protected:
    /// A channel with no voice; for subclasses (test doubles).
    SoundChannel();

private:
    friend class Sound;
    friend void pumpSoundEvents();
    explicit SoundChannel(std::shared_ptr<audio::Voice> voice, const SoundTransform& transform);

    std::shared_ptr<audio::Voice> voice_;
    std::unique_ptr<SoundStream> stream_;  // a streamed clip's decoder, while it plays
    SoundTransform transform_;
    bool playing_ = false;
};

/// Delivers the completion events of channels that finished since the last
/// call. The application's loop calls it on the main thread every pass.
/// With no audio device open it also advances the silent output by the clock.
void pumpSoundEvents();

}  // namespace platform
