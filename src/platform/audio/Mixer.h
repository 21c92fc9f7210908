#pragma once
// The software mixer behind Sound and SoundChannel. Voices are mixed in
// float, clamped, and pulled by the output: the SDL audio callback when a
// device is open, otherwise a silent output that advances the voices by the
// clock whenever the main thread pumps sound events.
//
// Threads: every member function takes the mixer's mutex; render() is the
// only one the audio thread calls. Finished voices wait in a queue until the
// main thread takes them (takeFinished) and delivers their completions.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Sound.h"

namespace platform::audio {

/// One playing clip. Its fields belong to the mixer and are touched only
/// under the mixer's mutex.
struct Voice {
    std::shared_ptr<const std::vector<float>> samples;  // interleaved stereo
    int rate = 44100;
    double pos = 0;      // frames into the clip
    int loopsLeft = 0;   // repetitions still to play; negative: endless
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
    /// the voices when out is null. Called by the output.
    void render(float* out, int frames);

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
    void restartSilentClock();
    uint64_t silentNow(const void*& source);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::vector<std::shared_ptr<Voice>> finished_;
    int outputRate_ = 44100;
    bool attached_ = false;
    std::function<uint64_t()> clock_;
    const void* silentSource_ = nullptr;  // whose clock the silent output counted last
    bool silentFresh_ = true;             // the next advance only takes the start time
    uint64_t silentStartMs_ = 0;
    uint64_t silentFrames_ = 0;
};

}  // namespace platform::audio
