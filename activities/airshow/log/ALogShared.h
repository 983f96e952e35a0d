#pragma once
// ALogShared: what a flight log's rows, trays and tiles share while the log is open: whether a
// tile may be dragged now (not while the log is locked), whether the trays show the trick
// pictures of limited fuel (table B), the pictures of the rows' marks, and the tray a tile was
// last taken from, whose tiles are laid out again once a tile is taken from another tray.

#include "framework/media/XSprite.h"

#include <array>
#include <cstdint>
#include <memory>

class ALogTray;

class ALogShared {
public:
    // The rows' marks 1-3: flown, refused, cut short.
    static constexpr std::array<int32_t, 3> kMarkPictures{690403, 690400, 690402};

    bool IsTileDragAllowed() const { return tileDragAllowed_; }
    void AllowTileDrag(bool allowed) { tileDragAllowed_ = allowed; }
    bool IsTableB() const { return tableB_; }
    void SetTableB(bool tableB) { tableB_ = tableB; }
    void LoadMarkPictures();
    // The picture of a row's mark 1-3; null for another mark or before the pictures are loaded.
    const XSprite *GetMarkPicture(int32_t mark) const;
    ALogTray *GetTrayLastTakenFrom() const { return trayLastTakenFrom_; }
    void SetTrayLastTakenFrom(ALogTray *tray) { trayLastTakenFrom_ = tray; }

private:
    bool tileDragAllowed_ = true;
    // The choice holds while the log is open.
    bool tableB_ = false;
    std::array<std::unique_ptr<XSprite>, kMarkPictures.size()> markPictures_;
    ALogTray *trayLastTakenFrom_ = nullptr;
};
