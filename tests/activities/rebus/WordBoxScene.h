#pragma once
// The scene of the word-box tests: the text module scene on a whole 640 x 480 pane with the
// fixed-width test font as the word boxes' font (n characters measure 6n - 1 pixels), the box
// frames and hint sprites in memory, the allowed characters, a recording Rebus pane (its tool
// tips in a real tool-tip manager) and a board
// that keeps its boxes in a list and re-places them at the slots of their indexes; on request,
// the word list's pictures and letter tables.

#include "activities/rebus/media/MediaCell.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/words/MWordBoxBoard.h"
#include "activities/rebus/words/WordBox.h"
#include "activities/rebus/words/WordBoxTracker.h"
#include "activities/rebus/words/WordListBox.h"
#include "framework/media/ResourceTypes.h"
#include "game/FFarwindApp.h"
#include "tests/activities/rebus/StandInPane.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/CurrentLayer.h"
#include "tests/text/LayoutTestSupport.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace wordboxtest {

constexpr int32_t kPicture = 530001;
// 100 x 22: the text rectangle is 92 pixels wide, room for 15 characters of the test font.
constexpr int32_t kFrameWidth = 100;
constexpr int32_t kFrameHeight = 22;

class PromptPane : public MRebusPane {
public:
    // The dialogs draw where the module on screen draws, as the pane's would.
    XAnimationLayer *GetDialogLayer() const override { return testsupport::CurrentLayer(); }
    void AdjustCacheReserve(int32_t) override {}
    void UpdateBoardButtons() override { ++buttonUpdates; }
    CToolTipManager *GetToolTips() const override { return &tips; }
    void AddMediaPlayer(MediaPlayer *) override {}
    void PauseAmbient() override {}
    void ResumeAmbient() override {}
    void PlayPrompt(int32_t sequenceId) override { prompts.push_back(sequenceId); }
    // The board's requests, which these tests make no board for.
    void SetInputEnabled(bool) override {}
    void PlayBoardSequence(int32_t, int32_t, XAnimation *) override {}
    void EnableButtons(bool) override {}
    void EnableChallengeButtons(bool) override {}

    std::vector<int32_t> prompts;
    int buttonUpdates = 0;
    mutable CToolTipManager tips{0, 0, 0, 0};
};

class ListBoard : public MWordBoxBoard {
public:
    void FocusBox(WordBox *box) override {
        if (current != nullptr && current != box) {
            current->SetActive(false);
        }
        current = box;
        box->SetActive(true);
    }
    bool IsCurrentBox(const WordBox *box) const override { return box == current; }
    bool IsEaselOpen() const override { return easelOpen; }
    bool IsStopping() const override { return stopping; }
    int16_t GetCaptionHintCount() const override { return captionHints; }
    void SetCaptionHintCount(int16_t count) override { captionHints = count; }
    int32_t GetBoxCount() const override { return static_cast<int32_t>(boxes.size()); }
    WordBox *GetBox(int32_t index) const override { return boxes.at(static_cast<size_t>(index)); }
    void StartBoxDrag(WordBox *box, const XEvent &press) override {
        auto *tracker = new WordBoxTracker(this, box, press);
        tracker->SetLimitRect(WordBox::kDragArea);
    }
    void MoveBox(WordBox *box, int32_t index) override {
        boxes.erase(std::find(boxes.begin(), boxes.end(), box));
        boxes.insert(boxes.begin() + index, box);
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i] != box) {
                boxes[i]->SetPosition(static_cast<int32_t>(i), true);
            }
        }
    }

    std::vector<WordBox *> boxes;
    WordBox *current = nullptr;
    bool easelOpen = false;
    bool stopping = false;
    int16_t captionHints = 0;
};

class WordBoxScene : public rebustest::StandInScene {
protected:
    void SetUp() override {
        StandInScene::SetUp();
        orb::OrbArchiveWriter writer;
        writer.Add(kTextType, WordBox::kFont, std::string_view(layouttest::Description(10, false)));
        writer.Add(kPcxImageType, WordBox::kFont,
                   imagewriter::WritePcx(layouttest::Sheet(8, 2), fonttest::GreyPalette()));
        const std::string path = dir_.Write("WordFont.ORB", writer.Build());
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(path.c_str()))));
        fetcher_ = layertest::StartImageArchive();
        Put(WordBox::kInactiveFrame, kFrameWidth, kFrameHeight, 40);
        Put(WordBox::kActiveFrame, kFrameWidth, kFrameHeight, 41);
        Put(WordBox::kSolvedFrame, kFrameWidth, kFrameHeight, 42);
        Put(WordBox::kHintSprite, 20, 10, 43);
        Put(MediaCell::kCaptionSprite, 70, 18, 44);
        Put(kPicture, 66, 56, 101);
        fetcher_->Put(kTextType, WordBox::kAllowedCharsText, "abcdefghijklmnopqrstuvwxyz'");
        // The whole screen: the boxes, the strip and the list lie where the game puts them.
        OpenScreen();
    }
    void TearDown() override {
        words_.clear();
        gNonAmericanText = 0;
        StandInScene::TearDown();
    }

    // Opens the module whose pane stands in for the Rebus pane; the board scenes give it a pane
    // of their own.
    virtual void OpenScreen() { rebus_ = OpenStandIn<PromptPane>(&layer_); }

    void Put(int32_t id, int32_t w, int32_t h, uint8_t value) {
        layertest::PutImage(*fetcher_, id, w, h, [value](int32_t, int32_t) { return value; });
    }

    // The word list of 480 x 262 (kListColour) with its tab and button pictures (kTabColour);
    // 'A' has 14 words, 'B' three of which "bee" has no sound id, 'C' none (an empty table over
    // the sample archive's), 'X' one.
    static constexpr uint8_t kListColour = 60;
    static constexpr uint8_t kTabColour = 150;
    void PutWordList() {
        Put(WordListBox::kListSprite, 480, 262, kListColour);
        for (int32_t id = 500279; id <= 500308; ++id) {
            Put(id, 16, 14, kTabColour);
        }
        std::string a;
        for (int i = 0; i < 14; ++i) {
            a += "a" + std::to_string(i) + "\t" + std::to_string(700 + i) + "\r\n";
        }
        fetcher_->Put(kTextType, WordListBox::kLetterTableBase + 'A', a);
        fetcher_->Put(kTextType, WordListBox::kLetterTableBase + 'B',
                      "bat\t0\r\nbee\r\nbus\t9\r\n");
        fetcher_->Put(kTextType, WordListBox::kLetterTableBase + 'C', "");
        fetcher_->Put(kTextType, WordListBox::kLetterTableBase + 'X', "xray\t5\r\n");
    }
    // Presses the first word of the line (0-based); with `lightEnds` its light ends at once.
    static void PressWord(WordListBox &list, int32_t line, bool lightEnds = true) {
        const CTextLineDesc *desc = list.GetLines().GetLine(line);
        ASSERT_NE(desc, nullptr);
        const XPoint at = list.GetBoxBounds().TopLeft() + desc->displayRect.TopLeft() +
                          XPoint(2, desc->displayRect.Height() / 2);
        list.HandleMouseDown(layouttest::Mouse(at));
        if (lightEnds) {
            // As the light's timer does: its command arrives and the timer is gone.
            list.CancelCommand();
            list.HandleCommand(CTextHiliteBox::kEndWordCommand);
        }
    }

    // An empty box (edit mode or play) whose answer is the word, at the slot, on the board.
    WordBox *Box(const char *answer, int32_t slot, bool editMode = false) {
        words_.push_back(std::make_unique<WordBox>(&board_, CTextBuffer(answer), slot, layer_,
                                                   editMode, rebus_));
        WordBox *box = words_.back().get();
        box->SetLayer(layer_, true);
        box->SetVisible(true);
        board_.boxes.push_back(box);
        return box;
    }

    // Types the characters one key at a time; the sum of what the box took.
    int Type(WordBox &box, const std::string &keys) {
        int taken = 0;
        for (char c : keys) {
            taken += box.HandleKeyEvent(layouttest::Key(static_cast<uint32_t>(c), c));
        }
        return taken;
    }

    testsupport::TempDir dir_;
    restest::MemoryFetcher *fetcher_ = nullptr;
    XAnimationLayer *layer_ = nullptr;
    PromptPane *rebus_ = nullptr;
    ListBoard board_;
    std::vector<std::unique_ptr<WordBox>> words_;
};

inline std::string Text(const CTextBox &box) {
    return std::string(box.GetText().GetChars(), static_cast<size_t>(box.GetText().GetLength()));
}

} // namespace wordboxtest
