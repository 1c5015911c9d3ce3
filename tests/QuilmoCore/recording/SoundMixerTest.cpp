#include "recording/SoundMixer.h"

#include <gtest/gtest.h>
#include <vector>

using QuilmoCore::SoundMixer;

namespace {
constexpr qint64 ms = 1'000'000;
constexpr qint64 t0 = 10'000 * ms;

// `frames` stereo frames of one value.
std::vector<float> tone(qint64 frames, float value)
{
    return std::vector<float>(std::size_t(frames) * 2, value);
}

float at(const std::vector<float>& mixed, qint64 frame)
{
    return mixed[std::size_t(frame) * 2];
}
} // namespace

TEST(SoundMixer, PlacesSoundByItsCaptureTimeAndMixesTheInputs)
{
    SoundMixer mixer(48000, 2, t0, 2);
    // The computer's sound from time zero, the microphone from 10 ms on.
    mixer.push(0, t0, tone(960, 0.25f).data(), 960);
    mixer.push(1, t0 + 10 * ms, tone(960, 0.5f).data(), 960);
    EXPECT_EQ(mixer.readyUntil(), 960);
    const auto mixed = mixer.take(1440);
    ASSERT_EQ(mixed.size(), 1440u * 2);
    EXPECT_FLOAT_EQ(at(mixed, 0), 0.25f); // computer alone
    EXPECT_FLOAT_EQ(at(mixed, 479), 0.25f);
    EXPECT_FLOAT_EQ(at(mixed, 480), 0.75f); // both
    EXPECT_FLOAT_EQ(at(mixed, 959), 0.75f);
    EXPECT_FLOAT_EQ(at(mixed, 960), 0.5f); // microphone alone
    EXPECT_EQ(mixer.taken(), 1440);
}

TEST(SoundMixer, GapsBecomeSilenceAndTheSumIsClamped)
{
    SoundMixer mixer(48000, 2, t0, 2);
    mixer.push(0, t0, tone(480, 0.8f).data(), 480);
    mixer.push(1, t0, tone(480, 0.8f).data(), 480);
    // Input 0 then pauses for 40 ms (more than the tolerance) and comes back.
    mixer.push(0, t0 + 50 * ms, tone(480, 0.1f).data(), 480);
    const auto mixed = mixer.take(3000);
    EXPECT_FLOAT_EQ(at(mixed, 0), 1.0f); // 1.6 clamped
    EXPECT_FLOAT_EQ(at(mixed, 1000), 0.0f);
    EXPECT_FLOAT_EQ(at(mixed, 2400), 0.1f);
    EXPECT_FLOAT_EQ(at(mixed, 2879), 0.1f);
    EXPECT_FLOAT_EQ(at(mixed, 2880), 0.0f); // nothing delivered: silence to the end asked
    EXPECT_EQ(mixer.resyncs(), 1);
}

TEST(SoundMixer, SmallJitterKeepsTheSampleCountAndDriftIsCorrected)
{
    SoundMixer mixer(48000, 2, t0, 1, 960);
    qint64 placed = 0;
    // 100 chunks of 20 ms whose stamps wobble by up to 3 ms: placed back to back by count.
    for (int i = 0; i < 100; ++i) {
        const qint64 wobble = ((i + 1) % 3 - 1) * 3 * ms;
        mixer.push(0, t0 + i * 20 * ms + wobble, tone(960, 0.5f).data(), 960);
        placed += 960;
    }
    EXPECT_EQ(mixer.readyUntil(), placed);
    EXPECT_EQ(mixer.resyncs(), 0);
    // The input's clock then runs 30 ms behind ours: it is moved back, and what was placed after
    // that point is dropped, not played twice.
    mixer.push(0, t0 + 100 * 20 * ms - 30 * ms, tone(960, 0.25f).data(), 960);
    EXPECT_EQ(mixer.resyncs(), 1);
    EXPECT_EQ(mixer.readyUntil(), placed + 960 - 1440);
}

TEST(SoundMixer, SoundFromBeforeTimeZeroIsDroppedAndLateSoundContinuesTheMix)
{
    SoundMixer mixer(48000, 2, t0, 1, 100);
    mixer.push(0, t0 - 10 * ms, tone(960, 0.5f).data(), 960); // half before zero
    EXPECT_EQ(mixer.readyUntil(), 480);
    const auto first = mixer.take(480);
    EXPECT_FLOAT_EQ(at(first, 0), 0.5f);
    // Stamped inside what was already mixed (an input late for its stamp): it goes on from the
    // end of the mix, whole, instead of being lost.
    mixer.push(0, t0, tone(960, 0.25f).data(), 960);
    EXPECT_EQ(mixer.readyUntil(), 1440);
    const auto second = mixer.take(1440);
    ASSERT_EQ(second.size(), 960u * 2);
    EXPECT_FLOAT_EQ(at(second, 0), 0.25f);
    EXPECT_FLOAT_EQ(at(second, 959), 0.25f);
    EXPECT_TRUE(mixer.take(1440).empty());
}
