// The audio callback's work allocates nothing: mixing decoded and streamed
// voices, the limiter included.

#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/OggFixture.h"
#include "platform/Sound.h"
#include "support/Allocations.h"

using platform::Sound;
using platform::audio::Mixer;

TEST(MixerAllocation, RenderingAllocatesNothing) {
    auto encoded = oggfixture::sine(44100 * 11, 44100, 2);  // long enough to stream
    if (!encoded) GTEST_SKIP() << "no Ogg Vorbis encoder installed";
    auto music = Sound::fromOgg(*encoded, "music.ogg");
    ASSERT_TRUE(music->streamed());
    auto effect = Sound::fromSamples(std::vector<float>(2 * 44100, 0.7f), 44100);
    auto a = music->play(0, -1);
    auto b = effect->play();
    auto c = effect->play(0, 3);
    std::vector<float> out(2 * 1024);
    long allocations = 0;
    for (int i = 0; i < 40; ++i) {
        platform::pumpSoundEvents();  // the decoder's work, on the main thread
        allocations += testsupport::allocationsOf([&] { Mixer::instance().render(out.data(), 1024); });
    }
    EXPECT_EQ(allocations, 0);
    for (auto& channel : {a, b, c}) channel->stop();
}
