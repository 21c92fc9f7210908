#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/Assets.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/OggFixture.h"
#include "platform/audio/Mixer.h"
#include "platform/sdl/SdlAudio.h"

using platform::Event;
using platform::Sound;
using platform::SoundChannel;
using platform::SoundError;
using platform::SoundTransform;
using platform::audio::Mixer;

namespace {

// A clip of `ms` milliseconds at 1000 Hz, every sample `value`.
std::shared_ptr<Sound> clip(int ms, float value = 0.25f) {
    return Sound::fromSamples(std::vector<float>(2 * static_cast<size_t>(ms), value), 1000);
}

// A committed Ogg file of tests/platform/sound/:
// - "declares-too-long.ogg": 8 s of sine (22,050 Hz mono, oggenc -q 0) whose
//   last page declares 2^28 - 1 frames, about 200 minutes (its checksum made anew);
// - "cut-short.ogg": the same 8 s cut 1,000 bytes into its last page.
std::vector<uint8_t> fixture(const char* name) {
    std::ifstream in(std::filesystem::path(VORNIK_SOURCE_DIR) / "tests/platform/sound" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes the heap hands out now (0 where the allocator does not say, as under the sanitizers).
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Silent output driven by a fake clock; every test leaves no voice behind.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        now = 0;
        Mixer::instance().setClock([this] { return now; });
        platform::pumpSoundEvents();  // the silent output counts from here
        std::vector<float> silence(2 * 1024);
        Mixer::instance().render(silence.data(), 1024);  // the limiter at rest, its look-ahead empty
    }
    void TearDown() override {
        for (auto& c : keep) c->stop();
        platform::pumpSoundEvents();
        EXPECT_EQ(Mixer::instance().voiceCount(), 0);
        Mixer::instance().setClock(nullptr);
    }
    void advance(uint64_t ms) {
        now += ms;
        platform::pumpSoundEvents();
    }
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double start = 0, int loops = 0,
                                       const SoundTransform* t = nullptr) {
        auto channel = sound->play(start, loops, t);
        if (channel) keep.push_back(channel);
        return channel;
    }

    uint64_t now = 0;
    std::vector<std::shared_ptr<SoundChannel>> keep;
};

TEST_F(SoundTest, GeneratedClipsCheckTheirShape) {
    EXPECT_DOUBLE_EQ(clip(250)->length(), 250);
    EXPECT_DOUBLE_EQ(Sound::fromSamples(std::vector<float>(44100 * 2), 44100)->length(), 1000);
    EXPECT_THROW(Sound::fromSamples({0.f, 0.f}, 0), SoundError);
    EXPECT_THROW(Sound::fromSamples({0.f, 0.f, 0.f}, 1000), SoundError);
}

TEST_F(SoundTest, BrokenOggGivesAClearError) {
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {'O', 'g', 'g', 'S'},
        std::vector<uint8_t>(4096, 0xAB),
    };
    for (const auto& bytes : broken) {
        try {
            Sound::fromOgg(bytes);
            ADD_FAILURE() << "decoded " << bytes.size() << " bad bytes";
        } catch (const SoundError& e) {
            EXPECT_NE(std::string(e.what()).find("Could not decode sound"), std::string::npos);
        }
    }
}

TEST_F(SoundTest, OggDecodesToStereoAtItsRateAndSurvivesTruncation) {
    auto mono = oggfixture::sine(11025, 22050, 1);
    auto stereo = oggfixture::sine(4410, 44100, 2);
    if (!mono || !stereo) GTEST_SKIP() << "no Ogg Vorbis encoder installed";

    auto a = Sound::fromOgg(*mono);
    EXPECT_EQ(a->rate(), 22050);
    EXPECT_NEAR(a->length(), 500, 1);
    bool differs = false, loud = false;
    for (size_t i = 0; i + 1 < a->samples().size(); i += 2) {
        differs |= a->samples()[i] != a->samples()[i + 1];
        loud |= a->samples()[i] > 0.3f;
    }
    EXPECT_FALSE(differs);  // mono feeds both sides
    EXPECT_TRUE(loud);

    auto b = Sound::fromOgg(*stereo);
    EXPECT_EQ(b->rate(), 44100);
    EXPECT_NEAR(b->length(), 100, 1);

    // Cut in the middle of the audio: what decodes is kept, or a clear error; never a crash.
    std::vector<uint8_t> cut(mono->begin(), mono->begin() + static_cast<long>(mono->size() * 2 / 3));
    try {
        auto partial = Sound::fromOgg(cut);
        EXPECT_LT(partial->length(), 500);
    } catch (const SoundError&) {
    }
}

TEST_F(SoundTest, ADeclaredLengthIsOnlyAHint) {
    // 12 KB that claim 200 minutes: 2 GiB of samples, were the claim believed.
    const auto bytes = fixture("declares-too-long.ogg");
    ASSERT_FALSE(bytes.empty());
    const size_t before = heapInUse();
    auto sound = Sound::fromOgg(bytes, "declares-too-long.ogg");
    EXPECT_LT(heapInUse() - before, size_t(4) << 20);
    EXPECT_NEAR(sound->length(), 8000, 50);
}

TEST_F(SoundTest, ACutShortOggPlaysWhatIsThereAndSaysSoOnceNamingTheFile) {
    std::vector<std::string> traced;
    auto previous = platform::Lib::setTraceHandler([&](const std::string& s) { traced.push_back(s); });
    const platform::DirectoryAssetLibrary folder(VORNIK_SOURCE_DIR "/tests/platform/sound");
    auto sound = folder.getSound("cut-short.ogg");
    if (auto whole = oggfixture::sine(2205, 22050, 1)) Sound::fromOgg(*whole, "whole.ogg");
    platform::Lib::setTraceHandler(previous);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->length(), 4110, 10);  // the whole pages
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0], "Warning: the sound file \"" VORNIK_SOURCE_DIR
                         "/tests/platform/sound/cut-short.ogg\" is cut short; it plays what is there.");
}

TEST_F(SoundTest, LongClipsStreamAsTheyPlayAndLoopAsDecodedClipsDo) {
    static const auto bytes = oggfixture::sine(44100 * 11, 44100, 1);  // just over the decoded limit
    if (!bytes) GTEST_SKIP() << "no Ogg Vorbis encoder installed";
    const std::vector<float> clip = oggfixture::decodeFirstChannel(*bytes);
    const size_t frames = clip.size();
    ASSERT_EQ(frames, 44100u * 11);

    const int chunk = 1024;
    std::vector<float> out, piece(2 * chunk);
    out.reserve(2 * (2 * frames + 24 * chunk));
    const size_t before = heapInUse();
    auto sound = Sound::fromOgg(*bytes, "long.ogg");
    EXPECT_TRUE(sound->streamed());
    EXPECT_NEAR(sound->length(), 11000, 1);
    auto channel = play(sound, 0, 1);  // twice
    int done = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++done; });

    // The device takes 1,024 frames at a time; the main thread pumps between.
    auto render = [&](int n) {
        Mixer::instance().render(piece.data(), n);
        out.insert(out.end(), piece.begin(), piece.begin() + 2 * n);
    };
    // Nothing is decoded before the playback asks for sound: it waits, silent.
    platform::pumpSoundEvents();
    render(chunk);
    EXPECT_EQ(channel->position(), 0);
    out.clear();
    // Pumped once, it plays the decoder's head start and waits again.
    platform::pumpSoundEvents();
    for (int i = 0; i < 12; ++i) render(chunk);
    const double waiting = channel->position();
    EXPECT_GT(waiting, 50);
    render(chunk);
    EXPECT_EQ(channel->position(), waiting);
    const size_t played = size_t(waiting * 44.1 + 0.5) + size_t(Mixer::instance().latency());
    EXPECT_EQ(out[2 * played], 0.0f);
    out.resize(2 * played);
    // Pumped, it goes on from there (after the look-ahead's share of the
    // wait): the clip twice, joined without a seam, then its end.
    platform::pumpSoundEvents();
    render(chunk);
    out.erase(out.begin() + long(2 * played), out.begin() + long(2 * (played + size_t(Mixer::instance().latency()))));
    while (done == 0 && out.size() < 2 * (2 * frames + 20 * chunk)) {
        platform::pumpSoundEvents();
        render(chunk);
    }
    EXPECT_LT(heapInUse() - before, size_t(2) << 20);  // the file, a decoder and its ring
    EXPECT_EQ(done, 1);
    ASSERT_GE(out.size(), 4 * frames);
    size_t mismatches = 0;
    const size_t lag = size_t(Mixer::instance().latency());
    for (size_t i = 0; i < 2 * frames; ++i)
        mismatches += out[2 * (i + lag)] != clip[i % frames] || out[2 * (i + lag) + 1] != clip[i % frames];
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(std::count(out.begin() + long(4 * frames + 2 * lag), out.end(), 0.0f),
              long(out.size() - 4 * frames - 2 * lag));

    // Started in the middle, as resuming does.
    auto later = play(sound, 5000);
    EXPECT_NEAR(later->position(), 5000, 0.01);
    Mixer::instance().render(piece.data(), chunk);
    platform::pumpSoundEvents();
    Mixer::instance().render(piece.data(), chunk);
    EXPECT_EQ(piece[2 * lag], clip[5 * 44100]);
    EXPECT_EQ(piece[2 * (chunk - 1)], clip[5 * 44100 + chunk - 1 - lag]);
}

TEST_F(SoundTest, SilentOutputAdvancesByTheClockAndCompletesOnThePump) {
    auto channel = play(clip(100));
    ASSERT_TRUE(channel);
    int done = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](Event& e) {
        ++done;
        EXPECT_EQ(e.type, "soundComplete");
    });
    advance(40);
    EXPECT_NEAR(channel->position(), 40, 0.01);
    EXPECT_TRUE(channel->playing());
    advance(70);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(channel->playing());
    EXPECT_NEAR(channel->position(), 100, 0.01);
    advance(500);
    EXPECT_EQ(done, 1);
}

TEST_F(SoundTest, StartTimeAndLoopCounts) {
    struct Case {
        double start;
        int loops;
        uint64_t notYet, done;  // ms after which it still plays / has completed
    };
    const std::vector<Case> cases = {
        {0, 0, 99, 101},  {60, 0, 39, 41},
        {0, 2, 299, 301}, {60, 1, 139, 141},  // the repetition starts from the beginning
        {500, 0, 0, 1},                       // past the end: over at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.loops);
        auto channel = play(clip(100), c.start, c.loops);
        int done = 0;
        channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++done; });
        advance(c.notYet);
        EXPECT_EQ(done, 0);
        advance(c.done - c.notYet);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(SoundTest, EndlessLoopsWrapTheirPositionAndNeverComplete) {
    auto channel = play(clip(100), 0, -1);
    int done = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++done; });
    advance(1030);
    EXPECT_NEAR(channel->position(), 30, 0.01);
    EXPECT_EQ(done, 0);

    // An empty clip cannot loop forever inside the mixer.
    auto empty = play(Sound::fromSamples({}, 1000), 0, -1);
    int emptyDone = 0;
    empty->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++emptyDone; });
    advance(1);
    EXPECT_EQ(emptyDone, 1);
}

TEST_F(SoundTest, StopFreezesThePositionAndCancelsTheCompletion) {
    auto channel = play(clip(100));
    int done = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++done; });
    advance(30);
    channel->stop();
    EXPECT_FALSE(channel->playing());
    advance(200);
    EXPECT_NEAR(channel->position(), 30, 0.01);
    EXPECT_EQ(done, 0);

    // Finished in the mixer but stopped before the pump: still no completion.
    auto late = play(clip(10));
    int lateDone = 0;
    late->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++lateDone; });
    now += 50;
    Mixer::instance().advanceSilent();
    late->stop();
    platform::pumpSoundEvents();
    EXPECT_EQ(lateDone, 0);
}

TEST_F(SoundTest, ADroppedChannelStillPlaysToItsEnd) {
    int done = 0;
    {
        auto channel = clip(50)->play();
        channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++done; });
    }
    EXPECT_EQ(Mixer::instance().voiceCount(), 1);
    advance(60);
    EXPECT_EQ(done, 1);
}

TEST_F(SoundTest, VoiceLimit) {
    auto sound = clip(1000);
    for (int i = 0; i < Sound::MAX_VOICES; ++i) ASSERT_TRUE(play(sound)) << i;
    EXPECT_EQ(sound->play(), nullptr);
    keep.front()->stop();
    EXPECT_TRUE(play(sound));
}

TEST_F(SoundTest, MixingAppliesVolumeAboveOnePanAndKeepsTheSumUnderFullScale) {
    // Render directly: the silent clock is not used here. What comes out
    // lags by the limiter's look-ahead.
    const int lag = Mixer::instance().latency();
    std::vector<float> out(2 * size_t(lag + 4));
    auto last = [&] {
        Mixer::instance().render(out.data(), lag + 4);
        return std::make_pair(out[out.size() - 2], out.back());
    };
    auto sound = clip(1000, 0.25f);
    const SoundTransform loudRight(2, 0.5);
    auto a = play(sound, 0, 0, &loudRight);
    EXPECT_EQ(last(), std::make_pair(0.25f, 0.5f));  // left 0.25 × 2 × (1 − 0.5), right 0.25 × 2

    a->set_soundTransform(SoundTransform(1, -1));
    EXPECT_EQ(a->get_soundTransform().pan, -1);
    EXPECT_EQ(last(), std::make_pair(0.25f, 0.0f));

    // 0.25 + 2 at once: turned down to the limiter's ceiling, never clamped at 1.
    const SoundTransform loud(8, 0);
    auto b = play(sound, 0, 0, &loud);
    const auto [left, right] = last();
    EXPECT_NEAR(left, platform::audio::Limiter::CEILING, 1e-6);
    EXPECT_NEAR(right, 2 * platform::audio::Limiter::CEILING / 2.25f, 1e-6);
    b->stop();
    a->stop();
    EXPECT_EQ(last(), std::make_pair(0.0f, 0.0f));
}

TEST_F(SoundTest, WithoutADeviceAHeadlessApplicationsClockDrivesPlayback) {
    Mixer::instance().setClock(nullptr);
    platform::HeadlessApp headless;
    headless.start();
    headless.frame(0);
    auto channel = play(clip(100));
    int done = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) { ++done; });
    headless.frame(50);
    EXPECT_NEAR(channel->position(), 50, 0.01);
    headless.frame(49);
    EXPECT_EQ(done, 0);
    headless.frame(2);
    EXPECT_EQ(done, 1);
}

TEST_F(SoundTest, OutputDeviceUnderTheDummyDriverDeliversCompletionsOnTheMainThread) {
    const bool opened = platform::sdl::openAudioDevice();
    Mixer::instance().setClock(nullptr);  // real time, whichever output runs
    auto channel = play(Sound::fromSamples(std::vector<float>(2 * 2205, 0.1f), 44100));  // 50 ms
    ASSERT_TRUE(channel);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id seenOn;
    int done = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, [&](Event&) {
        ++done;
        seenOn = std::this_thread::get_id();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (done == 0 && std::chrono::steady_clock::now() < deadline) {
        platform::pumpSoundEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(done, 1) << (opened ? "device open" : "silent output");
    EXPECT_EQ(seenOn, mainThread);
    platform::sdl::closeAudioDevice();
    EXPECT_FALSE(Mixer::instance().outputAttached());
}

}  // namespace
