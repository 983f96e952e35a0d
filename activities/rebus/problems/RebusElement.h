#pragma once
// RebusElement: one piece of a rebus word: a picture, a short animation or a bit of text, with
// an optional sound, a caption and a plus or minus sign shown after it.
//
// An element is five cells of the word's row in the element table: kind ('p' picture, 's' read
// as a picture, 'a' animation, empty for text only), picture or animation id, sound id, caption
// and sign. A picture, or any frame of an animation, that is not an 'IMG ' resource, another
// kind, or another sign marks the element broken. An animation keeps at most four frames: its
// first step's and those of the next changes after it.

#include "framework/core/XHandleArray.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>
#include <vector>

class LookupTable;
class XPixelMap;

class RebusElement {
public:
    static constexpr int32_t kCells = 5;
    static constexpr int32_t kMaxFrames = 4;

    RebusElement();
    ~RebusElement();
    RebusElement(const RebusElement &) = delete;
    RebusElement &operator=(const RebusElement &) = delete;

    // Reads the element from the five cells of `row` starting at `column`; a missing cell reads
    // as empty.
    void Read(const LookupTable &table, int32_t column, int32_t row);

    // A sound, a picture with its id or an animation with its id.
    bool HasMedia() const;

    int32_t GetSound() const { return sound_; }
    char GetKind() const { return kind_; }
    int32_t GetPictureId() const { return pictureId_; }
    int32_t GetAnimationId() const { return animationId_; }
    const XHandleArray<int32_t> &GetFrames() const { return frames_; }
    int32_t GetFrameCount() const { return frames_.GetCount(); }
    int32_t GetFrame(int32_t i) const { return *frames_.ElementAt(i); }
    const XString &GetCaption() const { return caption_; }
    // One slot per frame for the picture the media cell loads; empty until then.
    std::vector<std::unique_ptr<XPixelMap>> &GetPictureSlots() { return pictureSlots_; }
    int32_t GetFrameInterval() const { return frameInterval_; }
    int32_t GetLoopFrame() const { return loopFrame_; }
    char GetSign() const { return sign_; }
    bool HasError() const { return error_ != 0; }

private:
    void ReadAnimation();
    void AddFrame(int32_t spriteId);

    int32_t sound_ = 0;
    char kind_ = 0;
    int32_t pictureId_ = 0;
    int32_t animationId_ = 0;
    XHandleArray<int32_t> frames_;
    XString caption_;
    std::vector<std::unique_ptr<XPixelMap>> pictureSlots_;
    int32_t frameInterval_ = 0;
    int32_t loopFrame_ = 0;
    char sign_ = 0;
    int32_t error_ = 0;
};
