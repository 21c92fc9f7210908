/*
 * Mixes every playing voice into one stereo buffer under a single mutex. start and startStream add
 * voices to voices_; render() advances each one at its clip rate over the output rate, moves those
 * that finish to finished_ for takeFinished to hand out, and passes a real buffer through the
 * limiter. Decoded voices interpolate between neighbouring frames and count down their loops.
 * Streamed voices read a ring that the decoder fills through streamWrite and that marks each
 * restart of the clip. With no device attached, advanceSilent turns the time passed on a clock
 * into frames and calls render with a null buffer, so positions and completions still move.
 */
#include "platform/audio/Mixer.h"

#include "platform/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform::audio {

namespace {
// Milliseconds of the steady clock, the silent output's last fallback when no clock is set and no
// application exists.
uint64_t steadyMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A linear pan that only attenuates: pan 0.5 at volume 0.8 gives left 0.4 and right 0.8, and pan 0
// gives both sides the full volume. A negative volume counts as 0 too.
void gains(const SoundTransform& t, float& left, float& right) {
    double volume = t.volume >= 0 ? t.volume : 0;  // NaN counts as silence
    double pan = std::isnan(t.pan) ? 0 : std::clamp(t.pan, -1.0, 1.0);
    left = static_cast<float>(volume * (pan > 0 ? 1 - pan : 1));
    right = static_cast<float>(volume * (pan < 0 ? 1 + pan : 1));
}
}  // namespace

Mixer& Mixer::instance() {
    static Mixer* mixer = new Mixer();
    return *mixer;
}

Mixer::Mixer() {
    voices_.reserve(Sound::MAX_VOICES);
    finished_.reserve(Sound::MAX_VOICES);
}

std::shared_ptr<Voice> Mixer::start(std::shared_ptr<const std::vector<float>> samples, int rate, double startFrame,
                                    int loops, const SoundTransform& transform) {
    std::lock_guard lock(mutex_);
    // Finished voices not yet taken still count toward MAX_VOICES, so a full mixer frees slots
    // only when takeFinished or stop runs.
    if (static_cast<int>(voices_.size() + finished_.size()) >= Sound::MAX_VOICES) return nullptr;
    auto voice = std::make_shared<Voice>();
    // A null sample vector counts as zero frames here, so the start frame clamps to 0.
    const size_t frameCount = samples ? samples->size() / 2 : 0;
    const auto frames = static_cast<double>(frameCount);
    voice->samples = std::move(samples);
    voice->rate = rate;
    // A NaN start plays from the beginning. The clamp allows a start exactly at the end, which
    // finishes in the first render when no loops are left.
    voice->pos = std::isnan(startFrame) ? 0 : std::clamp(startFrame, 0.0, frames);
    // Every negative loop count becomes -1, the endless marker that advanceVoice tests.
    voice->loopsLeft = loops < 0 ? -1 : loops;
    gains(transform, voice->gainL, voice->gainR);
    voices_.push_back(voice);
    return voice;
}

std::shared_ptr<Voice> Mixer::startStream(int rate, double startFrame, size_t capacity,
                                          const SoundTransform& transform) {
    // The ring is built before the mutex is taken, so render() does not wait on this allocation; a
    // voice refused by the limit below frees its ring with it.
    auto voice = std::make_shared<Voice>();
    voice->stream = std::make_unique<StreamRing>();
    // At least one frame, so capacity() is never 0 for the modulo in streamWrite and
    // advanceStream.
    voice->stream->frames.assign(2 * std::max<size_t>(capacity, 1), 0.0f);
    voice->rate = rate;
    // The stream's length is not known here, so the start is only kept non-negative, not clamped
    // to an end.
    voice->pos = std::isnan(startFrame) ? 0 : std::max(startFrame, 0.0);
    gains(transform, voice->gainL, voice->gainR);
    std::lock_guard lock(mutex_);
    if (static_cast<int>(voices_.size() + finished_.size()) >= Sound::MAX_VOICES) return nullptr;
    voices_.push_back(voice);
    return voice;
}

size_t Mixer::streamSpace(const Voice& voice) const {
    std::lock_guard lock(mutex_);
    const StreamRing& ring = *voice.stream;
    // The free space is capacity minus the unread frames (written - read). It stays 0 once the
    // stream has ended and until advanceStream sets wanted, so decoding waits for playback to
    // begin.
    return ring.ended || !ring.wanted ? 0 : size_t(ring.capacity() - (ring.written - ring.read));
}

void Mixer::streamWrite(Voice& voice, const float* const* planes, int channels, size_t frames) {
    std::lock_guard lock(mutex_);
    StreamRing& ring = *voice.stream;
    // Frames beyond the free space are dropped; callers size their writes with streamSpace.
    frames = std::min<size_t>(frames, ring.capacity() - (ring.written - ring.read));
    const float* left = planes[0];
    const float* right = channels > 1 ? planes[1] : planes[0];
    const uint64_t capacity = ring.capacity();
    for (size_t i = 0; i < frames; ++i) {
        // written and read count up without wrapping, and their remainder by the capacity picks
        // the slot.
        float* frame = &ring.frames[2 * ((ring.written + i) % capacity)];
        frame[0] = left[i];
        frame[1] = right[i];
    }
    ring.written += frames;
}

bool Mixer::streamRestart(Voice& voice) {
    std::lock_guard lock(mutex_);
    StreamRing& ring = *voice.stream;
    // All four restart slots are taken. Otherwise the current count of written frames is queued as
    // the point where frame 0 of the clip follows.
    if (ring.restartCount == int(ring.restarts.size())) return false;
    ring.restarts[size_t(ring.restartCount++)] = ring.written;
    return true;
}

void Mixer::streamEnd(Voice& voice) {
    std::lock_guard lock(mutex_);
    voice.stream->ended = true;
}

void Mixer::stop(Voice& voice) {
    std::lock_guard lock(mutex_);
    auto drop = [&](std::vector<std::shared_ptr<Voice>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& v) { return v.get() == &voice; }),
                   list.end());
    };
    // Removing the voice from finished_ as well means a finished voice that was not yet taken is
    // never handed out by takeFinished.
    drop(voices_);
    drop(finished_);
}

void Mixer::setTransform(Voice& voice, const SoundTransform& transform) {
    std::lock_guard lock(mutex_);
    gains(transform, voice.gainL, voice.gainR);
}

double Mixer::position(const Voice& voice) const {
    std::lock_guard lock(mutex_);
    return voice.pos;
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size() + finished_.size());
}

void Mixer::takeFinished(std::vector<std::shared_ptr<Voice>>& out) {
    std::lock_guard lock(mutex_);
    // Appended in the order render() moved them, so completions are delivered in finishing order.
    out.insert(out.end(), finished_.begin(), finished_.end());
    finished_.clear();
}

namespace {
/// Brings the voice's position to the restarts its stream has passed.
void passRestarts(Voice& voice) {
    StreamRing& ring = *voice.stream;
    while (ring.restartCount > 0 && ring.restarts[0] <= ring.read) {
        // The position restarts from the frames read past the restart point. For example, with a
        // restart at 1000 and read at 1002 with frac 0.25, pos becomes 2.25.
        voice.pos = static_cast<double>(ring.read - ring.restarts[0]) + voice.frac;
        // Drops the oldest restart by shifting the rest forward. The loop handles several restarts
        // passed in one step.
        std::copy(ring.restarts.begin() + 1, ring.restarts.end(), ring.restarts.begin());
        --ring.restartCount;
    }
}
}  // namespace

void Mixer::advanceStream(Voice& voice, int frames, float* out) {
    StreamRing& ring = *voice.stream;
    const uint64_t capacity = ring.capacity();
    // Clip frames per output frame: a 22050 Hz stream on a 44100 Hz output gives 0.5, so each ring
    // frame is used for two output frames.
    const double step = static_cast<double>(voice.rate) / outputRate_;
    // Latches on the first real request, which opens streamSpace to the decoder.
    ring.wanted = ring.wanted || frames > 0;
    for (int i = 0; i < frames; ++i) {
        passRestarts(voice);
        if (ring.read >= ring.written) {
            // Played out, or waiting for the decoder.
            voice.finished = ring.ended;
            return;
        }
        const float* a = &ring.frames[2 * (ring.read % capacity)];
        float left = a[0], right = a[1];
        // Interpolating toward the next frame needs that frame. After streamEnd the last frame is
        // used unmixed with a neighbour; before it, the voice waits.
        if (voice.frac > 0) {
            if (ring.read + 1 < ring.written) {
                const float* b = &ring.frames[2 * ((ring.read + 1) % capacity)];
                const float f = static_cast<float>(voice.frac);
                left += (b[0] - left) * f;
                right += (b[1] - right) * f;
            } else if (!ring.ended) {
                return;  // the next frame is not decoded yet
            }
        }
        if (out) {
            out[2 * size_t(i)] += left * voice.gainL;
            out[2 * size_t(i) + 1] += right * voice.gainR;
        }
        voice.pos += step;
        // pos tracks the clip while frac carries the part of a ring frame not yet consumed. With
        // step 0.5, frac goes 0.5 (read stays) and then 1.0 (read advances by one, frac back to
        // 0).
        voice.frac += step;
        const double whole = std::floor(voice.frac);
        voice.frac -= whole;
        // Clamped so read never passes written, even for a step above 1.
        ring.read = std::min(ring.read + static_cast<uint64_t>(whole), ring.written);
    }
    // Checked once more after the loop, so a restart reached by the last step already shows in
    // position().
    passRestarts(voice);
    if (ring.ended && ring.read >= ring.written) voice.finished = true;
}

void Mixer::advanceVoice(Voice& voice, int frames, float* out) {
    if (voice.stream) {
        advanceStream(voice, frames, out);
        return;
    }
    const auto& samples = *voice.samples;
    const size_t length = samples.size() / 2;
    if (length == 0) {
        voice.finished = true;
        return;
    }
    const double n = static_cast<double>(length);
    const double step = static_cast<double>(voice.rate) / outputRate_;
    // Silent advance: no samples are read, so the position is computed in one jump.
    if (!out) {
        // Position only: jump straight to where the frames lead.
        double p = voice.pos + step * frames;
        if (p >= n) {
            // For example, with 100 frames, pos 90, step 0.5 and 40 frames, p is 110 and wraps is
            // 1. With 2 loops left this gives 1 loop left and p 10. With 0 loops left, 1 wrap is
            // more than remain, so the voice ends at 100.
            const double wraps = std::floor(p / n);
            if (voice.loopsLeft < 0) {
                p = std::fmod(p, n);
            } else if (wraps <= voice.loopsLeft) {
                voice.loopsLeft -= static_cast<int>(wraps);
                p -= wraps * n;
            } else {
                p = n;
                voice.finished = true;
            }
        }
        voice.pos = p;
        return;
    }
    float* frame = out;
    for (int i = 0; i < frames; ++i, frame += 2) {
        if (voice.pos >= n) {
            if (voice.loopsLeft == 0) {
                voice.pos = n;
                voice.finished = true;
                return;
            }
            if (voice.loopsLeft > 0) --voice.loopsLeft;
            // The modulo keeps the position inside the clip even when one step passes its end more
            // than once.
            voice.pos = std::fmod(voice.pos - n, n);
        }
        const size_t a = static_cast<size_t>(voice.pos);
        // The last frame interpolates toward frame 0 when another repetition follows, and
        // otherwise toward itself, so the tail does not blend with the clip's start.
        const size_t b = a + 1 < length ? a + 1 : (voice.loopsLeft != 0 ? 0 : a);
        const float f = static_cast<float>(voice.pos - static_cast<double>(a));
        const float left = samples[2 * a] + (samples[2 * b] - samples[2 * a]) * f;
        const float right = samples[2 * a + 1] + (samples[2 * b + 1] - samples[2 * a + 1]) * f;
        frame[0] += left * voice.gainL;
        frame[1] += right * voice.gainR;
        voice.pos += step;
    }
    // A voice that reached its end on its last repetition finishes in this render, not one render
    // later.
    if (voice.pos >= n && voice.loopsLeft == 0) {
        voice.pos = n;
        voice.finished = true;
    }
}

void Mixer::render(float* out, int frames) {
    std::lock_guard lock(mutex_);
    if (frames <= 0) return;
    // The buffer is zeroed first because every voice adds into it.
    if (out) std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    for (size_t i = 0; i < voices_.size();) {
        Voice& voice = *voices_[i];
        advanceVoice(voice, frames, out);
        if (voice.finished) {
            finished_.push_back(std::move(voices_[i]));
            // Erasing in place keeps the remaining voices' order; i is not advanced because the
            // next voice now sits at index i.
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Only a real buffer goes through the limiter; silent advances leave its state as it was.
    if (out) limiter_.process(out, frames);
}

int Mixer::latency() const {
    std::lock_guard lock(mutex_);
    return limiter_.latency();
}

void Mixer::attachOutput(int rate) {
    std::lock_guard lock(mutex_);
    attached_ = true;
    // A non-positive rate falls back to 44100. The limiter is reset to that rate so its look-ahead
    // matches the device.
    outputRate_ = rate > 0 ? rate : 44100;
    limiter_.setRate(outputRate_);
}

void Mixer::detachOutput() {
    std::lock_guard lock(mutex_);
    attached_ = false;
    // Counting restarts from the next advanceSilent, so time spent with a device is not replayed
    // as silent frames.
    restartSilentClock();
}

bool Mixer::outputAttached() const {
    std::lock_guard lock(mutex_);
    return attached_;
}

int Mixer::outputRate() const {
    std::lock_guard lock(mutex_);
    return outputRate_;
}

// Runs with the mutex already held, from detachOutput and setClock.
void Mixer::restartSilentClock() { silentFresh_ = true; }

// source names whose clock was read: the address of clock_, the application, or null for the
// steady clock. advanceSilent restarts its count when this changes.
uint64_t Mixer::silentNow(const void*& source) {
    if (clock_) {
        source = &clock_;
        return clock_();
    }
    if (Application::exists()) {
        Application& app = Application::current();
        source = &app;
        return app.backend().nowMs();
    }
    source = nullptr;
    return steadyMs();
}

void Mixer::advanceSilent() {
    int frames = 0;
    {
        std::lock_guard lock(mutex_);
        // With a device attached, the audio callback drives render(), and the clock is not
        // consulted.
        if (attached_) return;
        const void* source = nullptr;
        const uint64_t now = silentNow(source);
        // A first call, a different clock, or time going backwards only records the start. For
        // example, a new application's clock is not compared with the old one's.
        if (silentFresh_ || source != silentSource_ || now < silentStartMs_) {
            // A new clock: count from here.
            silentFresh_ = false;
            silentSource_ = source;
            silentStartMs_ = now;
            silentFrames_ = 0;
            return;
        }
        // Frames due since the start. For example, 1500 ms at 44100 Hz gives 66150, of which only
        // those beyond silentFrames_ are advanced.
        const uint64_t due = (now - silentStartMs_) * static_cast<uint64_t>(outputRate_) / 1000;
        if (due <= silentFrames_) return;
        // Capped at 2^30 so the count fits the int that render() takes.
        const uint64_t missing = std::min<uint64_t>(due - silentFrames_, 1u << 30);
        silentFrames_ = due;
        frames = static_cast<int>(missing);
    }
    // Called after the lock is released, because render() takes the same non-recursive mutex
    // itself.
    render(nullptr, frames);
}

void Mixer::setClock(std::function<uint64_t()> nowMs) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(nowMs);
    restartSilentClock();
}

}  // namespace platform::audio
