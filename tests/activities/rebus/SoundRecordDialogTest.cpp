// The easel's sound dialog on a fake capture device: a take that stops by itself at the limit,
// delete, OK and cancel as the easel sees them, a capture that cannot start, and the adult
// switch held off while the dialog is open.

#include "activities/rebus/dialogs/SoundRecordDialog.h"

#include "activities/rebus/dialogs/SoundRecordCallback.h"
#include "activities/rebus/easel/ArtistEasle.h"
#include "activities/rebus/easel/ArtistEasleCell.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/sound/XMemorySound.h"
#include "framework/sound/XSoundChannel.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWLatchButton.h"
#include "tests/activities/rebus/EaselScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace easeltest;

// Fixture that drives the sound dialog through the easel the way a child does. A test opens the
// easel with Open, then the dialog with OpenDialog, and works the dialog only by clicks and by
// running the clock. The shared state is the scene's: the easel held by pane_, the layer the
// dialog sits on, the playback device and the global capture input. A test that changes one of
// these midway sees the change in everything it does afterwards.
class SoundRecordDialogTest : public ArtEaselScene {
protected:
    void SetUp() override { ArtEaselScene::SetUp(); }
    // The easel goes first, while the layer and the rest of the scene still stand. Callbacks its
    // closing posts are run next, before the base class takes the scene down, so none is left
    // pointing into it. A test may already have reset the easel itself; a second reset does
    // nothing.
    void TearDown() override {
        pane_->easel.reset();
        RunPostedCallbacks();
        ArtEaselScene::TearDown();
    }

    // The open dialog on the easel's layer, or null.
    SoundRecordDialog *Dialog() {
        // The search ends at the first sound dialog on the layer, open or not, so one that is
        // closed but still listed reads as null, just like no dialog at all.
        for (int32_t i = 0; i < layer_->GetAnimationCount(); ++i) {
            if (auto *dialog = dynamic_cast<SoundRecordDialog *>(layer_->GetAnimationByIndex(i))) {
                return dialog->IsOpen() ? dialog : nullptr;
            }
        }
        return nullptr;
    }
    // The reference is good only while the dialog lives. After OK, Cancel or the easel's closing,
    // tests ask Dialog() again and leave the old reference alone.
    SoundRecordDialog &OpenDialog() {
        Press(ArtistEasle::kRecord);
        EXPECT_NE(Dialog(), nullptr);
        return *Dialog();
    }
    // Clicks 5 pixels in from the button's top left corner, then runs what the click posted, so
    // the next line of a test already sees the effect. A null button fails here but returns only
    // from this helper; the calling test goes on.
    void ClickButton(FWButton *button) {
        ASSERT_NE(button, nullptr);
        Click(button->GetPosition() + XPoint(5, 5));
        RunPostedCallbacks();
    }
    // The child speaks for `ms`, in 10 ms steps of the clock.
    void Speak(uint32_t ms) {
        // Sound and clock advance together in small steps, so the dialog gets its samples and its
        // ticks interleaved as in a real take. A length that is no multiple of 10 rounds up: 25
        // gives three steps, 30 ms.
        for (uint32_t t = 0; t < ms; t += 10) {
            capturetest::Speak(10, 8000);
            RunFor(10);
        }
    }
    // The easel holds a recorded sound `ms` long.
    void GiveSound(int32_t ms) {
        // Takes the easel's own path for a finished recording, without a dialog. The easel
        // receives ownership of a copy of the test voice, and it must be open already.
        Easel().OnRecordDone(std::unique_ptr<XMemorySound>(new XMemorySound(*mediatest::Voice(ms))),
                             false, false);
    }
};

TEST_F(SoundRecordDialogTest, ATakeStopsByItselfAtTheLimitWithTheBarFullAndPlaysAtOnce) {
    Open();
    SoundRecordDialog &dialog = OpenDialog();
    // The whole list is compared here and again after OK, so a set loaded twice or out of order
    // fails too.
    EXPECT_EQ(pane_->imageSets, (std::vector<int32_t>{6}));
    EXPECT_FALSE(regions_->IsActive());
    EXPECT_EQ(dialog.GetPlayButton()->GetState(), FWButton::kDimmed);
    ClickButton(dialog.GetRecordButton());
    ASSERT_TRUE(dialog.IsRecording());
    EXPECT_EQ(dialog.GetRecordButton()->GetState(), FWButton::kLatched);
    Speak(500);
    // Half of the 1000 ms limit should fill about half the bar. At 50 pixels for 400 ms that is
    // roughly 62, and the range leaves room for where the last tick falls.
    EXPECT_GT(dialog.GetMeter().Width(), 50);
    EXPECT_LT(dialog.GetMeter().Width(), 70);
    // 500 + 600 = 1100 ms, which is 100 past the limit. No one clicks STOP, so only the limit can
    // have ended the take.
    Speak(600);
    EXPECT_FALSE(dialog.IsRecording()) << "the limit stopped it";
    ASSERT_NE(dialog.GetTake(), nullptr);
    EXPECT_EQ(dialog.GetMeter(), SoundRecordDialog::kBar);
    EXPECT_EQ(dialog.GetPlayButton()->GetState(), FWButton::kNormal);
    EXPECT_EQ(dialog.GetDeleteButton()->GetState(), FWButton::kNormal);

    ClickButton(dialog.GetPlayButton());
    ASSERT_NE(dialog.GetChannel(), nullptr);
    EXPECT_EQ(dialog.GetRecordButton()->GetState(), FWButton::kDimmed);
    // The device reports the playback as finished, and the 50 ms give the dialog time to notice
    // and let go of its channel.
    device_.FinishAll();
    RunFor(50);
    EXPECT_EQ(dialog.GetChannel(), nullptr);
    EXPECT_EQ(dialog.GetPlayButton()->GetState(), FWButton::kNormal);

    ClickButton(dialog.GetOKButton());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(Easel().HasSound());
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kDone)->GetState(), FWButton::kNormal);
    EXPECT_EQ(pane_->imageSets, (std::vector<int32_t>{6, 7}));
    EXPECT_TRUE(regions_->IsActive());
}

TEST_F(SoundRecordDialogTest, OpeningWithASoundShowsItsLengthAndDeleteThenOKRemovesIt) {
    Open();
    GiveSound(400);
    SoundRecordDialog &dialog = OpenDialog();
    // The bar starts at x = 308 and a stored sound is drawn on the same scale as a running take.
    EXPECT_EQ(dialog.GetMeter(), XRect(308, 246, 308 + 50, 252)) << "400 of 1000 ms";
    EXPECT_EQ(dialog.GetPlayButton()->GetState(), FWButton::kNormal);
    EXPECT_EQ(dialog.GetDeleteButton()->GetState(), FWButton::kNormal);
    ClickButton(dialog.GetDeleteButton());
    EXPECT_TRUE(dialog.GetMeter().IsEmpty());
    EXPECT_EQ(dialog.GetPlayButton()->GetState(), FWButton::kDimmed);
    EXPECT_TRUE(Easel().HasSound()) << "only OK takes the deletion";
    ClickButton(dialog.GetOKButton());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(Easel().HasSound());
    EXPECT_EQ(Easel().GetCell()->GetPlayButton()->GetState(), FWButton::kDimmed);
}

TEST_F(SoundRecordDialogTest, DeleteThenCancelAndCancelAfterANewTakeKeepTheSound) {
    Open();
    GiveSound(400);
    // Kept for comparison: HasSound alone would also pass if another sound had taken the old one's
    // place.
    const MediaPlayer::RecordedSound old = Easel().GetCell()->GetRecordedSound();
    SoundRecordDialog &first = OpenDialog();
    ClickButton(first.GetDeleteButton());
    ClickButton(first.GetCancelButton());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Easel().GetCell()->GetRecordedSound(), old);

    SoundRecordDialog &second = OpenDialog();
    ClickButton(second.GetRecordButton());
    Speak(300);
    ClickButton(second.GetStopButton());
    // Without a finished take the cancel below would prove nothing, so this one is fatal.
    ASSERT_NE(second.GetTake(), nullptr);
    ClickButton(second.GetCancelButton());
    EXPECT_EQ(Easel().GetCell()->GetRecordedSound(), old);
}

TEST_F(SoundRecordDialogTest, ACaptureThatCannotStartLeavesTheDialogUsable) {
    Open();
    capturetest::gInput.refuse = true;
    SoundRecordDialog &dialog = OpenDialog();
    // The record command throws out to the loop, which reports it; the callback made for the
    // take is freed (the address sanitizer checks this).
    ClickButton(dialog.GetRecordButton());
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(host_.GetReportedExceptions().size(), 1u);
    EXPECT_NE(host_.GetReportedExceptions()[0].find("Recording could not start"),
              std::string::npos);
    EXPECT_FALSE(dialog.IsRecording());
    ASSERT_EQ(Dialog(), &dialog);
    // It shows as a refused take: REC back up, no bar, nothing to play or delete.
    EXPECT_EQ(dialog.GetRecordButton()->GetState(), FWButton::kNormal);
    EXPECT_EQ(dialog.GetDeleteButton()->GetState(), FWButton::kDimmed);
    EXPECT_TRUE(dialog.GetMeter().IsEmpty());
    // A take that was really running would have grown the bar by about 25 pixels in 200 ms.
    RunFor(200);
    EXPECT_TRUE(dialog.GetMeter().IsEmpty()) << "no bar grows for a take that did not start";
    EXPECT_EQ(dialog.GetPlayButton()->GetState(), FWButton::kDimmed);
    // The next press tries again, and records once the microphone answers.
    capturetest::gInput.refuse = false;
    ClickButton(dialog.GetRecordButton());
    EXPECT_TRUE(dialog.IsRecording());
    EXPECT_EQ(dialog.GetRecordButton()->GetState(), FWButton::kLatched);
    Speak(200);
    ClickButton(dialog.GetStopButton());
    EXPECT_NE(dialog.GetTake(), nullptr);
    EXPECT_EQ(dialog.GetPlayButton()->GetState(), FWButton::kNormal);
    ClickButton(dialog.GetCancelButton());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(Easel().HasSound());
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kRecord)->GetState(), FWButton::kNormal);
}

// A press on REC that cannot start a take leaves the dialog as it was before the press: the
// sound there was (the easel's, or a take just made) stays with its bar, and PLAY and the trash
// keep their states; a trash lit with nothing to delete would invite a press that does nothing.
TEST_F(SoundRecordDialogTest, ACaptureThatCannotStartChangesNothingThatWasThere) {
    // Each row sets up one state of the dialog before the refused press. The dialog is passed in
    // because every round opens a new one; the lambdas capture the fixture for its click and speak
    // helpers.
    const struct {
        const char *before;
        bool easelHasSound;
        std::function<void(SoundRecordDialog &)> prepare;
    } cases[] = {
        {"nothing recorded", false, [](SoundRecordDialog &) {}},
        {"the easel's sound", true, [](SoundRecordDialog &) {}},
        {"a take just made", false,
         [this](SoundRecordDialog &dialog) {
             ClickButton(dialog.GetRecordButton());
             Speak(300);
             ClickButton(dialog.GetStopButton());
         }},
        {"the easel's sound deleted", true,
         [this](SoundRecordDialog &dialog) { ClickButton(dialog.GetDeleteButton()); }},
    };
    // The host keeps its reports across rounds, so the expected count climbs with them: 1 after
    // the first case, 4 after the last.
    size_t reported = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        // A fresh easel for each round, or the sound given in one case would still be there in the
        // next.
        pane_->easel.reset();
        Open();
        if (c.easelHasSound) {
            GiveSound(400);
        }
        SoundRecordDialog &dialog = OpenDialog();
        c.prepare(dialog);
        // Read after the preparation and before the refused press; these are the values the press
        // must leave alone.
        const int32_t deleteWas = dialog.GetDeleteButton()->GetState();
        const int32_t playWas = dialog.GetPlayButton()->GetState();
        const XRect meterWas = dialog.GetMeter();
        const bool hadSound = dialog.GetSound() != nullptr || dialog.GetTake() != nullptr;

        capturetest::gInput.refuse = true;
        ClickButton(dialog.GetRecordButton());
        // Cleared at once, because a later case makes a real take while preparing and needs the
        // input to answer.
        capturetest::gInput.refuse = false;
        ASSERT_EQ(host_.GetReportedExceptions().size(), ++reported);
        ASSERT_EQ(Dialog(), &dialog);
        EXPECT_FALSE(dialog.IsRecording());
        EXPECT_EQ(dialog.GetRecordButton()->GetState(), FWButton::kNormal);
        EXPECT_EQ(dialog.GetDeleteButton()->GetState(), deleteWas) << "the trash";
        EXPECT_EQ(dialog.GetPlayButton()->GetState(), playWas) << "PLAY";
        // Time for a wrongly started meter to move before the bar is compared.
        RunFor(200);
        EXPECT_EQ(dialog.GetMeter(), meterWas) << "the bar";
        EXPECT_EQ(dialog.GetSound() != nullptr || dialog.GetTake() != nullptr, hadSound);
        if (hadSound) {
            ClickButton(dialog.GetPlayButton());
            EXPECT_NE(dialog.GetChannel(), nullptr) << "what was there still plays";
            ClickButton(dialog.GetStopButton());
        }
        ClickButton(dialog.GetCancelButton());
        EXPECT_EQ(Dialog(), nullptr);
    }
}

TEST_F(SoundRecordDialogTest, WithoutPermissionThereIsNoRecordButtonAndStopAndPlayMoveLeft) {
    Open();
    GiveSound(200);
    // The setting changes while an easel is open, so that easel is closed and a new one opened;
    // the checks then run on an easel built with recording off. The new easel needs its sound
    // given again.
    CAdultPrefs().SetAllowRecording(0);
    pane_->easel.reset();
    Open();
    GiveSound(200);
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kRecord)->GetState(), FWButton::kNormal)
        << "a sound keeps record usable";
    SoundRecordDialog &dialog = OpenDialog();
    EXPECT_EQ(dialog.GetRecordButton(), nullptr);
    // STOP and PLAY sit at offsets 20 and 74 from the dialog's corner, 54 pixels apart.
    EXPECT_EQ(dialog.GetStopButton()->GetPosition(), SoundRecordDialog::kPosition + XPoint(20, 21));
    EXPECT_EQ(dialog.GetPlayButton()->GetPosition(), SoundRecordDialog::kPosition + XPoint(74, 21));
    ClickButton(dialog.GetPlayButton());
    EXPECT_NE(dialog.GetChannel(), nullptr) << "the sound still plays";
    ClickButton(dialog.GetCancelButton());
}

TEST_F(SoundRecordDialogTest, TheAdultSwitchIsBlockedWhileTheDialogIsOpen) {
    auto app = std::make_unique<FFarwindApp>(XDirSpec(XString(dir_.Path().c_str())));
    Open();
    EXPECT_EQ(app->IsAdultSwitchAllowed(), 1);
    SoundRecordDialog &dialog = OpenDialog();
    EXPECT_EQ(app->IsAdultSwitchAllowed(), 0);
    ClickButton(dialog.GetOKButton());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Easel().GetSoundDialog(), nullptr) << "the closed dialog is gone, not kept hidden";
    EXPECT_EQ(app->IsAdultSwitchAllowed(), 1);
    // The app is local to this test and is destroyed before TearDown runs, so the easel is closed
    // here while the app still exists.
    pane_->easel.reset();
}

} // namespace
namespace {

TEST_F(SoundRecordDialogTest,
       AnEaselClosedUnderItsDialogTakesTheDialogAlongAndLateTakesAreDropped) {
    Open();
    SoundRecordDialog &dialog = OpenDialog();
    ClickButton(dialog.GetRecordButton());
    Speak(200);
    // Made while the dialog is alive, since it takes the dialog's address, but executed only after
    // the easel has destroyed it. It stands for a take whose report arrives too late, and must
    // find out that its dialog is gone without touching it.
    auto late = std::make_unique<SoundRecordCallback>(&dialog);
    pane_->easel.reset(); // the board closes the easel mid-take
    EXPECT_EQ(Dialog(), nullptr);
    late->Execute(); // nothing to tell
    RunFor(100);
}

// An empty take differs from a deletion: PLAY is dimmed in both, yet OK after a deletion removes
// the easel's sound, while OK here leaves it as it was.
TEST_F(SoundRecordDialogTest, AnEmptyTakeIsNoTakeAndKeepsThePicturesSound) {
    Open();
    GiveSound(300);
    const MediaPlayer::RecordedSound old = Easel().GetCell()->GetRecordedSound();
    SoundRecordDialog &dialog = OpenDialog();
    ClickButton(dialog.GetRecordButton());
    // No Speak comes between REC and STOP, so the take ends without a single sample from the test.
    ClickButton(dialog.GetStopButton()); // nothing heard
    EXPECT_FALSE(dialog.IsRecording());
    EXPECT_EQ(dialog.GetTake(), nullptr);
    EXPECT_EQ(dialog.GetPlayButton()->GetState(), FWButton::kDimmed);
    ClickButton(dialog.GetOKButton());
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Easel().GetCell()->GetRecordedSound(), old);
}

} // namespace
