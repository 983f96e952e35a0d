#pragma once
// CCMystery: the mystery the child is working on in Clue Central, and the child's progress in
// all of them. It reads its definition from the 'MYS ' resource of its base id, lists its
// clues by the stored clue status (found ones get their button on the board), shows its
// picture, tests a person of the population against the answer, and keeps per mystery a state
// letter ("A" not begun, "B" begun, "C" solved), a progress letter ("A" no clue opened, "B" a
// clue opened, "C" a search run) and the clue status while another mystery is current.
//
// There is at most one mystery at a time; the pane owns it and it is the current mystery while
// it lives. A missing or damaged definition gives a mystery without title, clues or answer
// whose state keys still work. Stored letter strings shorter than expected read the missing
// letters as their defaults; nothing reads past a stored string.

#include "activities/cluecentral/clues/ClueFactory.h"
#include "activities/cluecentral/clues/MClueBoard.h"
#include "activities/cluecentral/mystery/MysteryDefinition.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CTextBox;
class MClue;
class MMysteryHost;
class XAnimationLayer;
class XSpriteAnimation;

class CCMystery : public XCmdTarget, public MClueBoard {
public:
    struct ClueRecord {
        uint32_t resourceId = 0;
        int32_t kind = 0;
        // The clue on the board; null in the unfound list, and when no clue maker is installed.
        std::unique_ptr<MClue> clue;
    };

    // The 'MYS ' id of each mystery; its picture is the 'IMG ' or 'PCX ' one id further, and
    // the pane's media of the mystery count from it too.
    static constexpr std::array<int32_t, 14> kBaseIds = {750000, 750200, 750300, 750400, 750500,
                                                         750100, 750600, 750700, 750800, 750900,
                                                         751000, 751100, 751200, 751300};
    // The base id of a mystery number; 0 outside 0 to 13.
    static int32_t BaseId(int32_t number);

    // On `host` (may be null, not owned), which outlives the mystery. The clues are made by
    // `clueMaker`; an empty one makes the real clues.
    CCMystery(MMysteryHost *host, XAnimationLayer *layer, int32_t number, bool hidden,
              ClueFactory::Maker clueMaker = {});
    ~CCMystery() override;
    CCMystery(const CCMystery &) = delete;
    CCMystery &operator=(const CCMystery &) = delete;

    // Starts mystery n afresh from its stored clue log and brings the current pane in line
    // with the stored state and progress; with `intro` an unsolved mystery plays its long
    // introduction.
    static std::unique_ptr<CCMystery> Load(MMysteryHost *host, XAnimationLayer *layer,
                                           int32_t number, bool intro,
                                           const ClueFactory::Maker &clueMaker = {});
    // The next open mystery after the grow-slide setting; none (and the application goes to
    // the island) when every mystery is solved.
    static std::unique_ptr<CCMystery> LoadNext(MMysteryHost *host, XAnimationLayer *layer,
                                               const ClueFactory::Maker &clueMaker = {});
    // A grow-slide setting (0 to 25) as a mystery number: at most 13, and 13 only when
    // mysteries 0 to 12 are solved.
    static int32_t LevelToMystery(int32_t setting);

    // Whether a population record (at least 24 bytes) meets every answer condition.
    bool TestAnswer(std::span<const uint8_t> record) const;
    static bool InCategory(int32_t type, int32_t category);
    // Whether the record's best friend (bytes 20 to 23, big-endian) is suspect v (1 to 6).
    static bool MatchesBestFriend(std::span<const uint8_t> record, int32_t v);
    // Suspect v's best-friend code; 0 (no one's) outside 1 to 6.
    static uint32_t BestFriendCode(int32_t v);

    // 0, 1 or 2: state letter "A", "B" or "C".
    void SetState(int32_t state);
    void RaiseProgress(int32_t progress) override;

    void ShowPicture();
    void HidePicture() override;
    MCluePane *GetCluePane() const override;
    MClue *GetOpenClue() const override { return openClue_; }
    void SetOpenClue(MClue *clue) override { openClue_ = clue; }
    int32_t GetLiveClueCount() const override { return liveClues_; }
    void CountLiveClue(int32_t change) override { liveClues_ += change; }
    void ShowClues();
    void ToggleClueHighlight();
    void DimClueButtons();

    int32_t GetNumber() const { return number_; }
    int32_t GetResourceId() const { return resourceId_; }
    int32_t GetFoundCount() const { return static_cast<int32_t>(foundClues_.size()); }
    int32_t GetTotalClues() const { return totalClues_; }
    bool AllCluesFound() const { return unfoundClues_.empty(); }
    const std::vector<ClueRecord> &GetFoundClues() const { return foundClues_; }
    const std::vector<ClueRecord> &GetUnfoundClues() const { return unfoundClues_; }
    const XString &GetTitle() const { return title_; }
    const std::vector<int32_t> &GetAnswerAttributes() const { return answerAttributes_; }
    const std::vector<int32_t> &GetAnswerValues() const { return answerValues_; }
    const std::vector<std::vector<int32_t>> &GetOfferedValues() const { return offeredValues_; }
    const std::vector<int32_t> &GetShownAttributes() const { return shownAttributes_; }
    XSpriteAnimation *GetPicture() const { return picture_.get(); }
    XSpriteAnimation *GetSlot(int32_t index) const;

    // The stored letter strings, padded with their default letter to their full length.
    static std::string ReadStateLog();
    static std::string ReadProgressLog();
    static std::string ReadClueStatus();
    static std::string ReadClueLog(int32_t number);
    static void WriteLetters(uint32_t section, uint32_t key, const std::string &letters);

private:
    void ApplyDefinition(const MysteryDefinition &definition, XAnimationLayer *layer, bool hidden);
    void ReadClues(const std::vector<MysteryDefinition::ClueEntry> &clues, XAnimationLayer *layer,
                   bool hidden);
    // The letter of this mystery in a 14-letter log.
    char LetterOf(const std::string &log) const;

    // The host, the open clue and the count of live clues outlast the list, whose clues reach
    // them.
    MMysteryHost *host_;
    MClue *openClue_ = nullptr;
    int32_t liveClues_ = 0;
    std::vector<ClueRecord> foundClues_;
    std::vector<ClueRecord> unfoundClues_;
    int32_t totalClues_ = 0;
    std::vector<std::vector<int32_t>> offeredValues_;
    std::array<std::unique_ptr<XSpriteAnimation>, 8> slots_;
    std::unique_ptr<CTextBox> titleBox_;
    XString title_;
    std::vector<int32_t> answerAttributes_;
    std::vector<int32_t> answerValues_;
    std::vector<int32_t> shownAttributes_;
    int32_t number_ = 0;
    int32_t resourceId_ = 0;
    ClueFactory::Maker clueMaker_;
    std::unique_ptr<XSpriteAnimation> picture_;
};

// The next mystery after n whose state letter is "A" or "B" (after 12 the search starts again
// at 0), else the first such from 0, else -1.
int32_t NextOpenMystery(int32_t n);
// The record column of attribute 1 to 15: 0 to 12 for 1 to 13, -2 (the person's type, tested
// by category) for 14, 14 (the best friend) for 15.
int32_t MapAttribute(int32_t attribute);
