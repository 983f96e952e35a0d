#pragma once
// MStickerShelf: what a cell of the sticker picker asks of the picker: where a dragged sticker
// may be dropped to be deleted, and the deletion of a dropped sticker.

class StickerCell;
class XSpriteAnimation;

class MStickerShelf {
public:
    virtual ~MStickerShelf() = default;
    // The trash while the child's own stickers show; else null.
    virtual XSpriteAnimation *GetDropTarget() const = 0;
    // A page cell dropped on the trash: its sticker file is deleted.
    virtual void RemoveSticker(StickerCell *cell) = 0;
};
