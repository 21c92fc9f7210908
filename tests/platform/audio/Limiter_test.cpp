/*
 * Tests for the audio limiter, feeding it interleaved stereo built by frames() and processed in
 * place. They check that quiet sound comes out unchanged but delayed by latency() frames, and that
 * a loud sine is scaled by one gain to just under CEILING rather than clipped. They also check
 * that the gain ramps down over the look-ahead before a spike, recovers with RELEASE_SECONDS, and
 * is back at 1 after silence.
 */
#include "platform/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using platform::audio::Limiter;

namespace {

constexpr int kRate = 44100;

/// Interleaved stereo frames of f(frame index), the same on both sides.
template <class F>
std::vector<float> frames(int count, F f) {
    // Converting to size_t before multiplying keeps the index arithmetic out of int overflow.
    std::vector<float> out(2 * size_t(count));
    for (int i = 0; i < count; ++i) out[2 * size_t(i)] = out[2 * size_t(i) + 1] = float(f(i));
    return out;
}

float sine(int i, double amplitude, double hz = 440) { return float(amplitude * std::sin(2 * M_PI * hz * i / kRate)); }

}  // namespace

TEST(Limiter, QuietSoundOnlyComesOutLater) {
    Limiter limiter(kRate);
    EXPECT_EQ(limiter.latency(), int(std::lround(kRate * Limiter::LOOKAHEAD_SECONDS)) - 1);
    const auto in = frames(4000, [](int i) { return sine(i, 0.85) + (i % 7 == 0 ? 0.04 : 0.0); });
    auto out = in;
    // In uneven pieces, as an audio device asks for them.
    for (int done = 0, piece = 1; done < 4000; done += piece, piece = piece * 3 + 1)
        limiter.process(out.data() + 2 * done, std::min(piece, 4000 - done));
    const size_t lag = size_t(limiter.latency());
    // The first lag frames (2 * lag floats) are the zeros of the delay. After that the output is
    // the input shifted by lag frames.
    for (size_t i = 0; i < 2 * lag; ++i) ASSERT_EQ(out[i], 0.0f);
    for (size_t i = 2 * lag; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * lag]) << i;
    EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(Limiter, ALoudSineComesOutAsAQuieterSineNotAClippedOne) {
    Limiter limiter(kRate);
    const auto in = frames(kRate / 2, [](int i) { return sine(i, 2.4); });  // four voices of 0.6 in step
    auto out = in;
    limiter.process(out.data(), kRate / 2);
    const size_t lag = size_t(limiter.latency());
    float peak = 0, worst = 0;
    for (size_t i = 0; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
    EXPECT_LE(peak, Limiter::CEILING);
    EXPECT_GT(peak, Limiter::CEILING * 0.99f);
    // Past the first cycles, one gain scales the whole wave: its shape is kept.
    const float gain = Limiter::CEILING / 2.4f;
    // This skips lag plus 441 frames (10 ms, about four cycles of 440 Hz) while the gain settles.
    for (size_t i = 2 * (lag + 441); i < out.size(); ++i)
        worst = std::max(worst, std::fabs(out[i] - gain * in[i - 2 * lag]));
    EXPECT_LT(worst, 0.01f);
}

TEST(Limiter, TheGainRampsDownBeforeAPeakAndRecoversWithTheRelease) {
    Limiter limiter(kRate);
    const int spike = 1000;
    auto out = frames(kRate, [&](int i) { return i == spike ? 4.0 : 0.5; });
    std::vector<float> gains(kRate);
    for (int i = 0; i < kRate; ++i) {
        limiter.process(out.data() + 2 * i, 1);
        gains[size_t(i)] = limiter.gain();
    }
    const int lag = limiter.latency();
    const float need = Limiter::CEILING / 4.0f;
    EXPECT_FLOAT_EQ(out[2 * size_t(spike + lag)], Limiter::CEILING);
    EXPECT_EQ(gains[size_t(spike + lag)], need);
    // Down in even steps over the look-ahead, no jump.
    float largestStep = 0;
    for (int i = lag; i < spike + lag; ++i)
        largestStep = std::max(largestStep, gains[size_t(i)] - gains[size_t(i) + 1]);
    // The total drop 1 - need, spread over lag + 1 even steps, bounds each step, with 0.1% slack.
    EXPECT_LE(largestStep, (1 - need) / float(lag + 1) * 1.001f);
    EXPECT_EQ(gains[size_t(spike - 1)], 1.0f);  // until the spike goes in, a look-ahead before it comes out
    // Up with the release's time constant.
    const auto at = [&](double seconds) { return gains[size_t(spike + lag + int(seconds * kRate))]; };
    // After one release time constant, the gain has closed 1 - 1/e of its gap to 1.
    EXPECT_NEAR(at(Limiter::RELEASE_SECONDS), 1 - (1 - need) * std::exp(-1.0), 0.02);
    EXPECT_GT(at(0.5), 0.99f);
}

TEST(Limiter, AfterSilenceItIsAtRestAgain) {
    Limiter limiter(kRate);
    auto loud = frames(400, [](int i) { return sine(i, 3.0); });
    limiter.process(loud.data(), 400);
    EXPECT_LT(limiter.gain(), 0.5f);
    // latency() + 2 silent frames flush the loud samples out of the look-ahead.
    auto silence = frames(limiter.latency() + 2, [](int) { return 0.0; });
    limiter.process(silence.data(), limiter.latency() + 2);
    auto quiet = frames(1, [](int) { return 0.5; });
    limiter.process(quiet.data(), 1);
    EXPECT_EQ(limiter.gain(), 1.0f);
}
