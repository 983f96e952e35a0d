#pragma once
// MediaCell: one cell of a word's picture strip (MediaBlock): a media player at one of six strip
// places, with the operator sign shown after it ('+', '-' or none), a caption shown above it, and
// a private cache file in the current child's folder into which its held pictures (all but the
// rest one) and its recorded sound are spilled, so that hidden cells hold little memory.
//
// A cell read from a board or filled by a copy spills at once, keeps its data until it is
// hidden or written, and reads it back when it starts playing or is written again. Nothing is
// let go before its cache file has been written whole: a failed write keeps the data in memory
// (and gives the reserve back), and an unreadable cache leaves the cell as it is.
//
// The media-cell record: one sign byte, then the player record.

#include "activities/rebus/media/MediaPlayer.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XString.h"

#include <cstdint>
#include <memory>

class CTextBox;
class MMediaStrip;

class MediaCell : public MediaPlayer {
public:
    static constexpr int32_t kPlaces = 6;
    // The pane's reserve file shrinks by this much while a cell first writes its cache.
    static constexpr int32_t kCacheReserveStep = 22749;
    static constexpr int32_t kCacheNameText = 580009;
    static constexpr int32_t kCacheNameLimit = 31;
    static constexpr int32_t kCaptionFont = 500250;
    static constexpr int32_t kCaptionSprite = 500212;

    // The home of the strip place (0-5).
    static XPoint PlaceHome(int32_t index);

    MediaCell(XAnimationLayer *layer, MMediaStrip *owner, int32_t index, bool clickAction,
              MRebusPane *pane);
    ~MediaCell() override;

    void Notify(int32_t code) override;
    void WriteTo(XOutStream &stream) override;
    void ReadFrom(XInStream &stream) override;
    bool CopyFrom(MediaPlayer &other, bool refresh) override;
    // Drags the cell towards its own strip.
    void ClickAction(const XEvent &event) override;
    void Clear() override;
    virtual void Show();
    virtual void Hide();

    // An empty text leaves none.
    void SetCaption(const XString &text);
    // 1 when a caption box was made.
    int32_t ShowCaption();
    void HideCaption();
    // The cell's 66 x 56 place from its home, 10 pixels wider and 30 taller.
    XRect GetFrameRect() const;
    void SetIndex(int32_t index);
    int32_t GetIndex() const { return index_; }
    void SetSign(char sign) { sign_ = sign; }
    char GetSign() const { return sign_; }
    CTextBox *GetCaptionBox() const { return captionBox_.get(); }
    const XString &GetCaption() const { return caption_; }
    MMediaStrip *GetOwner() const { return owner_; }

    void SaveToCache();
    void LoadFromCache();
    void ReleaseCachedData();
    void DeleteCache();

    const XFileSpec *GetCacheFile() const { return cacheFile_.get(); }
    int32_t GetCacheLength() const { return cacheLength_; }
    void SetSaveFlags(bool sound, bool pictures) {
        saveSound_ = sound ? 1 : 0;
        savePictures_ = pictures ? 1 : 0;
    }

private:
    // Something worth spilling: a recorded sound, or a held picture other than the rest one.
    bool HasSpill() const;

    MMediaStrip *owner_;
    XString caption_;
    std::unique_ptr<CTextBox> captionBox_;
    int32_t index_;
    char sign_ = 0;
    std::unique_ptr<XFileSpec> cacheFile_;
    int32_t cacheLength_ = 0;
    int32_t saveSound_ = 1;
    int32_t savePictures_ = 1;
    // The cache file holds what the cell holds now (its last write was closed whole).
    bool cacheCurrent_ = false;
    // What was let go and must come back from the cache before it is played or written.
    bool soundReleased_ = false;
    bool picturesReleased_ = false;
};
