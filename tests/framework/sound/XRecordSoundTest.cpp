/*
 * Records takes through a fake input and a loop moved by hand, then checks the sound that comes
 * back and the file behind it. A recording gives up the playing device, and a stop or a pause
 * returns it. After a stop the loop saves the take as a numbered wave file, and the callback loads
 * it and hands it over as a memory sound. The recorder is shared and counted: an Acquire needs its
 * Release, and the last one removes the files.
 */
#include "framework/sound/XRecordSound.h"

#include "framework/core/XPrefs.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XFileResourceFetcher.h"
#include "framework/sound/CRecordMeter.h"
#include "framework/sound/XMemorySoundRef.h"
#include "framework/sound/XSoundRecordingCallback.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

#include "tests/framework/sound/FakeCaptureSupport.h"
#include "tests/framework/sound/SoundLoopFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using capturetest::FakeCapture;
using capturetest::FakeInput;
using capturetest::gInput;
using capturetest::Speak;

// Owns the finished takes. It is global because the callback goes to the recorder and keeps no
// link to its test.
std::vector<std::unique_ptr<XMemorySound>> gTakes;

class TakeCallback : public XSoundRecordingCallback {
public:
    // LoadTake has to come first: it makes the sound that ReleaseTake hands over.
    void Execute() override {
        LoadTake();
        gTakes.push_back(ReleaseTake());
    }
};

class XRecordSoundTest : public soundtest::SoundLoopFixture {
protected:
    void SetUp() override {
        SoundLoopFixture::SetUp();
        gInput = FakeInput{};
        gTakes.clear();
        previousMaker_ = platform::SetAudioCaptureMaker(&FakeCapture::Make);
        // Takes are recorded in this format, mono at 22050 Hz and 16 bits, and the sample counts
        // below rest on it.
        SetSoundOutputFormat(nullptr, 1, 22050, 16);
        XRecordSound::SetTakeFolder(XDirSpec(XString(folder_.Path().string().c_str())));
        // Take numbers count down from the last one in the preferences, so the next is one less;
        // with none stored it is 999998.
        firstTake_ = GetAppPrefs().GetIntPref(XRecordSound::kSpecialSection,
                                              XRecordSound::kLastRecordedSoundKey, 999999,
                                              INT32_MIN, INT32_MAX) -
                     1;
    }
    void TearDown() override {
        // The takes are sounds, so they are released before the fixture takes the sound system
        // down.
        gTakes.clear();
        XRecordSound::SetTakeFolder(XDirSpec());
        platform::SetAudioCaptureMaker(previousMaker_);
        SoundLoopFixture::TearDown();
    }

    // Records `ms` of speech and stops; the take is saved and loaded by the loop.
    void RecordTake(XRecordSound *recorder, int32_t ms, int32_t wantRate, int32_t wantBits) {
        recorder->StartRecording(10000, new TakeCallback, wantRate, wantBits);
        Speak(ms, 8000);
        recorder->Stop();
        // The loop has to turn before the take reaches the callback; without this gTakes would
        // still be empty.
        host_.Advance(10);
    }

    testsupport::TempDir folder_;
    platform::AudioCaptureMaker previousMaker_ = nullptr;
    int32_t firstTake_ = 0;
};

// A take recorded at 22050 Hz 16 bits comes back, asked for as 11025 Hz 8 bits, halved and
// as bytes; the device is given up while recording; the takes go at the last release.
TEST_F(XRecordSoundTest, SavesConvertsAndHandsBackATake) {
    XRecordSound *recorder = XRecordSound::Acquire();
    XRecordSound *second = XRecordSound::Acquire();
    EXPECT_EQ(recorder, second);
    EXPECT_EQ(recorder->GetUsers(), 2);

    recorder->StartRecording(10000, new TakeCallback, 11025, 8);
    EXPECT_FALSE(IsSoundActive());
    EXPECT_TRUE(recorder->IsRecording());
    EXPECT_TRUE(recorder->IsTakePending());
    Speak(500, 8000);
    // 500 ms of the 10000 ms limit.
    EXPECT_NEAR(recorder->GetRecordedFraction(), 0.05, 0.001);
    recorder->Stop();
    host_.Advance(10);
    EXPECT_TRUE(IsSoundActive());
    EXPECT_FALSE(recorder->IsTakePending());
    EXPECT_EQ(XRecordSound::GetTakeNumber(), firstTake_);
    const std::string file = XRecordSound::TakeFileName(firstTake_);
    EXPECT_EQ(file, folder_.File(std::to_string(firstTake_) + ".wav"));
    EXPECT_TRUE(platform::IsRegularFile(file));

    ASSERT_EQ(gTakes.size(), 1u);
    XMemorySoundRef *take = gTakes[0]->GetMemoryRef();
    EXPECT_EQ(take->GetRate(), 11025);
    EXPECT_EQ(take->GetBits(), 8);
    // Half a second is 11025 samples, and halving the rate leaves 5512.
    EXPECT_EQ(take->GetSampleCount(), 22050 / 2 / 2);
    gTakes.clear();

    // A second take gets the next number down.
    RecordTake(recorder, 100, 0, 0);
    EXPECT_EQ(XRecordSound::GetTakeNumber(), firstTake_ - 1);
    // 0 gives the device up and 1 takes it back, one pair for each of the two takes.
    EXPECT_EQ(device_.activations, (std::vector<int32_t>{0, 1, 0, 1}));

    XRecordSound::Release(second);
    // One user is left, so the file stays; the next release is the last and removes the files of
    // both takes.
    EXPECT_TRUE(platform::IsRegularFile(file));
    XRecordSound::Release(recorder);
    EXPECT_EQ(recorder->GetUsers(), 0);
    EXPECT_FALSE(platform::IsRegularFile(file));
    EXPECT_FALSE(platform::IsRegularFile(XRecordSound::TakeFileName(firstTake_ - 1)));
}

// Takes never go to the working folder: without a child they go to the program's data folder.
TEST_F(XRecordSoundTest, TakesLiveInTheChildsFolder) {
    XRecordSound::SetTakeFolder(XDirSpec());
    // Only the name is asked for, so nothing is written to the data folder.
    const std::string name = XRecordSound::TakeFileName(12);
    EXPECT_EQ(name, std::string(XPrefs::GetAppDataPath().CStr()).append("12.wav"));
    // A folder that is not there yet is made for the take.
    XRecordSound::SetTakeFolder(XDirSpec(XString(folder_.File("Kid00001/takes").c_str())));
    XRecordSound *recorder = XRecordSound::Acquire();
    // Neither Kid00001 nor takes exists yet, so both levels have to be made.
    RecordTake(recorder, 100, 0, 0);
    EXPECT_TRUE(platform::IsRegularFile(
        folder_.File("Kid00001/takes/" + std::to_string(firstTake_) + ".wav")));
    EXPECT_EQ(gTakes.size(), 1u);
    XRecordSound::Release(recorder);
}

TEST_F(XRecordSoundTest, ATakeInTheRecordedFormatComesBackUnconverted) {
    // A file left under the take's name is replaced.
    folder_.Write(std::to_string(firstTake_) + ".wav", std::string("stale"));
    XRecordSound *recorder = XRecordSound::Acquire();
    RecordTake(recorder, 200, 22050, 16);
    ASSERT_EQ(gTakes.size(), 1u);
    XMemorySoundRef *take = gTakes[0]->GetMemoryRef();
    EXPECT_EQ(take->GetRate(), 22050);
    EXPECT_EQ(take->GetBits(), 16);
    // 200 ms is a fifth of a second, 4410 samples.
    EXPECT_EQ(take->GetSampleCount(), 22050 / 5);
    // The file's own data, after its 44-byte header.
    EXPECT_EQ(take->GetHeaderSize(), 44);
    XRecordSound::Release(recorder);
}

TEST_F(XRecordSoundTest, ARecordingStopsByItselfAtItsLimit) {
    XRecordSound *recorder = XRecordSound::Acquire();
    recorder->StartRecording(1000, new TakeCallback, 0, 0);
    // 900 ms is inside the limit of 1000 ms, and the 300 ms added below pass it. Stop is not
    // called, yet the callback runs and the device comes back.
    host_.Advance(900);
    EXPECT_TRUE(recorder->IsRecording());
    host_.Advance(300);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_EQ(gTakes.size(), 1u);
    EXPECT_TRUE(IsSoundActive());
    XRecordSound::Release(recorder);
}

TEST_F(XRecordSoundTest, AFailedStartGivesTheDeviceBack) {
    XRecordSound *recorder = XRecordSound::Acquire();
    // Nothing has been started, so there is nothing to pause.
    EXPECT_THROW(recorder->Pause(), CNotSupportedException);
    gInput.refuse = true;
    // When the input refuses, the start must undo its own work: the playing device is active again
    // and no take is pending.
    EXPECT_THROW(recorder->StartRecording(1000, nullptr, 0, 0), CNotSupportedException);
    EXPECT_TRUE(IsSoundActive());
    EXPECT_FALSE(recorder->IsTakePending());
    XRecordSound::Release(recorder);
}

// What is said after a resume is in the take, with what came before the pause.
TEST_F(XRecordSoundTest, PauseAndResumeKeepTheWholeTake) {
    XRecordSound *recorder = XRecordSound::Acquire();
    recorder->StartRecording(10000, new TakeCallback, 0, 0);
    Speak(100, 8000);
    recorder->Pause();
    host_.Advance(10);
    EXPECT_TRUE(recorder->IsPaused());
    // During a pause the device is free for playing, but the take is unfinished, so the callback
    // has not run.
    EXPECT_TRUE(IsSoundActive());
    EXPECT_TRUE(gTakes.empty());
    Speak(100, 8000); // not heard: the input is closed
    recorder->Resume();
    // Resuming gives the device up again, as a start does.
    EXPECT_FALSE(IsSoundActive());
    Speak(200, 8000);
    recorder->Stop();
    host_.Advance(10);
    ASSERT_EQ(gTakes.size(), 1u);
    // 100 ms and 200 ms make 6615 samples; with the speech during the pause it would be 8820.
    EXPECT_EQ(gTakes[0]->GetMemoryRef()->GetSampleCount(), 22050 * 3 / 10);
    EXPECT_TRUE(IsSoundActive());
    XRecordSound::Release(recorder);
}

// Stopped while paused, the take ends with what was said before the pause.
TEST_F(XRecordSoundTest, StoppingWhilePausedSavesTheTake) {
    XRecordSound *recorder = XRecordSound::Acquire();
    recorder->StartRecording(10000, new TakeCallback, 0, 0);
    Speak(100, 8000);
    recorder->Pause();
    host_.Advance(10);
    EXPECT_TRUE(gTakes.empty());
    // No resume comes first, so the stop itself must finish the take and end the pause.
    recorder->Stop();
    host_.Advance(10);
    ASSERT_EQ(gTakes.size(), 1u);
    EXPECT_EQ(gTakes[0]->GetMemoryRef()->GetSampleCount(), 22050 / 10);
    EXPECT_FALSE(recorder->IsPaused());
    EXPECT_TRUE(IsSoundActive());
    XRecordSound::Release(recorder);
}

// A take number that an archive in the chain uses for a wave is skipped.
TEST_F(XRecordSoundTest, TakeNumbersStayClearOfArchiveSounds) {
    testsupport::TempDir archive;
    // The file holds just four letters, so its name in the chain is enough to block the number; it
    // need not be a playable wave.
    archive.Write(std::string(XFileResourceFetcher::FileName(kWaveSoundType, firstTake_).CStr()),
                  std::string("RIFF"));
    XResourceFetcher *fetcher =
        MakeFileResourceFetcher(XDirSpec(XString(archive.Path().string().c_str())));
    AddResourceFetcher(fetcher);
    XRecordSound *recorder = XRecordSound::Acquire();
    RecordTake(recorder, 100, 0, 0);
    // Taken out before the checks, so that a failed ASSERT, which leaves the test at once, cannot
    // leave it in the chain.
    RemoveResourceFetcher(fetcher);
    EXPECT_EQ(XRecordSound::GetTakeNumber(), firstTake_ - 1);
    ASSERT_EQ(gTakes.size(), 1u);
    EXPECT_EQ(gTakes[0]->GetMemoryRef()->GetSampleCount(), 22050 / 10);
    XRecordSound::Release(recorder);
}

TEST_F(XRecordSoundTest, TheLevelMeterFollowsTheCapturedPeak) {
    XRecordSound *recorder = XRecordSound::Acquire();
    EXPECT_EQ(recorder->GetInputLevel(), 0.0);
    recorder->StartRecording(10000, nullptr, 0, 0);
    Speak(50, 16384);
    // The level is the peak over 32768: 16384 gives 0.5, and 32767 gives about 0.99997, just under
    // 1.
    EXPECT_DOUBLE_EQ(recorder->GetInputLevel(), 0.5);
    EXPECT_EQ(recorder->GetMeter()->GetLevel(), 16384);
    Speak(50, 32767);
    EXPECT_LT(recorder->GetInputLevel(), 1.0);
    EXPECT_GT(recorder->GetInputLevel(), 0.999);
    Speak(50, 1000);
    // The level falls with the quieter input; the earlier loud peak is not held.
    EXPECT_NEAR(recorder->GetInputLevel(), 1000 / 32768.0, 1e-9);
    recorder->Stop();
    host_.Advance(10);
    XRecordSound::Release(recorder);

    // Without an input device the meter answers -1.
    gInput.hasDevice = false;
    recorder = XRecordSound::Acquire();
    // -1 cannot be taken for silence, which reads 0.
    EXPECT_EQ(recorder->GetMeter()->GetLevel(), -1);
    EXPECT_EQ(recorder->GetInputLevel(), -1.0);
    XRecordSound::Release(recorder);
}

} // namespace
