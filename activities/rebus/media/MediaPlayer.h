#pragma once
// MediaPlayer: the Rebus activity's animated picture-and-sound object. It holds a short list of
// items (frames), each an image resource or a picture held in memory, and maybe a sound; started,
// it shows its frames at its period while the sound plays, waits for the sound, and closes the
// run with an iris zoom back to its rest frame. Strip cells, stickers and the easel's picture
// cell are players.
//
// Item ids: below 599900 an image resource; 599900 + i a placeholder for the picture held at
// index i; 500115 a sound without a picture. A held picture always wins over the id. The sound
// id 599900 stands for a recorded sound held in memory, shared between copies of a player.
//
// The player record, the stream form boards, sticker files and cache files share: rest index,
// period, item count and ids, the held pictures (count, then index and pixel-map record each, in
// rising index order), the sound id, and a bool with the recorded sound after it when set.
// A record is checked while it is read (MediaRecord); a refused record throws and leaves the
// player as it was. A rest index outside the items reads 0.

#include "activities/rebus/media/MediaSound.h"
#include "activities/rebus/media/MediaZoom.h"
#include "framework/display/XPixMapAnimation.h"

#include <cstdint>
#include <memory>
#include <vector>

class MRebusPane;
class RebusElement;
class XInStream;
class XOutStream;
class XPixelMap;

class MediaPlayer : public XPixMapAnimation {
public:
    static constexpr int32_t kPlaceholderId = 599900;
    static constexpr int32_t kSoundIconId = 500115;
    static constexpr int32_t kCellWidth = 66;
    static constexpr int32_t kCellHeight = 56;
    static constexpr int32_t kDragSound = 501504;
    static constexpr int32_t kDropSound = 501505;
    static constexpr int32_t kDropOutsideSound = 501506;
    static constexpr int32_t kDefaultPeriod = 250;

    using RecordedSound = MediaSound::Recorded;

    // `pane` (may be null) takes the player when it is dropped on the board.
    MediaPlayer(XAnimationLayer *layer, int32_t homeX, int32_t homeY, bool clickAction,
                MRebusPane *pane);
    ~MediaPlayer() override;

    void Notify(int32_t code) override;
    void Step() override;
    // While a zoom runs only its rectangle is drawn.
    void Draw(XDrawer &drawer, const XRect &clip) override;
    // Inside the bounds of a player with items, shown or not.
    bool HitTest(const XPoint &point) override;
    bool HandleMouseDown(const XEvent &event) override;

    virtual void ShowItem(bool force);
    virtual void WriteTo(XOutStream &stream);
    virtual void ReadFrom(XInStream &stream);
    virtual void SetSound(int32_t soundId, const RecordedSound &recorded, bool refresh);
    // Refused (false) when this player has items.
    virtual bool CopyFrom(MediaPlayer &other, bool refresh);
    // The end of a press that MediaTracker followed.
    virtual void DragFinished(bool moved, bool outside);
    // What a press does with the click-action flag set; nothing here.
    virtual void ClickAction(const XEvent &event);
    virtual void Clear();

    // One item with a copy of the picture (or none).
    void SetItem(int32_t id, XPixelMap *picture, bool refresh);
    // The items with copies of the pictures at the same indexes (null or missing: none).
    void SetItems(const std::vector<int32_t> &ids, const std::vector<XPixelMap *> &pictures,
                  int32_t restIndex, int32_t period, bool refresh);
    // Stores the item at the index; past the end, placeholders fill the gap. The picture is
    // copied unless adopted.
    void SetItemAt(int32_t index, int32_t id, XPixelMap *picture, bool adopt);
    void ResetItems();
    // A picture element's picture or an animation element's frames, then its sound; no refresh.
    void SetElementMedia(RebusElement &element);
    void ClearSound(bool refresh);
    void ShowSoundIcon(bool refresh);
    // A new picture of the rest item for the caller; null without items or with the id 0.
    std::unique_ptr<XPixelMap> GetRestPicture();
    void SetHome(int32_t x, int32_t y);
    void StartSound();
    void StopSound();
    void ClearPicture();

    void WritePictures(XOutStream &stream, bool skipRest);
    // In place (the cache file): each picture read replaces the entry at its index.
    void ReadPictures(XInStream &stream, bool inPlace);
    void WriteSound(XOutStream &stream);
    void ReadSound(XInStream &stream);

    bool HasItems() const { return !items_.empty(); }
    bool HasSound() const { return sound_.GetId() != 0; }
    bool IsAnimated() const { return items_.size() > 1; }
    bool HasContent() const { return HasSound() || IsAnimated(); }

    int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    int32_t GetItem(int32_t index) const { return items_.at(static_cast<size_t>(index)); }
    const std::vector<int32_t> &GetItems() const { return items_; }
    // The picture held at the index, or null.
    XPixelMap *GetPicture(int32_t index) const;
    std::vector<XPixelMap *> GetPictures() const;
    int32_t GetRestIndex() const { return restIndex_; }
    int32_t GetCurrentIndex() const { return currentIndex_; }
    int32_t GetShownId() const { return shownId_; }
    int32_t GetPeriod() const { return period_; }
    int32_t GetSoundId() const { return sound_.GetId(); }
    const RecordedSound &GetRecordedSound() const { return sound_.GetRecorded(); }
    const XPoint &GetHome() const { return home_; }
    bool HasClickAction() const { return clickAction_ != 0; }
    void SetClickAction(bool clickAction) { clickAction_ = clickAction ? 1 : 0; }
    // The visible part during a zoom; null otherwise.
    const XRect *GetZoomRect() const { return zoom_.GetRect(); }
    XSoundChannel *GetSoundChannel() const { return sound_.GetChannel(); }

protected:
    // The held pictures, one slot per item.
    std::vector<std::unique_ptr<XPixelMap>> &Pictures() { return pictures_; }
    // The pane the player was made for; null without one.
    MRebusPane *GetPane() const { return pane_; }
    void ReleaseRecordedSound() { sound_.ReleaseRecorded(); }
    // For players that edit their frames in place (the easel's picture cell).
    std::vector<int32_t> &Items() { return items_; }
    void SetCurrentIndex(int32_t index) { currentIndex_ = index; }
    void SetShownId(int32_t id) { shownId_ = id; }
    void SetRestIndex(int32_t index) { restIndex_ = index; }
    void SetPeriod(int32_t period) { period_ = period; }
    // An iris zoom over the bounds, shrinking first; without `continues` the run ends with it.
    void StartZoom(bool continues);

private:
    // The rest index, or 0 when it lies outside the items.
    int32_t RestSlot() const;

    XPoint home_;
    MRebusPane *pane_;
    int32_t clickAction_ = 0;
    std::vector<int32_t> items_;
    std::vector<std::unique_ptr<XPixelMap>> pictures_;
    int32_t currentIndex_ = 0;
    int32_t shownId_ = 0;
    int32_t restIndex_ = 0;
    int32_t period_ = kDefaultPeriod;
    MediaSound sound_;
    MediaZoom zoom_;
};
