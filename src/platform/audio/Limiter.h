#pragma once
// A look-ahead peak limiter for the mix: interleaved stereo float frames go
// in, and come out a few milliseconds later never beyond CEILING. The gain
// that keeps them there is smooth: it falls along a ramp as long as the
// look-ahead, ending at the peak that asked for it, and recovers with a
// release time. It allocates only when made, so the audio callback may run it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::audio {

class Limiter {
public:
    /// The loudest sample put out: about -1 dBFS.
    static constexpr float CEILING = 0.89f;
    static constexpr double LOOKAHEAD_SECONDS = 0.003;
    /// The time constant of the gain's recovery.
    static constexpr double RELEASE_SECONDS = 0.1;
    /// The highest rate whose look-ahead fits the buffers made up front.
    static constexpr int MAX_RATE = 192000;

    explicit Limiter(int rate = 44100);
    /// Sets the rate in frames per second (clamped to 1..MAX_RATE) and returns to rest.
    void setRate(int rate);
    /// Back at rest: unity gain, nothing waiting.
    void reset();
    /// Limits `count` frames in place; the output lags by latency() frames.
    void process(float* frames, int count);
    int latency() const { return lookahead_ - 1; }
    /// The gain on the last frame put out (at most 1).
    float gain() const { return lastGain_; }

private:
    int lookahead_ = 1;         // frames
    double release_ = 0;        // share of the gap to the target recovered per frame
    uint64_t taken_ = 0;        // frames taken in
    int silent_ = 0;            // silent frames taken in a row
    std::vector<float> delay_;  // the waiting frames, a ring of lookahead_ frames
    std::vector<float> need_;   // each waiting frame's own largest gain
    // The smallest need of the last lookahead_ frames: a deque of candidates.
    std::vector<uint64_t> minAt_;
    std::vector<float> minNeed_;
    size_t minFirst_ = 0, minCount_ = 0;
    // That smallest need over the last lookahead_ frames, averaged: the ramp.
    std::vector<float> held_;
    double heldSum_ = 0;
    float gain_ = 1;
    float lastGain_ = 1;
};

}  // namespace platform::audio
