#pragma once
// An easel without the easel: a text module of known colours (a grey ramp with blue at 40 and
// red at 20), a 66 x 56 picture shown as a thumbnail, and a canvas cell that shows it zoomed
// twice and makes the tool tracker the test asks for on a press, as the easel's cell does.
// Mouse helpers press, move and release in picture pixels of the cell.

#include "activities/rebus/DrawingToolTracker.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XPixMapAnimation.h"
#include "platform/Messages.h"
#include "tests/text/TextModuleTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace easeltest {

constexpr int32_t kPictureWidth = 66;
constexpr int32_t kPictureHeight = 56;
constexpr int16_t kZoom = 2;
const XPoint kCellAt(20, 24);
const XPoint kThumbnailAt(250, 24);

class CommandCounter : public XCmdTarget {
public:
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> commands;
};

// The canvas cell: opaque, so a press on blank paint still lands on it.
class TestCell : public XPixMapAnimation {
public:
    using Maker = std::function<void()>;
    TestCell(XPixelMap *map, XAnimationLayer *layer) : XPixMapAnimation(map, true, layer) {
        SetCopyMode(0);
    }
    bool HandleMouseDown(const XEvent &) override {
        if (maker) {
            maker();
            return true;
        }
        return false;
    }
    Maker maker;
};

class EaselScene : public textmodtest::TextModuleScene {
protected:
    void SetUp() override {
        TextModuleScene::SetUp();
        XModule *module = OpenModule();
        XAnimationLayer *layer = module->GetAnimationLayer();
        picture_ = new XPixMapAnimation(
            pixeltest::FilledMap(kPictureWidth, kPictureHeight, 0).release(), true, layer);
        picture_->SetCopyMode(0);
        picture_->MoveTo(kThumbnailAt);
        picture_->Invalidate(true);
        cell_ = new TestCell(
            pixeltest::FilledMap(kPictureWidth * kZoom, kPictureHeight * kZoom, 0).release(),
            layer);
        cell_->MoveTo(kCellAt);
        cell_->Invalidate(true);
    }

    // The cell makes a tracker of the tool on the next press.
    template <class Tool, class... Args> void Use(Args... args) {
        cell_->maker = [this, args...] {
            new Tool(cell_, kZoom, picture_, 1, args..., 0, &target_);
        };
    }

    // A point of the window over picture pixel p, `offset` into the zoomed block.
    static XPoint Over(XPoint p, int32_t offset = 0) {
        return kCellAt + XPoint(p.x * kZoom + offset, p.y * kZoom + offset);
    }
    static XEvent Mouse(uint32_t message, XPoint at) {
        XEvent event;
        event.message = message;
        event.lParam =
            platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
        event.clickCount = 1;
        return event;
    }
    void Down(XPoint at) { window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, at)); }
    void Move(XPoint at) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, at)); }
    void Up(XPoint at) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, at)); }
    // A stroke through picture pixels, pressed at the first and released at the last.
    void Stroke(const std::vector<XPoint> &points) {
        Down(Over(points.front()));
        for (size_t i = 1; i < points.size(); ++i) {
            Move(Over(points[i]));
        }
        Up(Over(points.back()));
    }
    std::vector<int32_t> Posted() {
        target_.commands.clear();
        RunPostedCallbacks();
        return target_.commands;
    }

    XPixelMap &Picture() { return *picture_->GetPixelMap(); }
    XPixelMap &Zoomed() { return *cell_->GetPixelMap(); }

    XPixMapAnimation *picture_ = nullptr;
    TestCell *cell_ = nullptr;
    CommandCounter target_;
};

} // namespace easeltest
