#pragma once
// The software mixer behind Sound and SoundChannel. Voices are mixed in
// float, kept under full scale by a look-ahead limiter, and pulled by the output: the SDL audio callback when a
// device is open, otherwise a silent output that advances the voices by the
// clock whenever the main thread pumps sound events.
//
// Threads: every member function takes the mixer's mutex; render() is the
// only one the audio thread calls. Finished voices wait in a queue until the
// main thread takes them (takeFinished) and delivers their completions.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Sound.h"
#include "platform/audio/Limiter.h"

namespace platform::audio {

/// The frames of a streamed clip on their way from its decoder (the main
/// thread, ahead of playback) to the mixer: a ring of fixed size.
struct StreamRing {
    std::vector<float> frames;  // interleaved stereo; sized once, before mixing
    uint64_t written = 0;       // frames written since the start
    uint64_t read = 0;          // frames mixed (or passed silently) since the start
    /// Counts of written frames at which the clip starts again from its
    /// beginning (a loop), oldest first.
    std::array<uint64_t, 4> restarts{};
    int restartCount = 0;
    bool ended = false;   // nothing follows the written frames
    bool wanted = false;  // the playback has asked for frames: decoding may start
    uint64_t capacity() const { return frames.size() / 2; }
};

/// One playing clip: decoded samples, or a stream. Its fields belong to the
/// mixer and are touched only under the mixer's mutex.
struct Voice {
    std::shared_ptr<const std::vector<float>> samples;  // interleaved stereo; null for a stream
    std::unique_ptr<StreamRing> stream;                 // null for decoded samples
    int rate = 44100;
    double pos = 0;     // frames into the clip
    double frac = 0;    // a stream's position between its frames read and the next
    int loopsLeft = 0;  // repetitions still to play; negative: endless (a stream's decoder loops itself)
    float gainL = 1, gainR = 1;
    bool finished = false;  // reached its end in the mixer
};

class Mixer {
public:
    /// The process-wide mixer (never destroyed, so that late callbacks stay safe).
    static Mixer& instance();

    /// A new voice at startFrame of the clip, or null when MAX_VOICES are in use.
    std::shared_ptr<Voice> start(std::shared_ptr<const std::vector<float>> samples, int rate, double startFrame,
                                 int loops, const SoundTransform& transform);
    /// A voice of a streamed clip from startFrame on, with a ring of
    /// `capacity` frames that the stream calls below fill; it plays what is
    /// written and waits (silent) when the ring runs dry.
    std::shared_ptr<Voice> startStream(int rate, double startFrame, size_t capacity, const SoundTransform& transform);
    /// Frames the stream's ring can take now: none before its playback
    /// first asks for frames (by the output device or the silent output).
    size_t streamSpace(const Voice& voice) const;
    /// Appends frames given as one plane per channel (one channel feeds both sides).
    void streamWrite(Voice& voice, const float* const* planes, int channels, size_t frames);
    /// The next frame written is the clip's first again. False, changing
    /// nothing, while the ring holds as many restarts as it can.
    bool streamRestart(Voice& voice);
    /// No frames follow: the voice finishes when it has played what is written.
    void streamEnd(Voice& voice);
    /// Takes the voice out of the mix; it never finishes afterwards.
    void stop(Voice& voice);
    void setTransform(Voice& voice, const SoundTransform& transform);
    /// The voice's position in frames of its clip.
    double position(const Voice& voice) const;
    /// Voices mixing or finished but not yet taken.
    int voiceCount() const;

    /// Voices that finished since the last call, in the order they finished.
    void takeFinished(std::vector<std::shared_ptr<Voice>>& out);

    /// Mixes `frames` stereo frames into out (overwritten), or only advances
    /// the voices when out is null. Called by the output. What comes out
    /// lags by latency() frames, the limiter's look-ahead.
    void render(float* out, int frames);
    int latency() const;

    /// A device now pulls frames at `rate` Hz.
    void attachOutput(int rate);
    /// The device is gone: the silent output takes over from now.
    void detachOutput();
    bool outputAttached() const;
    int outputRate() const;
    /// Without a device, advances the voices by the time passed on the clock
    /// since the silent output started.
    void advanceSilent();
    /// The clock of the silent output in ms; tests set their own. By default
    /// (or when given null) it is the running application's clock (a
    /// headless application's fake clock included), else a steady clock.
    void setClock(std::function<uint64_t()> nowMs);

private:
    Mixer();
    void advanceVoice(Voice& voice, int frames, float* out);
    void advanceStream(Voice& voice, int frames, float* out);
    void restartSilentClock();
    uint64_t silentNow(const void*& source);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::vector<std::shared_ptr<Voice>> finished_;
    Limiter limiter_;
    int outputRate_ = 44100;
    bool attached_ = false;
    std::function<uint64_t()> clock_;
    const void* silentSource_ = nullptr;  // whose clock the silent output counted last
    bool silentFresh_ = true;             // the next advance only takes the start time
    uint64_t silentStartMs_ = 0;
    uint64_t silentFrames_ = 0;
};

}  // namespace platform::audio
