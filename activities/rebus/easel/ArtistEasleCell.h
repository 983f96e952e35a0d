#pragma once
// ArtistEasleCell: the easel's four pictures (a flip-book of 66 x 56 frames) and what is done to
// them. The current picture shows twice as large in the canvas, all four as thumbnails below it
// (the thumbnails show the pictures themselves, so a stroke on one shows at once). A press on a
// thumbnail makes its picture current; a press on the canvas starts the easel's tool. The cell
// keeps one step of undo (a second undo redoes), copies and pastes a picture, types text onto a
// picture, takes a recorded sound, plays the pictures up to the last one that is not blank, and
// builds the finished player.
//
// Items: 599900 + i marks picture i as painted here; any other id is the image resource the
// picture came from. The cell's own commands (its XCmdTarget part): 500156 play, 570010 begin
// text, 570701 end text, 599000 a picture changed.

#include "activities/rebus/media/MediaPlayer.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XPoint.h"

#include <array>
#include <cstdint>
#include <memory>

class DrawingTextBox;
class EasleSnapshot;
class FWButton;
class MArtistEasle;
class XMemorySound;
class XPixMapAnimation;
class XSpriteAnimation;

class ArtistEasleCell : public MediaPlayer, public XCmdTarget {
public:
    static constexpr int32_t kPictureCount = 4;
    static constexpr int32_t kZoom = 2;
    static constexpr XPoint kHome{233, 173};
    static constexpr int32_t kOrder = 2147473648;
    static constexpr int32_t kMarkerOrder = 2147473649;
    static constexpr int32_t kTextOrder = 2147473649;
    static constexpr int32_t kPlayCommand = 500156;
    static constexpr int32_t kBeginTextCommand = 570010;
    static constexpr int32_t kEndTextCommand = 570701;
    static constexpr int32_t kPictureChangedCommand = 599000;
    static constexpr int32_t kMarkerSprite = 500116;
    static constexpr int32_t kPlayTip = 591025;
    static constexpr int32_t kTextFont = 500351;
    static constexpr int32_t kPlayPeriod = 250;

    static XPoint ThumbnailAt(int32_t index) { return {226 + 77 * index, 302}; }
    static XPoint MarkerAt(int32_t index) { return {222 + 77 * index, 298}; }

    ArtistEasleCell(XAnimationLayer *layer, MArtistEasle *easel, MRebusPane *pane);
    ~ArtistEasleCell() override;

    void Step() override;
    bool HitTest(const XPoint &point) override;
    bool HandleMouseDown(const XEvent &event) override;
    void ShowItem(bool force) override;
    bool CopyFrom(MediaPlayer &other, bool refresh) override;
    void DragFinished(bool moved, bool outside) override;
    void ClickAction(const XEvent &event) override;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    void Undo();
    void CopyPicture();
    void PastePicture();
    // Nothing for no sound.
    void AttachSound(std::unique_ptr<XMemorySound> sound);
    // The pictures and sound of a dropped sticker; false (and the pictures as they were) when
    // they cannot be taken.
    bool LoadPlayer(MediaPlayer &player);
    // The finished work; the caller owns it.
    std::unique_ptr<MediaPlayer> BuildPlayer();

    void UpdateLastPicture(int32_t from);
    void UpdatePlayButton();
    void UpdateDoneButton();
    void BeginText(const XPoint &point);
    void EndText();

    XCmdTarget *GetTarget() { return this; }
    int32_t GetLastPicture() const { return lastPicture_; }
    XPixMapAnimation *GetThumbnail(int32_t index) const {
        return thumbnails_.at(static_cast<size_t>(index)).get();
    }
    FWButton *GetPlayButton() const { return playButton_.get(); }
    XSpriteAnimation *GetMarker() const { return marker_.get(); }
    DrawingTextBox *GetTextBox() const { return textBox_.get(); }
    bool CanUndo() const { return static_cast<bool>(undo_); }
    bool HasCopy() const { return static_cast<bool>(copy_); }
    int32_t GetCopyId() const { return copyId_; }

private:
    // The state now, current index and all.
    std::unique_ptr<EasleSnapshot> MakeSnapshot();
    // A new undo step; the undo button shows undo.
    void TakeSnapshot();
    // The snapshot's state becomes the cell's; its pictures are taken.
    void Restore(EasleSnapshot &snapshot);
    // Each thumbnail shows its picture again.
    void RefreshThumbnails();
    void DetachThumbnails();
    void CommitText();
    XPixelMap &Picture(int32_t index);
    int32_t Current() const { return GetCurrentIndex(); }

    std::unique_ptr<FWButton> playButton_;
    std::array<std::unique_ptr<XPixMapAnimation>, kPictureCount> thumbnails_;
    // Where each thumbnail last drew, for erasing it without its picture.
    std::array<XRect, kPictureCount> thumbnailShown_{};
    std::unique_ptr<XSpriteAnimation> marker_;
    int32_t lastPicture_ = 0;
    std::unique_ptr<DrawingTextBox> textBox_;
    XPoint textPoint_;
    MArtistEasle *easel_;
    std::unique_ptr<EasleSnapshot> undo_;
    std::unique_ptr<XPixelMap> copy_;
    int32_t copyId_ = 0;
};
