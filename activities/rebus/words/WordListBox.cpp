/*
 * Shows a tabbed list of words by letter, plays the sound of a clicked word and copies that word
 * into a chosen-word box. The constructor sets up the text box and changes the layer's active
 * threshold until the destructor; Open then adds the tabs, buttons and chosen-word box and loads
 * the first letter. Tab commands reach HandleCommand, which loads that letter's LookupTable and
 * lays its words out as text. When a word's hilite ends, the same table is searched for the spoken
 * text to find its sound, so table_ must match the words on show.
 */
#include "activities/rebus/words/WordListBox.h"

#include "activities/rebus/words/CTabAnimation.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XSprite.h"
#include "framework/sound/XChannelSound.h"
#include "game/FWSharedIds.h"
#include "text/CTextFont.h"
#include "text/CTextFontList.h"
#include "text/CTextLayerPane.h"
#include "text/CTextNumber.h"
#include "text/CTextSpriteButton.h"
#include "text/CTextTabStop.h"
#include "text/EmbedAnimation.h"
#include "text/EmbedRef.h"
#include "text/EmbedTextBox.h"
#include "text/LookupTable.h"
#include "text/ModulePalette.h"
#include "text/NotFoundCell.h"

#include <algorithm>

namespace {

// Tab and return are what FillWords puts between words, so they must count as word breaks.
constexpr const char *kDelimiters = " ,.\t\r!";
constexpr int32_t kOkSprite = 500307;
constexpr int32_t kCancelSprite = 500305;

// The palette's nearest entries, leaving out the system's first nine.
constexpr int32_t kFirstColour = 9;
constexpr int32_t kColourCount = 247;

// The font's ink in one colour, as a box's text style.
CTextCharMap InkIn(int32_t fontId, uint8_t colour) {
    CTextCharMap map;
    CTextFont::CopyCharMap(fontId, map, colour);
    return map;
}

// The base class needs its bounds before the constructor body runs, so a temporary sprite measures
// the list's picture here.
XRect ListBounds(const XPoint &point) {
    XSprite sprite(WordListBox::kListSprite);
    sprite.Preload();
    return XRect(point, sprite.GetSize());
}

} // namespace

// Folds a letter to upper case, so 'q' gives 'Q', and returns 0 for any other character.
// SelectLetter and HandleKeyEvent rely on that 0 to mean "not a letter".
char WordListBox::ToUpperLetter(int32_t c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c);
    }
    return 0;
}

WordListBox::WordListBox(XAnimationLayer *layer, const XPoint &point, XCmdTarget *target,
                         CTextFontList *fonts, char firstLetter, int16_t rowsPerColumn,
                         int32_t fontId)
    : CTextHiliteBox(ListBounds(point), kDelimiters, 0, CTextBuffer(), fontId, 0, XRect()),
      XCmdTarget(target), firstLetter_(firstLetter), table_(std::make_unique<LookupTable>()),
      rowsPerColumn_(rowsPerColumn),
      textColour_(FindNearestPaletteIndex(0, 0, 0, kFirstColour, kColourCount)),
      highlightColour_(FindNearestPaletteIndex(255, 0, 0, kFirstColour, kColourCount)),
      listLayer_(layer), fonts_(fonts) {
    SetCommandTarget(this);
    if (layer != nullptr) {
        SetLayer(layer, true);
    }
    CTextBox::SetActive(true);
    SetTextRect(kTextRect);
    SetBackgroundSprite(kListSprite);
    SetFont(fontId);
    SetCharMap(InkIn(fontId, textColour_));
    highlightStyle_ = InkIn(kHiliteFontId, highlightColour_);
    SetOrder(kOrder);
    SetFontNumber(static_cast<int16_t>(GetFontNumber() + 1));
    if (listLayer_ != nullptr) {
        // The old threshold is read before it is replaced. The destructor writes it back through
        // listLayer_, so the layer must outlive this box.
        savedThreshold_ = listLayer_->GetActiveThreshold();
        listLayer_->SetActiveThreshold(kOrder - 1);
    }
    SetVisible(true);
}

WordListBox::~WordListBox() {
    if (listLayer_ != nullptr) {
        listLayer_->SetActiveThreshold(savedThreshold_);
    }
    // Each tab was given pointers to this list, so the tabs are destroyed while its members and
    // bases still exist.
    tabs_.clear();
}

// Call it once, since each call appends another 26 tabs and new embeds. Returns SelectLetter's
// result: 0 if firstLetter_ is not a letter.
int32_t WordListBox::Open() {
    opened_ = 1;
    SetTabStops();
    MakeTabs(firstLetter_);
    MakeOkButton();
    MakeCancelButton();
    MakeWordBox();
    // The buttons and the chosen-word box take the list's order: they go in front of it.
    SetEmbedOrder(GetOrder());
    return SelectLetter(firstLetter_);
}

void WordListBox::SetTabStops() {
    CTextTabStopArray &stops = GetTabStops();
    // The stops lie 94 apart (113 - 19 = 94); the tabs FillWords writes between columns advance to
    // them.
    for (int16_t at : {19, 113, 207, 301, 395}) {
        CTextTabStop stop;
        stop.position = at;
        stops.Add(stop);
    }
}

void WordListBox::MakeTabs(char letter) {
    const XPoint origin = GetBoxBounds().TopLeft() + kFirstTab;
    const char selected = ToUpperLetter(letter);
    for (char l = 'A'; l <= 'Z'; ++l) {
        auto tab = std::make_unique<CTabAnimation>(GetLayer(), origin.x + kTabStep * (l - 'A'),
                                                   origin.y, l, this, this);
        tab->SetOrder(kOrder + 1);
        tab->SetVisible(true);
        // This only marks the starting tab; its words come from the SelectLetter call that ends
        // Open. If the letter is invalid, selected is 0 and no tab is marked.
        if (l == selected) {
            tab->Select(false);
        }
        // Tabs must stay in A to Z order, because HandleKeyEvent uses letter - 'A' as the index.
        tabs_.push_back(std::move(tab));
    }
}

void WordListBox::MakeOkButton() {
    // The button is given the list's next handler rather than the list itself. The pointer is kept
    // so that HandleKeyEvent can forward key 13 to it.
    okButton_ = new CTextSpriteButton(kOkPlace.x, kOkPlace.y, kOkSprite, 0, kOkCommand,
                                      GetNextHandler(), 13, 13);
    EmbedRef ref(new EmbedAnimation(okButton_, 0, 0), nullptr, kOkCommand, nullptr);
    InsertEmbed(ref, kOkPlace, kOkCommand, 1);
}

void WordListBox::MakeCancelButton() {
    cancelButton_ = new CTextSpriteButton(kCancelPlace.x, kCancelPlace.y, kCancelSprite, 0,
                                          kCancelCommand, GetNextHandler(), 27, 27);
    EmbedRef ref(new EmbedAnimation(cancelButton_, 0, 0), nullptr, kCancelCommand, nullptr);
    InsertEmbed(ref, kCancelPlace, kCancelCommand, 1);
}

void WordListBox::MakeWordBox() {
    // Starts empty; HandleCommand later fills it with the last word that had a sound.
    chosenBox_ =
        new CTextBox(kChosenRect, 0, CTextBuffer(), fw::kDefaultFont, kAlignCentre, XRect());
    chosenBox_->SetCharMap(InkIn(fw::kDefaultFont, textColour_));
    chosenBox_->SetFontNumber(static_cast<int16_t>(chosenBox_->GetFontNumber() + 1));
    chosenBox_->Reflow(nullptr, false);
    EmbedRef ref(new EmbedTextBox(chosenBox_, 0, 0), nullptr, kCancelCommand, nullptr);
    InsertEmbed(ref, kChosenRect.TopLeft(), kCancelCommand, 1);
}

int32_t WordListBox::SelectLetter(char letter) {
    letter = ToUpperLetter(letter);
    // A repeat of the current letter changes nothing, so the list is not loaded and laid out
    // again.
    if (letter == 0 || letter == currentLetter_) {
        return 0;
    }
    currentLetter_ = letter;
    // The table id is the base plus the character code: 'B' loads kLetterTableBase + 66. FillWords
    // only sets the text, so the Reflow has to follow it.
    FillWords(kLetterTableBase + letter);
    Reflow(nullptr, false);
    return 1;
}

void WordListBox::FillWords(int32_t tableId) {
    // A letter without a table shows an empty list, not the missing-resource line.
    table_ = FindResourceInChain(kTextType, tableId) != 0
                 ? std::make_unique<LookupTable>(tableId, '\t')
                 : std::make_unique<LookupTable>();
    const int32_t rows = table_->GetRowCount();
    // At least 1, because a step of 0 would keep the inner loop below from ending.
    const int32_t per = std::max<int32_t>(1, rowsPerColumn_);
    const int32_t lines = std::min(rows, per);
    CTextBuffer text;
    // Words read down the columns, though the text is built line by line. With 7 rows and 3 per
    // column, the lines hold rows 0, 3, 6, then 1, 4, then 2, 5.
    for (int32_t line = 0; line < lines; ++line) {
        for (int32_t k = line; k < rows; k += per) {
            if (k != line) {
                text += '\t';
            }
            CTextBuffer word;
            table_->GetCell(0, k, word);
            text += word;
        }
        text += '\r';
    }
    SetText(text);
}

bool WordListBox::HandleMouseDown(const XEvent &event) {
    const CTabAnimation *selected = selectedTab_;
    // With the X tab selected, the press is refused before it can reach the hilite box.
    if (selected != nullptr && ToUpperLetter(selected->GetLetter()) == 'X') {
        return false;
    }
    CTextBox::SetActive(true);
    // The word lights in the list's own colour; the font's colours on the pane are put back at
    // once, as other spoken-word boxes light theirs.
    CTextFont *font = fonts_ != nullptr ? fonts_->GetFont(kHiliteFontId) : nullptr;
    if (font == nullptr) {
        return CTextHiliteBox::HandleMouseDown(event);
    }
    // This must be a copy, as Assign overwrites the font's own map. Don't return between here and
    // the restore, or the font keeps the highlight colours.
    const CTextCharMap previous = font->GetColorMap();
    font->GetColorMap().Assign(highlightStyle_);
    const bool taken = CTextHiliteBox::HandleMouseDown(event);
    font->GetColorMap() = previous;
    return taken;
}

int32_t WordListBox::SelectedIndex() const {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].get() == selectedTab_) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int WordListBox::HandleKeyEvent(const XEvent &event) {
    const int32_t c = event.GetChar();
    const uint32_t key = event.GetKeyCode();
    if (const char letter = ToUpperLetter(c); letter != 0) {
        // 'c' selects tab 2. Before Open there are no tabs, and at() then throws
        // std::out_of_range.
        tabs_.at(static_cast<size_t>(letter - 'A'))->Select();
        return 1;
    }
    if (key == 13 || c == 13) {
        if (okButton_ != nullptr) {
            okButton_->HandleKeyEvent(event);
        }
        return 1;
    }
    if (key == 27 || c == 27) {
        if (cancelButton_ != nullptr) {
            cancelButton_->HandleKeyEvent(event);
        }
        return 1;
    }
    // 37 and 38 step back a tab, 39 and 40 step forward. There is no wrapping: at either end, or
    // with index -1, the key is taken but the selection stays.
    const int32_t index = SelectedIndex();
    if (key == 37 || key == 38) {
        if (index > 0) {
            tabs_[static_cast<size_t>(index - 1)]->Select();
        }
        return 1;
    }
    if (key == 39 || key == 40) {
        if (index >= 0 && index + 1 < GetTabCount()) {
            tabs_[static_cast<size_t>(index + 1)]->Select();
        }
        return 1;
    }
    return 0;
}

int32_t WordListBox::HandleCommand(int32_t command) {
    if (command == kEndWordCommand) {
        const CTextBuffer word(GetSpokenText());
        // Preset so that a failed search can be told apart; such a word only has its hilite
        // stopped.
        XPoint cell = kNotFoundCell;
        table_->Find(cell, word, 0, 0, 0);
        if (cell != kNotFoundCell) {
            CTextNumber number;
            int32_t soundId = -1;
            // The sound number sits in the column to the right of the word. If that cell is
            // missing or empty, soundId stays -1, nothing plays and the chosen word is kept.
            if (table_->GetCell(cell.x + 1, cell.y, number) != 0 && number.GetLength() > 0) {
                number.GetValue(soundId);
            }
            if (soundId >= 0) {
                PlayChannelSound(soundId);
                if (chosenBox_ != nullptr) {
                    chosenBox_->SetText(word);
                    chosenBox_->Reflow(nullptr, false);
                }
            }
        }
        StopHilite(0);
        return 1;
    }
    return CTextHiliteBox::HandleCommand(command);
}

int WordListBox::HandleCommand(int32_t command, XCmdTarget *sender) {
    // Tab commands are the base plus the letter's code, so subtracting the base gives back the
    // letter for SelectLetter.
    const int32_t first = CTabAnimation::kCommandBase + 'A';
    if (command >= first && command <= CTabAnimation::kCommandBase + 'Z') {
        SelectLetter(static_cast<char>(command - CTabAnimation::kCommandBase));
        return 0;
    }
    if (command == kEndWordCommand) {
        return HandleCommand(command);
    }
    return XCmdTarget::HandleCommand(command, sender);
}
