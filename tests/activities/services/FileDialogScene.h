#pragma once
// A file dialog's scene without the dialog: a headless window with a layer pane large enough for
// the thumbnail table, a folder of generated works, a command log standing for the dialog, the
// sprites of the scroll arrows and the trash can, and mouse helpers. The pane records where the
// first drag picture stands at each immediate repaint, so a glide can be followed frame by frame
// on the fake clock.

#include "activities/services/files/CThumbnailTable.h"
#include "framework/display/XDragTracker.h"
#include "framework/media/XPixelMapDrawer.h"
#include "platform/Clock.h"
#include "tests/activities/services/SavedWorkFixtures.h"
#include "tests/framework/display/DragTestSupport.h"
#include "tests/framework/display/TableTestSupport.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace filedialogtest {

using namespace layertest;
using tabletest::CommandLog;

constexpr int32_t kArrowSpriteId = 30; // 3 frames of 20 x 16: 60, 61, 62
constexpr int32_t kTrashSpriteId = 40; // 4 frames of 40 x 40: 70, 71, 72, 73
constexpr int32_t kBackdropId = 41;
constexpr int32_t kSceneWidth = 440;
constexpr int32_t kSceneHeight = 330;
const XRect kTableRect(10, 10, 10 + 292, 10 + 255);
const XPoint kCanAt(330, 200);

using dragtest::CurrentDrag;
using dragtest::RecordingPane;

class FileDialogScene : public LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        PutImage(kArrowSpriteId, 60, 16, [](int32_t x, int32_t) { return 60 + x / 20; });
        PutImage(kTrashSpriteId, 160, 40, [](int32_t x, int32_t) { return 70 + x / 40; });
        PutImage(kBackdropId, kSceneWidth, kSceneHeight, [](int32_t, int32_t) { return 40; });
        top_.SetBounds({0, 0, kSceneWidth + 40, kSceneHeight + 30}, false);
        delete pane_;
        recorder_ = new RecordingPane(&top_, XRect(0, 0, kSceneWidth, kSceneHeight));
        pane_ = recorder_;
        layers_ = services_.BuildStandardLayers(pane_);
        layers_.background->SetPictureID(kBackdropId);
        pane_->FlushDamage();
    }

    XDirSpec Folder() const { return XDirSpec(XString(dir_.Path().c_str())); }

    // A work named `name` asking for the cell, its thumbnail 64 x 64 of one colour.
    void PutWork(const std::string &name, XPoint cell, const std::string &title = "work",
                 uint8_t colour = 90) {
        dir_.Write(name, savedworks::UniformWork(cell.x, cell.y, title, colour));
    }

    CThumbnailTable *MakeTable(const char *extension = "air") {
        table_ = new CThumbnailTable(layers_.animation, kTableRect, &dialog_, Folder(),
                                     XString(extension), true);
        table_->MoveTo(kTableRect.TopLeft());
        table_->Invalidate(true);
        dialog_.commands.clear();
        return table_;
    }

    // The centre of a cell in view, in the pane's coordinates.
    XPoint CellCentre(XPoint cell) const {
        XRect rect;
        table_->GetCellRect(rect, cell);
        rect += table_->GetPosition() - table_->GetScrollOrigin();
        return {rect.left + 36, rect.top + 36};
    }

    XEvent Mouse(uint32_t message, XPoint at, int32_t clicks = 1) {
        return MouseEvent(message, at, clicks);
    }
    void Down(XPoint p, int32_t clicks = 1) {
        window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, p, clicks));
    }
    void Move(XPoint p) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, p)); }
    void Up(XPoint p) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, p)); }
    void Drag(XPoint from, XPoint to) {
        Down(from);
        Move(from + XPoint(1, 1));
        Move(to);
        Up(to);
    }

    // The palette index the drawers give a colour.
    static uint8_t IndexOf(const XRGBColor &colour) {
        auto probe = pixeltest::FilledMap(1, 1, 0);
        XPixelMapDrawer(*probe).FillRect({0, 0, 1, 1}, colour);
        return pixeltest::PixelAt(*probe, 0, 0);
    }
    uint8_t ScreenAt(XPoint p) {
        pane_->FlushDamage();
        return pixeltest::PixelAt(Screen(), p.x, p.y);
    }

    testsupport::TempDir dir_;
    CommandLog dialog_;
    CThumbnailTable *table_ = nullptr;
    RecordingPane *recorder_ = nullptr;
};

} // namespace filedialogtest
