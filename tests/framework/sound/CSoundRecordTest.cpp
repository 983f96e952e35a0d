// The recorder's own playback, places and cuts, over a fake input fed by the test and a fake
// output the test pulls by hand. The format is 1000 Hz, so a frame is a millisecond.

#include "framework/sound/CSoundRecord.h"
#include "framework/core/XPostedCallback.h"
#include "framework/sound/XRecordSound.h"

#include "tests/framework/sound/AudioOutputTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/FakeCaptureSupport.h"
#include "tests/framework/sound/SoundLoopFixture.h"
#include "tests/framework/sound/SoundTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using capturetest::gInput;
using soundtest::PulledOutput;

// Keeps the mode names in the order they arrive, so a test can compare the whole sequence of
// changes.
class ModeLog : public ZSoundRecordCallback {
public:
    void OnError(const std::string &) override {}
    void OnModeChange(const std::string &name, int32_t) override { modes.push_back(name); }
    void OnPosition(int32_t) override {}
    void OnMedia(const std::string &) override {}
    std::vector<std::string> modes;
};

// Samples 100, 200, ... : each frame of the take tells where it came from.
std::vector<int16_t> Numbered(int32_t count) {
    std::vector<int16_t> samples;
    for (int32_t i = 1; i <= count; ++i) {
        // The value must fit 16 bits, so counts up to 327 (sample 32700) keep the numbering
        // intact.
        samples.push_back(static_cast<int16_t>(i * 100));
    }
    return samples;
}

// Swaps in the fake input and output and a mono 16-bit format for the length of a test, then puts
// the earlier makers back.
class CSoundRecordTest : public soundtest::SoundLoopFixture {
protected:
    void SetUp() override {
        SoundLoopFixture::SetUp();
        gInput = capturetest::FakeInput{};
        PulledOutput::refuse = false;
        previousCapture_ = platform::SetAudioCaptureMaker(&capturetest::FakeCapture::Make);
        previousOutput_ = platform::SetAudioOutputMaker(&PulledOutput::Make);
        // Must come before the recorder is created, which takes its format from this setting; the
        // assertion below checks that it did.
        SetSoundOutputFormat(nullptr, 1, 1000, 16);
        CSoundRecord::SetCallback(&log_);
        recorder_ = CSoundRecord::CreateSoundRecord();
        ASSERT_EQ(recorder_->GetFormat().rate, 1000);
    }
    void TearDown() override {
        recorder_.reset();
        // Runs what the recorder left posted while log_ is still the callback, so nothing is left
        // to arrive after the test.
        RunPostedCallbacks();
        CSoundRecord::SetCallback(nullptr);
        PulledOutput::refuse = false;
        platform::SetAudioOutputMaker(previousOutput_);
        platform::SetAudioCaptureMaker(previousCapture_);
        SetSoundOutputFormat(nullptr, 1, 22050, 16);
        SoundLoopFixture::TearDown();
    }

    // A take of `count` numbered frames, stopped and heard stopped.
    void RecordTake(int32_t count) {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(recorder_->Record(60000), 1);
        capturetest::Push(Numbered(count));
        recorder_->Stop();
        RunPostedCallbacks();
        // Drops the modes of the recording itself, so a test sees only the changes it causes.
        log_.modes.clear();
    }
    std::vector<int16_t> Heard(int32_t frames) {
        return PulledOutput::last != nullptr ? PulledOutput::last->Pull(frames)
                                             : std::vector<int16_t>{};
    }
    // Joins the bytes low byte first: 0x2C, 0x01 gives 0x012C = 300, which is frame 3. The bound i
    // + 1 < size() also holds for an empty take, where size() - 1 would wrap around.
    std::vector<int16_t> Take() const {
        const std::vector<uint8_t> bytes = recorder_->GetTake();
        std::vector<int16_t> samples;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
        }
        return samples;
    }
    // Turns frame numbers into the samples Numbered gives them: {18, 19} becomes 1800, 1900.
    static std::vector<int16_t> Frames(std::initializer_list<int32_t> numbers) {
        std::vector<int16_t> samples;
        for (const int32_t n : numbers) {
            samples.push_back(static_cast<int16_t>(n * 100));
        }
        return samples;
    }

    // Handed to CSoundRecord as a raw pointer, so it has to live until TearDown clears the
    // callback.
    ModeLog log_;
    std::unique_ptr<CSoundRecord> recorder_;
    platform::AudioCaptureMaker previousCapture_ = nullptr;
    platform::AudioOutputMaker previousOutput_ = nullptr;
};

TEST_F(CSoundRecordTest, PlaysForwardsBackwardsAndOnFromTheCurrentPlace) {
    RecordTake(20);
    EXPECT_EQ(recorder_->GetPosition(), 20) << "a recording ends at the end of its take";
    EXPECT_EQ(recorder_->GetLength(), 20);
    ASSERT_EQ(recorder_->CanPlay(), 1);

    // The place is at 20, the end, yet Play starts from the first frame; PlayFromHere is the call
    // that keeps the place.
    ASSERT_EQ(recorder_->Play(), 1);
    EXPECT_TRUE(recorder_->IsPlaying());
    EXPECT_FALSE(recorder_->IsIdle());
    std::vector<int16_t> whole = Numbered(20);
    // Past the last frame the output hears silence, hence two zeros for the 22 frames pulled.
    whole.insert(whole.end(), {0, 0});
    EXPECT_EQ(Heard(22), whole);
    // The end is noticed at the next step.
    host_.Advance(CSoundRecord::kPositionPeriodMs);
    RunPostedCallbacks();
    EXPECT_FALSE(recorder_->IsPlaying());
    EXPECT_EQ(recorder_->GetPosition(), 20);
    EXPECT_EQ(log_.modes, (std::vector<std::string>{"MCI_MODE_PLAY", "MCI_MODE_STOP"}));

    ASSERT_EQ(recorder_->PlayReverse(), 1);
    EXPECT_EQ(Heard(3), Frames({20, 19, 18}));
    // A position counts the frames before it. Three frames back from 20 leaves 17, so playing
    // forwards from there begins with frame 18 again.
    EXPECT_EQ(recorder_->GetPosition(), 17);
    recorder_->Stop();
    EXPECT_EQ(recorder_->GetPosition(), 17);
    ASSERT_EQ(recorder_->PlayFromHere(), 1);
    EXPECT_EQ(Heard(4), Frames({18, 19, 20, 0}));

    // Seeking stops the play; a play from the place starts there.
    ASSERT_EQ(recorder_->Seek(5), 1);
    EXPECT_FALSE(recorder_->IsPlaying());
    ASSERT_EQ(recorder_->PlayFromHere(), 1);
    EXPECT_EQ(Heard(2), Frames({6, 7}));
    EXPECT_EQ(recorder_->SeekEnd(), 1);
    EXPECT_EQ(recorder_->GetPosition(), 20);
    EXPECT_EQ(recorder_->SeekStart(), 1);
    EXPECT_EQ(recorder_->GetPosition(), 0);

    // A stop heard after a new start does not undo the start.
    ASSERT_EQ(recorder_->Play(), 1);
    recorder_->Stop();
    ASSERT_EQ(recorder_->Play(), 1);
    // Whatever the first Stop left posted runs only now, when the second play is already under
    // way.
    RunPostedCallbacks();
    EXPECT_TRUE(recorder_->IsPlaying());
    recorder_->Stop();
}

// Each operation that cannot happen answers 0 and changes nothing.
TEST_F(CSoundRecordTest, WhatDidNotHappenNeverAnswersSuccess) {
    // arrange prepares the recorder and act makes the one call under test. The single expected 1
    // is SeekStart without a take, since place 0 exists even there.
    const struct {
        const char *what;
        // The lambdas capture this rather than a recorder, so they use the new one made for each
        // case.
        std::function<void()> arrange;
        std::function<int32_t()> act;
        int32_t expected;
    } cases[] = {
        {"play without a take", [] {}, [this] { return recorder_->Play(); }, 0},
        {"reverse without a take", [] {}, [this] { return recorder_->PlayReverse(); }, 0},
        {"no take to play", [] {}, [this] { return recorder_->CanPlay(); }, 0},
        {"cut without a take", [] {}, [this] { return recorder_->DeleteRange(0, 0); }, 0},
        {"seek into no take", [] {}, [this] { return recorder_->Seek(1); }, 0},
        {"start of no take", [] {}, [this] { return recorder_->SeekStart(); }, 1},
        {"seek before the start", [this] { RecordTake(20); },
         [this] { return recorder_->Seek(-1); }, 0},
        {"seek past the end", [this] { RecordTake(20); }, [this] { return recorder_->Seek(21); },
         0},
        {"play on from the end", [this] { RecordTake(20); },
         [this] { return recorder_->PlayFromHere(); }, 0},
        {"empty cut", [this] { RecordTake(20); }, [this] { return recorder_->DeleteRange(5, 5); },
         0},
        {"backwards cut", [this] { RecordTake(20); },
         [this] { return recorder_->DeleteRange(10, 5); }, 0},
        {"cut before the start", [this] { RecordTake(20); },
         [this] { return recorder_->DeleteRange(-1, 4); }, 0},
        {"cut while playing",
         [this] {
             RecordTake(20);
             // On a stopped take DeleteRange(0, 0) empties it, so here the refusal can only come
             // from the play.
             recorder_->Play();
         },
         [this] { return recorder_->DeleteRange(0, 0); }, 0},
        {"no output",
         [this] {
             RecordTake(20);
             // Set after the take is made, so that only the play meets the refusing output.
             PulledOutput::refuse = true;
         },
         [this] { return recorder_->Play(); }, 0},
        {"no input", [] { gInput.hasDevice = false; }, [this] { return recorder_->CanRecord(); },
         0},
        {"no input to record from", [] { gInput.hasDevice = false; },
         [this] { return recorder_->Record(1000); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder has no take, which the first cases depend on and which keeps one case's
        // take out of the next.
        recorder_ = CSoundRecord::CreateSoundRecord();
        gInput = capturetest::FakeInput{};
        PulledOutput::refuse = false;
        c.arrange();
        // Read after arrange, so the comparison covers only what act changed.
        const std::vector<uint8_t> before = recorder_->GetTake();
        const bool playing = recorder_->IsPlaying();
        EXPECT_EQ(c.act(), c.expected);
        EXPECT_EQ(recorder_->GetTake(), before);
        EXPECT_EQ(recorder_->IsPlaying(), playing);
        EXPECT_FALSE(recorder_->IsRecording());
        recorder_->Stop();
    }
}

// from and to are places between frames, so {5, 10} removes frames 6 to 10. An end past the take
// is cut back to it, as in {12, 50}, and {0, 0} removes everything.
TEST_F(CSoundRecordTest, DeleteRangeCutsTheTakeAndKeepsThePlaceOnTheSameSound) {
    const struct {
        int32_t from, to;
        std::vector<int16_t> left;
        // A place after the cut moves back by its length: 15 - 5 = 10. One inside the cut falls to
        // its start, as 15 does to 12 for {12, 50}. One before it stays.
        int32_t place; // from 15
    } cases[] = {
        {5, 10, Frames({1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}), 10},
        {0, 0, {}, 0},
        {12, 50, Frames({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 12},
        {16, 20, Frames({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), 15},
        {10, 18, Frames({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20}), 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << ".." << c.to);
        RecordTake(20);
        // Recording leaves the place at 20, so it is moved to 15 to have cuts before, around and
        // after it.
        ASSERT_EQ(recorder_->Seek(15), 1);
        EXPECT_EQ(recorder_->DeleteRange(c.from, c.to), 1);
        EXPECT_EQ(Take(), c.left);
        EXPECT_EQ(recorder_->GetLength(), static_cast<int32_t>(c.left.size()));
        EXPECT_EQ(recorder_->GetPosition(), c.place);
    }
}

// Without an input device the shared recorder says recording is not available.
TEST_F(CSoundRecordTest, TheSharedRecorderWithoutAnInputIsNotAvailable) {
    recorder_.reset();
    gInput.hasDevice = false;
    XRecordSound *shared = XRecordSound::Acquire();
    EXPECT_EQ(shared->CanRecord(), 0);
    EXPECT_EQ(shared->CanPlay(), 0);
    gInput.hasDevice = true;
    // The answer follows the device as it is now, not as it was when the recorder was acquired.
    EXPECT_EQ(shared->CanRecord(), 1);
    XRecordSound::Release(shared);
    // The pointer is used again after Release, which therefore has to drop the recorder but keep
    // the shared object alive.
    EXPECT_EQ(shared->CanRecord(), 0) << "released: no recorder";
}

} // namespace

// A take is saved as a PCM wave in the format it was recorded in: the program's output format,
// channel count included.
TEST(CSoundRecordSaveTest, SavesTheTakeAsAWaveOfTheOutputFormat) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    // Mono and stereo, 16 and 8 bits: the last case has 2 bytes a frame and 11025 x 2 = 22050
    // bytes a second in its header.
    for (const Case &c : {Case{1, 22050, 16}, Case{2, 44100, 16}, Case{2, 11025, 8}}) {
        soundtest::ResetSoundState();
        ASSERT_EQ(SetSoundOutputFormat(nullptr, c.channels, c.rate, c.bits), kSoundOk);
        testsupport::TempDir dir;
        // Made after the format is set, and nothing is recorded: saving an empty take must still
        // answer 1 and write a complete header.
        CSoundRecord record;
        ASSERT_EQ(record.Save(dir.File("take.wav")), 1);
        EXPECT_EQ(testsupport::ReadFileText(dir.File("take.wav")),
                  channeltest::Wave(c.channels, c.rate, c.bits, 0))
            << c.channels << "/" << c.rate << "/" << c.bits;
    }
    // A plain TEST has no fixture to tidy up, so the shared format is reset by hand for the tests
    // that follow.
    soundtest::ResetSoundState();
}
