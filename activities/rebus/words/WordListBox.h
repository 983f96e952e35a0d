#pragma once
// WordListBox: the word list of an edit-mode rebus board: an alphabet of tabs along its top
// and the words of the chosen letter in columns under them. Pressing a word lights it, speaks
// it and shows it in the chosen-word box; OK and Cancel go to the board. While it is open only
// the list and what lies above it stay active.

#include "activities/rebus/words/MTabStrip.h"
#include "framework/core/XCmdTarget.h"
#include "text/CTextCharMap.h"
#include "text/CTextHiliteBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTabAnimation;
class CTextFontList;
class CTextSpriteButton;
class LookupTable;

class WordListBox : public CTextHiliteBox, public XCmdTarget, public MTabStrip {
public:
    static constexpr int32_t kListSprite = 500309;
    static constexpr int32_t kOkCommand = 232323;
    static constexpr int32_t kCancelCommand = 232324;
    static constexpr int32_t kLetterTableBase = 502985;
    static constexpr int32_t kOrder = 2147473647;
    static constexpr XPoint kFirstTab{4, 5};
    static constexpr int32_t kTabStep = 18;
    static constexpr XRect kTextRect{19, 42, 456, 220};
    static constexpr XPoint kOkPlace{312, 235};
    static constexpr XPoint kCancelPlace{397, 235};
    static constexpr XRect kChosenRect{136, 245, 227, 259};

    // A-Z and a-z give the upper-case letter; anything else 0.
    static char ToUpperLetter(int32_t c);

    // `fonts` (may be null: words light in the font's own colours) is the pane's font list.
    WordListBox(XAnimationLayer *layer, const XPoint &point, XCmdTarget *target,
                CTextFontList *fonts, char firstLetter, int16_t rowsPerColumn, int32_t fontId);
    ~WordListBox() override;

    int32_t Open();
    bool HandleMouseDown(const XEvent &event) override;
    int HandleKeyEvent(const XEvent &event) override;
    int32_t HandleCommand(int32_t command) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int32_t SelectLetter(char letter);

    char GetCurrentLetter() const { return currentLetter_; }
    CTextBox *GetChosenBox() const { return chosenBox_; }
    CTextSpriteButton *GetOkButton() const { return okButton_; }
    CTextSpriteButton *GetCancelButton() const { return cancelButton_; }
    int32_t GetTabCount() const { return static_cast<int32_t>(tabs_.size()); }
    CTabAnimation *GetTab(int32_t i) const { return tabs_.at(static_cast<size_t>(i)).get(); }
    CTabAnimation *GetSelectedTab() const override { return selectedTab_; }
    void SetSelectedTab(CTabAnimation *tab) override { selectedTab_ = tab; }
    // The words as laid out: tab-separated columns, one line per row.
    const CTextBuffer &GetWords() const { return GetText(); }
    // The colours of the words and of a lit word: the palette's nearest to black and to red.
    uint8_t GetTextColour() const { return textColour_; }
    uint8_t GetHighlightColour() const { return highlightColour_; }

private:
    void SetTabStops();
    void MakeTabs(char letter);
    void MakeOkButton();
    void MakeCancelButton();
    void MakeWordBox();
    void FillWords(int32_t tableId);
    int32_t SelectedIndex() const;

    int32_t opened_ = 0;
    char currentLetter_ = 0;
    CTextSpriteButton *okButton_ = nullptr;
    CTextSpriteButton *cancelButton_ = nullptr;
    char firstLetter_;
    std::unique_ptr<LookupTable> table_;
    int16_t rowsPerColumn_;
    CTextBox *chosenBox_ = nullptr;
    uint8_t textColour_;
    uint8_t highlightColour_;
    // The word-light font's ink, every colour the highlight colour.
    CTextCharMap highlightStyle_;
    XAnimationLayer *listLayer_;
    CTextFontList *fonts_;
    int32_t savedThreshold_ = 0;
    std::vector<std::unique_ptr<CTabAnimation>> tabs_;
    CTabAnimation *selectedTab_ = nullptr;
};
