#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
constexpr size_t kMaxLookahead = size_t(Limiter::MAX_RATE * Limiter::LOOKAHEAD_SECONDS) + 1;
}

Limiter::Limiter(int rate)
    : delay_(2 * kMaxLookahead),
      need_(kMaxLookahead),
      minAt_(kMaxLookahead),
      minNeed_(kMaxLookahead),
      held_(kMaxLookahead) {
    setRate(rate);
}

void Limiter::setRate(int rate) {
    rate = std::clamp(rate, 1, MAX_RATE);
    lookahead_ = std::clamp(int(std::lround(rate * LOOKAHEAD_SECONDS)), 1, int(kMaxLookahead));
    release_ = 1 - std::exp(-1 / (RELEASE_SECONDS * rate));
    reset();
}

void Limiter::reset() {
    std::fill(delay_.begin(), delay_.end(), 0.0f);
    std::fill(need_.begin(), need_.end(), 1.0f);
    std::fill(held_.begin(), held_.end(), 1.0f);
    heldSum_ = lookahead_;
    minFirst_ = minCount_ = 0;
    gain_ = lastGain_ = 1;
    taken_ = 0;
    silent_ = 0;
}

void Limiter::process(float* frames, int count) {
    const size_t look = size_t(lookahead_);
    float* frame = frames;
    for (int i = 0; i < count; ++i, frame += 2) {
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        // After a look-ahead of silence nothing loud waits: back at rest.
        silent_ = peak == 0 ? silent_ + 1 : 0;
        if (silent_ > lookahead_ && gain_ != 1) reset();
        // The largest gain this frame stands (0 for a frame that is not a number).
        const float need = peak <= CEILING ? 1.0f : (peak > CEILING ? CEILING / peak : 0.0f);

        // The smallest need among the last `look` frames.
        while (minCount_ > 0 && !(minNeed_[(minFirst_ + minCount_ - 1) % look] < need)) --minCount_;
        minAt_[(minFirst_ + minCount_) % look] = taken_;
        minNeed_[(minFirst_ + minCount_) % look] = need;
        ++minCount_;
        while (minAt_[minFirst_] + look <= taken_) {
            minFirst_ = (minFirst_ + 1) % look;
            --minCount_;
        }
        const float held = minNeed_[minFirst_];

        // Averaged over the look-ahead, it ramps down to a peak's need by the
        // time that peak comes out, and holds there while it passes.
        const size_t slot = size_t(taken_ % look);
        heldSum_ += double(held) - double(held_[slot]);
        held_[slot] = held;
        const float target = float(heldSum_ / double(look));
        if (target < gain_) gain_ = target;
        else gain_ = target - gain_ < 1e-6f ? target : gain_ + float((target - gain_) * release_);

        // Frame n goes in, frame n - (look - 1) comes out.
        delay_[2 * slot] = frame[0];
        delay_[2 * slot + 1] = frame[1];
        need_[slot] = need;
        const size_t out = (slot + 1) % look;
        lastGain_ = std::min(gain_, need_[out]);
        const float left = delay_[2 * out], right = delay_[2 * out + 1];
        frame[0] = lastGain_ == 0 ? 0.0f : left * lastGain_;
        frame[1] = lastGain_ == 0 ? 0.0f : right * lastGain_;
        ++taken_;
    }
}

}  // namespace platform::audio
