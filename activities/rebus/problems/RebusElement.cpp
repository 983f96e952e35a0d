/*
 * Turns five table cells into the state of one rebus element. Read takes the kind first, then
 * either checks a picture id or hands an animation to ReadAnimation, which samples the sequence
 * into frames_ and fills in sound and timing. Only after that are the sound, caption and sign
 * cells read. A problem found on the way sets error_, which nothing here clears, and reading
 * mostly carries on, so the caller has to check HasError afterwards.
 */
#include "activities/rebus/problems/RebusElement.h"

#include "activities/rebus/problems/RebusSequence.h"
#include "framework/core/FourCharCode.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XPixelMap.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/LookupTable.h"

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kImageType = MakeFourCharCode("IMG ");

std::string CellText(const LookupTable &table, int32_t column, int32_t row) {
    CTextBuffer cell;
    table.GetCell(column, row, cell);
    return std::string(cell.GetChars(), static_cast<size_t>(cell.GetLength()));
}

// Empty or non-numeric text gives 0, which the element treats as no id or no sound.
int32_t CellNumber(const LookupTable &table, int32_t column, int32_t row) {
    return static_cast<int32_t>(std::strtol(CellText(table, column, row).c_str(), nullptr, 10));
}

char FirstChar(const std::string &text) {
    return text.empty() ? '\0' : text.front();
}

bool IsImage(int32_t id) {
    return FindResourceInChain(kImageType, id) != 0;
}

} // namespace

RebusElement::RebusElement() = default;
RebusElement::~RebusElement() = default;

bool RebusElement::HasMedia() const {
    return sound_ != 0 || (kind_ == 'p' && pictureId_ != 0) || (kind_ == 'a' && animationId_ != 0);
}

void RebusElement::Read(const LookupTable &table, int32_t column, int32_t row) {
    kind_ = FirstChar(CellText(table, column, row));
    if (kind_ == 's') {
        kind_ = 'p';
    }
    const int32_t id = CellNumber(table, column + 1, row);
    if (kind_ == 'p') {
        pictureId_ = id;
        if (!IsImage(id)) {
            error_ = 1;
        }
    } else if (kind_ == 'a') {
        animationId_ = id;
        ReadAnimation();
    } else if (kind_ != '\0') {
        // An empty kind is valid and leaves a text-only element; any other unknown letter is an
        // error.
        error_ = 1;
    }
    // An animation may already have supplied a sound, and that one wins. The table's sound cell
    // counts only when none was found, so this must come after ReadAnimation.
    if (sound_ == 0) {
        sound_ = CellNumber(table, column + 2, row);
    }
    caption_ = XString(CellText(table, column + 3, row).c_str());
    sign_ = FirstChar(CellText(table, column + 4, row));
    if (sign_ != '\0' && sign_ != '+' && sign_ != '-') {
        error_ = 1;
    }
}

// Grows both lists together so that slot i belongs to frame i. A sprite that is not an image is
// still added, but marks the element broken.
void RebusElement::AddFrame(int32_t spriteId) {
    frames_.Add(spriteId);
    pictureSlots_.push_back(nullptr);
    if (!IsImage(spriteId)) {
        error_ = 1;
    }
}

void RebusElement::ReadAnimation() {
    if (FindResourceInChain(kSequenceType, animationId_) == 0) {
        error_ = 1;
        return;
    }
    std::unique_ptr<RebusSequence> sequence;
    try {
        sequence = std::make_unique<RebusSequence>(animationId_);
    } catch (const CException &) {
        platform::DebugLog("Rebus: the animation " + std::to_string(animationId_) +
                           " cannot be read");
        error_ = 1;
        return;
    }
    const int32_t tracks = sequence->GetTrackCount();
    if (sequence->GetFrameCount() < 1 || tracks < 1) {
        error_ = 1;
        return;
    }
    bool haveLoop = false;
    // The first positive label wins and later ones are ignored. Labels count from 1 and frames
    // from 0, so label 3 gives loop frame 2.
    auto takeLabel = [&](int32_t label) {
        if (!haveLoop && label > 0) {
            loopFrame_ = label - 1;
            haveLoop = true;
        }
    };
    // The first step: its first track's sprite, its first sound, its label.
    AddFrame(sequence->GetCell(0, 0).spriteID);
    const int32_t firstSound = sequence->GetFrameSound(0, 1);
    sound_ = firstSound != 0 ? firstSound : sequence->GetFrameSound(0, 2);
    takeLabel(sequence->GetFrameCue(0));
    // Then the next changes, until four frames are held.
    std::vector<XSequenceCell> cells(static_cast<size_t>(tracks));
    int32_t time = 0;
    bool first = true;
    // A change that adds no frame can still supply the sound or the loop label, so the loop ends
    // at four frames or when the sequence has no more changes.
    while (frames_.GetCount() < kMaxFrames) {
        int32_t at = 0;
        int32_t sound1 = 0;
        int32_t sound2 = 0;
        int32_t cue = 0;
        if (!sequence->FindNextChange(time, &at, tracks, cells.data(), &sound1, &sound2, &cue)) {
            break;
        }
        // The time of the first change, counted from 0, becomes the interval for the whole
        // animation, even if that change adds no frame.
        if (first) {
            frameInterval_ = at;
            first = false;
        }
        if (sound_ == 0) {
            sound_ = sound1 != 0 ? sound1 : sound2;
        }
        takeLabel(cue);
        if (cells[0].changed != 0 && cells[0].spriteID != 0) {
            AddFrame(cells[0].spriteID);
        }
        time = at;
    }
    // A label may point past the frames that were kept: loop frame 5 with four frames held falls
    // back to 0.
    if (loopFrame_ >= frames_.GetCount()) {
        loopFrame_ = 0;
    }
}
