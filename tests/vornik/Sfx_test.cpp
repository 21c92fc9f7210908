/*
 * Checks Sfx, a sound effect that plays through a platform Sound, against fakes: FakeSound hands
 * out one FakeChannel per play, and each channel records its start, loop count and transform,
 * counts later transform changes and fires SOUND_COMPLETE when finish is called. An effect's
 * volume is scaled by a per-type volume and its pan combined with a per-type pan. Those type
 * settings sit in static tables shared by every Sfx, along with a per-type list of playing effects
 * that inList counts. TearDown clears those tables so that settings and lists do not carry into
 * the next test. The last test plays a generated clip through the SDL audio device and waits for
 * its completion.
 */
#include "vornik/Sfx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Assets.h"
#include "platform/OggFixture.h"
#include "platform/audio/Mixer.h"
#include "platform/sdl/SdlAudio.h"

using platform::Event;
using platform::SoundChannel;
using platform::SoundTransform;
using vornik::Sfx;

namespace {

// A channel that records what the effect does to it and finishes on demand.
class FakeChannel : public SoundChannel {
public:
    FakeChannel(double start, int loops, SoundTransform t) : start(start), loops(loops), transform(t) {}
    // The position is whatever the test last set, in milliseconds, as get_position turning 1500
    // into 1.5 shows.
    double position() const override { return pos; }
    void stop() override { stopped = true; }
    SoundTransform get_soundTransform() const override { return transform; }
    // assigned counts only later transform changes; the transform given to play is stored by the
    // constructor and is not counted.
    void set_soundTransform(const SoundTransform& t) override {
        transform = t;
        ++assigned;
    }
    bool playing() const override { return !stopped; }
    // Stands in for the end of playback by dispatching SOUND_COMPLETE to whatever listener the
    // effect added.
    void finish() {
        Event event(Event::SOUND_COMPLETE);
        dispatchEvent(event);
    }

    double start;
    int loops;
    SoundTransform transform;
    double pos = 0;
    bool stopped = false;
    int assigned = 0;
};

class FakeSound : public platform::Sound {
public:
    // 2500 ms, which the effect reports as a length of 2.5 seconds.
    double length() const override { return 2500; }
    std::shared_ptr<SoundChannel> play(double start, int loops, const SoundTransform* t) override {
        // refuse makes play return no channel, for the test that checks the effect then stays
        // idle.
        if (refuse) return nullptr;
        // Every play makes a new channel and keeps it, so tests can still inspect channels that
        // were replaced; a null transform becomes a default one.
        channels.push_back(std::make_shared<FakeChannel>(start, loops, t ? *t : SoundTransform()));
        return channels.back();
    }
    FakeChannel& last() { return *channels.back(); }

    std::vector<std::shared_ptr<FakeChannel>> channels;
    bool refuse = false;
};

// Counts rather than finds, so an effect listed twice shows up as 2, and a type with no list yet
// counts as 0.
int inList(const std::string& type, const Sfx* sfx) {
    auto it = Sfx::_typePlaying.find(type);
    if (it == Sfx::_typePlaying.end()) return 0;
    return static_cast<int>(std::count(it->second.begin(), it->second.end(), sfx));
}

class SfxTest : public ::testing::Test {
protected:
    void TearDown() override {
        Sfx::_typeTransforms.clear();
        Sfx::_typePlaying.clear();
    }
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
};

TEST_F(SfxTest, PlayClampsVolumeAndPanAndSendsThemToTheChannel) {
    struct Case {
        double volume, pan;
        double wantVolume, wantPan;
    };
    // Volume is only clamped at 0, so 2 passes through, while pan is held to the range −1 to 1: 3
    // becomes 1 and −5 becomes −1.
    for (const Case& c : std::vector<Case>{{2, 3, 2, 1}, {-1, 0, 0, 0}, {1, -5, 1, -1}, {0.5, 0.25, 0.5, 0.25}}) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
        Sfx sfx(sound);
        sfx.play(c.volume, c.pan);
        EXPECT_EQ(sfx.get_volume(), c.wantVolume);
        EXPECT_EQ(sfx.get_pan(), c.wantPan);
        EXPECT_EQ(sound->last().transform.volume, c.wantVolume);
        EXPECT_EQ(sound->last().transform.pan, c.wantPan);
        // play with no position or loop count starts the channel at 0 with loops 0.
        EXPECT_EQ(sound->last().start, 0);
        EXPECT_EQ(sound->last().loops, 0);
        EXPECT_TRUE(sfx.get_playing());
    }
}

TEST_F(SfxTest, TypeVolumeAndPanCombineWithTheEffectsOwn) {
    Sfx::setVolume("fx", 0.5);
    Sfx::setPan("fx", 0.7);
    Sfx sfx(sound);
    sfx.set_type("fx");  // idle: only renames
    EXPECT_EQ(inList("fx", &sfx), 0);
    // Worked numbers: volume 0.8 × type volume 0.5 = 0.4, and pan 0.6 with type pan 0.7 goes past
    // 1 and is clamped to 1.
    sfx.play(0.8, 0.6);
    EXPECT_DOUBLE_EQ(sfx._filteredVol, 0.4);
    EXPECT_EQ(sfx._filteredPan, 1);
    EXPECT_DOUBLE_EQ(sound->last().transform.volume, 0.4);
    EXPECT_EQ(sfx.get_volume(), 0.8);  // own values unchanged

    // A type never set reads as volume 1 and pan 0; set values are clamped, −3 to 0 and −9 to −1.
    EXPECT_EQ(Sfx::getVolume("none"), 1);
    EXPECT_EQ(Sfx::getPan("none"), 0);
    Sfx::setVolume("x", -3);
    Sfx::setPan("x", -9);
    EXPECT_EQ(Sfx::getVolume("x"), 0);
    EXPECT_EQ(Sfx::getPan("x"), -1);
}

TEST_F(SfxTest, SettingATypeUpdatesEveryPlayingEffectOfThatTypeOnly) {
    auto other = std::make_shared<FakeSound>();
    Sfx a(sound), b(sound), c(other);
    a.set_type("music");
    b.set_type("music");
    a.play(1);
    FakeChannel& ca = sound->last();
    b.play(0.5);
    FakeChannel& cb = sound->last();
    c.play(1);
    // Only the two music effects are reassigned, to 1 × 0.5 and 0.5 × 0.5; c has no type, and its
    // channel is never touched.
    Sfx::setVolume("music", 0.5);
    EXPECT_EQ(ca.transform.volume, 0.5);
    EXPECT_EQ(cb.transform.volume, 0.25);
    EXPECT_EQ(other->last().assigned, 0);
    Sfx::setVolume("music", 0.5);  // no change: channels untouched
    // The single assignment is the one made by the first setVolume.
    EXPECT_EQ(ca.assigned, 1);

    // Moving a playing effect to another type moves it between the lists and applies that type.
    Sfx::setPan("left", -1);
    a.set_type("left");
    EXPECT_EQ(inList("music", &a), 0);
    EXPECT_EQ(inList("left", &a), 1);
    // The new type applies at once: pan −1 from left, and volume back to 1 because left has no
    // volume set.
    EXPECT_EQ(ca.transform.pan, -1);
    EXPECT_EQ(ca.transform.volume, 1);
}

TEST_F(SfxTest, VolumeAndPanSetters) {
    Sfx sfx(sound);
    EXPECT_EQ(sfx.set_volume(-2), 0);  // idle: clamped value back, nothing stored
    EXPECT_EQ(sfx.set_pan(4), 1);
    EXPECT_EQ(sfx.get_volume(), 1);
    EXPECT_EQ(sfx.get_pan(), 0);

    sfx.play(1, 0);
    FakeChannel& channel = sound->last();
    // While the effect plays, each setter stores its value and reassigns the channel once, hence 2
    // assignments.
    EXPECT_EQ(sfx.set_volume(0.3), 0.3);
    EXPECT_EQ(channel.transform.volume, 0.3);
    EXPECT_EQ(sfx.set_pan(-0.5), -0.5);
    EXPECT_EQ(channel.transform.pan, -0.5);
    EXPECT_EQ(channel.assigned, 2);

    // With a type pan of 1, a pan that still filters to 1 is not taken.
    Sfx::setPan("hard", 1);
    Sfx right(sound);
    right.set_type("hard");
    right.play(1, 0.5);
    FakeChannel& rc = sound->last();
    // Own pan 0.5 with type pan 1 filters to 1, and 0.8 would too, so the filtered pan is
    // unchanged: the setter returns 0.8, yet keeps 0.5 and leaves the channel alone.
    EXPECT_EQ(right.set_pan(0.8), 0.8);
    EXPECT_EQ(right.get_pan(), 0.5);
    EXPECT_EQ(rc.assigned, 0);
}

TEST_F(SfxTest, StopAndResumePositions) {
    Sfx sfx(sound);
    EXPECT_FALSE(sfx.stop());
    sfx.play(0.7, -0.2);
    FakeChannel& first = sound->last();
    first.pos = 1500;
    // Position reads the channel in milliseconds and reports seconds: 1500 becomes 1.5.
    EXPECT_DOUBLE_EQ(sfx.get_position(), 1.5);
    EXPECT_TRUE(sfx.stop());
    EXPECT_TRUE(first.stopped);
    EXPECT_FALSE(sfx.get_playing());
    // Stop removes the effect from its type's playing list, here the default one with the empty
    // name, but keeps the position for resume.
    EXPECT_EQ(inList("", &sfx), 0);
    EXPECT_DOUBLE_EQ(sfx.get_position(), 1.5);

    sfx.resume();
    FakeChannel& second = sound->last();
    // resume starts a new channel at the kept 1500 ms with the effect's own volume and pan, then
    // zeroes the stored position so it is read from the channel again.
    EXPECT_EQ(second.start, 1500);
    EXPECT_DOUBLE_EQ(second.transform.volume, 0.7);
    EXPECT_DOUBLE_EQ(second.transform.pan, -0.2);
    EXPECT_EQ(sfx._position, 0);
    second.pos = 1800;
    EXPECT_DOUBLE_EQ(sfx.get_position(), 1.8);
    EXPECT_DOUBLE_EQ(sfx.get_length(), 2.5);
    EXPECT_EQ(inList("", &sfx), 1);
}

TEST_F(SfxTest, ResumeWhilePlayingKeepsTheOneChannel) {
    Sfx sfx(sound);
    sfx.play();
    // resume on a playing effect opens no second channel and adds no second list entry.
    sfx.resume();
    EXPECT_EQ(sound->channels.size(), 1u);
    EXPECT_EQ(inList("", &sfx), 1);
    EXPECT_TRUE(sfx.stop());
    EXPECT_FALSE(sfx.get_playing());
}

TEST_F(SfxTest, CompletionOfAOneOffPlay) {
    int calls = 0;
    Sfx sfx(sound, [&] { ++calls; });
    sfx.play();
    // The channel is moved to its end before it reports completion.
    sound->last().pos = 2500;
    sound->last().finish();
    // A one-off play ends: the completion runs once, the position falls to 0, the effect leaves
    // the list and no new channel is started.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sfx.get_playing());
    EXPECT_EQ(sfx.get_position(), 0);
    EXPECT_EQ(inList("", &sfx), 0);
    EXPECT_EQ(sound->channels.size(), 1u);
}

TEST_F(SfxTest, LoopingRestartsFromTheBeginningWithACompletionEachTime) {
    int calls = 0;
    Sfx sfx(sound, [&] { ++calls; });
    // loop passes −1 as the loop count, and each completion then stops that channel and starts a
    // new one from 0 with the same volume and pan.
    sfx.loop(0.6, 0.4);
    EXPECT_EQ(sound->last().loops, -1);
    for (int i = 1; i <= 3; ++i) {
        sound->last().pos = 1234;
        sound->last().finish();
        EXPECT_EQ(calls, i);
        ASSERT_EQ(sound->channels.size(), static_cast<size_t>(i + 1));
        // channels[i - 1] is the channel that has just finished, now stopped.
        EXPECT_TRUE(sound->channels[i - 1]->stopped);
        EXPECT_EQ(sound->last().start, 0);
        EXPECT_EQ(sound->last().loops, -1);
        EXPECT_DOUBLE_EQ(sound->last().transform.volume, 0.6);
        EXPECT_DOUBLE_EQ(sound->last().transform.pan, 0.4);
        EXPECT_EQ(inList("", &sfx), 1);
    }
    // A late report from a channel already replaced changes nothing.
    sound->channels[0]->finish();
    EXPECT_EQ(calls, 3);
}

TEST_F(SfxTest, PlayWhilePlayingRestartsOnceInTheList) {
    Sfx sfx(sound);
    sfx.play();
    // Playing again stops the old channel first, and the effect stays listed only once.
    sfx.play();
    EXPECT_TRUE(sound->channels[0]->stopped);
    EXPECT_EQ(inList("", &sfx), 1);
}

TEST_F(SfxTest, NoChannelFromThePlatformLeavesItIdle) {
    Sfx sfx(sound);
    sound->refuse = true;
    sfx.loop();
    EXPECT_FALSE(sfx.get_playing());
    // The looping flag is set even though no channel came back, and the effect is not listed;
    // resume cannot start it either.
    EXPECT_TRUE(sfx._looping);
    EXPECT_EQ(inList("", &sfx), 0);
    sfx.resume();
    EXPECT_FALSE(sfx.get_playing());
}

TEST_F(SfxTest, SourcesAndMissingSounds) {
    // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
    // exception.
    EXPECT_THROW(
        {
            try {
                Sfx bad(std::shared_ptr<platform::Sound>{});
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Invalid source Sound.");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(Sfx(static_cast<const char*>(nullptr)), std::runtime_error);

    // Two sound objects of the same kind are two sounds.
    auto second = std::make_shared<FakeSound>();
    Sfx a(sound), b(second);
    b.play();
    EXPECT_EQ(sound->channels.size(), 0u);
    EXPECT_EQ(second->channels.size(), 1u);

    // A missing asset: nothing plays, resumes or has a length.
    Sfx missing("no/such/sound.ogg");
    EXPECT_EQ(missing._sound, nullptr);
    missing.play();
    missing.resume();
    EXPECT_FALSE(missing.get_playing());
    EXPECT_EQ(missing.get_length(), 0);
    // The name that failed is still entered in the static sound table, once.
    EXPECT_EQ(Sfx::_sounds.count("no/such/sound.ogg"), 1u);
}

TEST_F(SfxTest, EffectsOfOneAssetNameShareItsSound) {
    // 2205 samples at 22050 Hz make the 0.1 s clip that get_length is checked against below.
    auto bytes = oggfixture::sine(2205, 22050);
    if (!bytes) GTEST_SKIP() << "no Ogg Vorbis encoder installed";
    auto library = std::make_shared<platform::MemoryAssetLibrary>();
    library->add("audio/blip.ogg", platform::AssetType::SOUND, *bytes);
    platform::Assets::registerLibrary("sfx-test", library);
    // One effect is built from a C string and one from a std::string, and both get the sound
    // cached in _sounds under that name.
    Sfx a("audio/blip.ogg"), b(std::string("audio/blip.ogg"));
    ASSERT_NE(a._sound, nullptr);
    EXPECT_EQ(a._sound, b._sound);
    EXPECT_EQ(Sfx::_sounds["audio/blip.ogg"], a._sound);
    EXPECT_NEAR(a.get_length(), 0.1, 0.002);
    platform::Assets::unregisterLibrary("sfx-test");
}

TEST_F(SfxTest, AnEffectDestroyedWhilePlayingLeavesNothingBehind) {
    std::shared_ptr<FakeChannel> channel;
    {
        // The completion must not run once the effect is gone, and ADD_FAILURE fails the test if
        // it does.
        Sfx sfx(sound, [] { ADD_FAILURE() << "completion of a destroyed effect"; });
        sfx.set_type("gone");
        sfx.play();
        channel = sound->channels.back();
    }
    // The destructor takes the effect out of its type list but does not stop the channel.
    EXPECT_EQ(Sfx::_typePlaying["gone"].size(), 0u);
    EXPECT_FALSE(channel->stopped);  // the sound plays out
    // Neither the channel's completion nor a later type change may find anything left of the
    // effect.
    channel->finish();
    Sfx::setVolume("gone", 0.2);  // must not reach the destroyed effect
}

TEST_F(SfxTest, MembersByName) {
    Sfx sfx(sound);
    std::vector<std::string> names;
    sfx.memberNames(names);
    EXPECT_EQ(names.front(), "volume");
    EXPECT_EQ(names.back(), "_looping");
    sfx.play();
    // setMember goes through the volume setter, so while the effect plays the value reaches the
    // channel.
    EXPECT_TRUE(sfx.setMember("volume", 0.25));
    EXPECT_EQ(sound->last().transform.volume, 0.25);
    vornik::MemberValue v;
    ASSERT_TRUE(sfx.getMember("playing", v));
    EXPECT_TRUE(std::get<bool>(v));
}

TEST(SfxOutputTest, AGeneratedClipPlaysAndCompletesOnTheMainThread) {
    platform::sdl::openAudioDevice();
    auto clip = platform::Sound::fromSamples(std::vector<float>(2 * 1102, 0.1f), 22050);  // 50 ms
    int calls = 0;
    std::thread::id seenOn;
    Sfx sfx(clip, [&] {
        ++calls;
        seenOn = std::this_thread::get_id();
    });
    sfx.play(0.5);
    EXPECT_TRUE(sfx.get_playing());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // pumpSoundEvents delivers completions on the calling thread; it is polled every 5 ms for at
    // most 5 seconds.
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
        platform::pumpSoundEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(calls, 1);
    // The completion ran on the thread that pumps the events.
    EXPECT_EQ(seenOn, std::this_thread::get_id());
    EXPECT_FALSE(sfx.get_playing());
    platform::sdl::closeAudioDevice();
    // Once the device is closed, the global mixer has no voices left from the clip.
    EXPECT_EQ(platform::audio::Mixer::instance().voiceCount(), 0);
}

}  // namespace
