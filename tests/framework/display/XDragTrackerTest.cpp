/*
 * Plays whole drags through the window: a press on DragSprite starts a tracker, moves carry its
 * pictures and light up targets, and the release drops the data or glides it back. Sprite and
 * targets write to one shared log, so its order shows how highlight, drop and finish follow each
 * other. The pane is replaced by one that records frames, because the glide runs entirely inside
 * the release call. Tests also compare the screen with the plain scene afterwards, to prove that
 * no picture stays behind.
 */
#include "framework/display/XDragTracker.h"

#include "framework/display/MDragSource.h"
#include "framework/display/MDragTarget.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XProcessorClass.h"
#include "framework/display/ZRectAnimation.h"
#include "framework/display/ZTranslucentPixMapAnimation.h"
#include "framework/media/TranslucentBlend.h"
#include "framework/media/XPixelMapDrawer.h"
#include "tests/framework/display/DragTestSupport.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tests/support/FakeSystemProbe.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace layertest;
using pixeltest::PixelAt;
using pixeltest::Pixels;

using dragtest::CurrentDrag;
using dragtest::RecordingPane;

// A drop target over a rectangle that logs its highlight and drops.
class FakeTarget : public MDragTarget {
public:
    FakeTarget(std::string name, XRect rect, std::vector<std::string> *log, bool accepts = true)
        : name_(std::move(name)), rect_(rect), log_(log), accepts_(accepts) {}
    int32_t AcceptsDrag(XDragData &data) override {
        // Looks at the first item alone; a drag without a thumbnail flavor there is refused even
        // by an accepting target.
        return accepts_ && data.HasFlavor(data.GetItemRef(0), kThumbnailFlavor) ? 1 : 0;
    }
    void DoDrop(XDragData &data) override {
        log_->push_back(name_ + " drop");
        // Reads the cell index back out of the drag, so a test can tell that the source's data
        // arrived. A value of -1 means that nothing was dropped.
        data.GetFlavorBytes(data.GetItemRef(0), kThumbnailFlavor, &dropped, 4);
    }
    void GetDropRect(XRect &rect, XDragData &) override { rect = rect_; }
    void HiliteChanged(XDragData &, int32_t hilite) override {
        log_->push_back(name_ + (hilite != 0 ? " on" : " off"));
    }
    int32_t dropped = -1;

private:
    std::string name_;
    XRect rect_;
    std::vector<std::string> *log_;
    bool accepts_;
};

// A sprite that starts a drag when pressed, carrying its cell index; it is also a target (a
// trash can that can be dragged) that refuses its own drag.
class DragSprite : public LoggingSprite, public MDragSource, public MDragTarget {
public:
    DragSprite(XAnimationLayer *layer, XPoint at, std::vector<std::string> *log, int32_t hide)
        : LoggingSprite("source", layer, kSmallSpriteId, at, 5), log_(log), hide_(hide) {}

    bool HandleMouseDown(const XEvent &event) override {
        if (XShouldStartDrag(event)) {
            StartDrag(event, GetLayer(), hide_);
        }
        // The press counts as handled whether or not it turned into a drag.
        return true;
    }
    void FillDragData(XDragData &data, const XEvent &mouseDown) override {
        // The tracker has to set the source and the press point before it asks for the data,
        // because a source may rely on both.
        EXPECT_EQ(data.GetSource(), this);
        EXPECT_EQ(data.GetWhere(), mouseDown.GetWhere());
        const int32_t cell = 12;
        if (fill) {
            fill(data);
        } else {
            data.AddFlavor(kThumbnailFlavor, &cell, 4);
            // Gives bounds but no picture, so the tracker shows this item as an outline.
            data.SetItemBounds(GetBoundsRect());
        }
    }
    void DoDragFinished(XDragData &data) override {
        log_->push_back("finished");
        finishedTarget = data.GetDropTarget();
        finishedEnded = data.HasEnded();
        finishedWhere = data.GetWhere();
    }
    int32_t AcceptsDrag(XDragData &data) override {
        // The cast selects the MDragSource part of this object, whose address can differ from that
        // of the other bases.
        return data.GetSource() != static_cast<MDragSource *>(this) ? 1 : 0;
    }
    void DoDrop(XDragData &) override { log_->push_back("source drop"); }
    void GetDropRect(XRect &rect, XDragData &) override { rect = GetBoundsRect(); }
    void HiliteChanged(XDragData &, int32_t) override { log_->push_back("source hilite"); }

    std::function<void(XDragData &)> fill;
    // Starts as a non-null pointer that is never followed, so a null target reported at the end
    // differs from a call that never came.
    MDragTarget *finishedTarget = reinterpret_cast<MDragTarget *>(1);
    bool finishedEnded = false;
    XPoint finishedWhere;

private:
    std::vector<std::string> *log_;
    int32_t hide_;
};

class XDragTrackerTest : public LayerScene {
protected:
    void SetUp() override {
        // The base class builds its scene on an ordinary pane. That pane is deleted, and the
        // layers are built again on the recording one, which stands in the same place.
        LayerScene::SetUp();
        // The same scene on a pane that records the frames of a glide.
        delete pane_;
        recorder_ = new RecordingPane(&top_, XRect(kPaneAt, XSize(kPaneWidth, kPaneHeight)));
        pane_ = recorder_;
        layers_ = services_.BuildStandardLayers(pane_);
        layers_.background->SetPictureID(kPictureId);
        // Draws the new scene and forgets its invalidations, so a test starts with nothing waiting
        // to be drawn.
        pane_->FlushDamage();
        host_.ClearInvalidations();
    }
    void TearDown() override { LayerScene::TearDown(); }

    void Down(XPoint p) { window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, p)); }
    void Move(XPoint p) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, p)); }
    void Up(XPoint p) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, p)); }

    // The same object as pane_, kept under its own type to reach the recorded frames; it must not
    // be deleted separately.
    RecordingPane *recorder_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(XDragTrackerTest, DropsOnTheFirstRegisteredTargetThatAcceptsWithHighlightOffBeforeOn) {
    // Registered first and covering both other targets, so it shows that a refusing target is
    // passed over and does not block those after it.
    FakeTarget refuser("R", {0, 30, 96, 64}, &log_, false);
    FakeTarget a("A", {20, 30, 50, 50}, &log_);
    FakeTarget b("B", {40, 30, 80, 50}, &log_);
    auto *source = new DragSprite(layers_.animation, {4, 4}, &log_, 1);
    const int shown = host_.GetCursorCount();

    Down({8, 8});
    XDragTracker *drag = CurrentDrag();
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->GetImages().size(), 1u);
    EXPECT_EQ(drag->GetImages()[0]->GetOrder(), kDragOrder);
    EXPECT_EQ(drag->GetImages()[0]->GetPosition(), XPoint(4, 4));
    EXPECT_LT(host_.GetCursorCount(), 0);

    Move({30, 40});
    // The sprite was at (4, 4) when pressed at (8, 8), and the picture keeps that distance of 4:
    // (30, 40) gives (26, 36).
    EXPECT_EQ(drag->GetImages()[0]->GetPosition(), XPoint(26, 36));
    EXPECT_EQ(drag->GetData().GetWhere(), XPoint(30, 40));
    Move({45, 40}); // both accept here: A was registered first, and stays lit without a call
    // A ends at x = 50, so B alone accepts here. Back at 45 both accept again, and A wins as the
    // first registered, although B was lit.
    Move({70, 40});
    Move({45, 40});
    Move({45, 10}); // over nothing
    Move({45, 40});
    EXPECT_EQ(drag->GetTarget(), &a);
    pane_->FlushDamage(); // the picture is on the screen
    EXPECT_NE(Pixels(Screen()), Expected());
    // The host clock moves during a glide, so an unchanged clock proves that there was none.
    const uint32_t before = host_.Now();
    Up({45, 40});
    EXPECT_EQ(host_.Now(), before); // a drop does not glide back
    // The highlight goes off before the drop is delivered, and the source hears of the end after
    // the target has taken its data.
    EXPECT_EQ(log_, (std::vector<std::string>{"A on", "A off", "B on", "B off", "A on", "A off",
                                              "A on", "A off", "A drop", "finished"}));
    EXPECT_EQ(a.dropped, 12);
    EXPECT_FALSE(a.IsHilited());
    EXPECT_EQ(source->finishedTarget, &a);
    EXPECT_TRUE(source->finishedEnded);
    EXPECT_EQ(source->finishedWhere, XPoint(45, 40));
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    EXPECT_GE(host_.GetCursorCount(), 0);
    // The count must return to its earlier value exactly, and not merely to one at which the
    // cursor is visible.
    EXPECT_EQ(host_.GetCursorCount(), shown);

    // The pictures went with the tracker, leaving the scene as it was.
    pane_->FlushDamage();
    EXPECT_EQ(layers_.animation->GetAnimationCount(), 1);
    EXPECT_EQ(Pixels(Screen()), Expected());
}

TEST_F(XDragTrackerTest, ARefusedDropGlidesBackToThePressPointOver333Milliseconds) {
    FakeTarget refuser("R", {50, 30, 96, 64}, &log_, false);
    auto *source = new DragSprite(layers_.animation, {4, 4}, &log_, 0);
    const int shown = host_.GetCursorCount();

    Down({8, 8});
    EXPECT_EQ(host_.GetCursorCount(), shown); // hideCursor 0 leaves the cursor up
    Move({9, 9});                             // over the source itself, which refuses its drag
    Move({72, 51});
    EXPECT_EQ(CurrentDrag()->GetTarget(), nullptr);
    const uint32_t t0 = host_.Now();
    // The glide is finished when this call returns; the frames and the clock can be checked
    // without polling any timers.
    Up({72, 51});

    EXPECT_EQ(log_, (std::vector<std::string>{"finished"}));
    EXPECT_EQ(source->finishedTarget, nullptr);
    EXPECT_TRUE(source->finishedEnded);
    // The drag point has travelled back with the picture before the source is told, so it sees the
    // press point and not the release point.
    EXPECT_EQ(source->finishedWhere, XPoint(8, 8));
    EXPECT_EQ(host_.GetCursorCount(), shown);

    // Straight from (68, 47) back to (4, 4), each frame where its moment puts it.
    const auto &frames = recorder_->frames;
    ASSERT_GE(frames.size(), 10u);
    EXPECT_EQ(frames.front().at, XPoint(68, 47));
    EXPECT_EQ(frames.back().at, XPoint(4, 4));
    // The last frame is left out because it is placed at the end point by the check above, and its
    // moment may lie past the glide's length.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const uint32_t t = frames[i].time - t0;
        ASSERT_LE(t, XDragTracker::kZoomBackMs);
        const double f = t / 333.0;
        // The drag point goes from (72, 51) to (8, 8), the picture 4 pixels up and left of it.
        EXPECT_EQ(frames[i].at, XPoint(72 + static_cast<int32_t>(-64 * f) - 4,
                                       51 + static_cast<int32_t>(-43 * f) - 4))
            << "at " << t << " ms";
    }
    // The glide may not end early, and it may overrun its length by less than two frame times.
    EXPECT_GE(host_.Now() - t0, XDragTracker::kZoomBackMs);
    EXPECT_LT(host_.Now() - t0, XDragTracker::kZoomBackMs + 2 * XDragTracker::kZoomFrameMs);

    pane_->FlushDamage();
    EXPECT_EQ(Pixels(Screen()), Expected());
}

TEST_F(XDragTrackerTest, PicturesFollowTheProcessorClassAndBareItemsAreGreyOutlines) {
    auto picture = pixeltest::FilledMap(8, 6, 77);
    // The index the drawers give the outline's light grey.
    auto probe = pixeltest::FilledMap(1, 1, 0);
    XPixelMapDrawer(*probe).FillRect({0, 0, 1, 1}, XRGBColor(197, 197, 197));
    const uint8_t grey = PixelAt(*probe, 0, 0);

    for (bool pentium : {true, false}) {
        testsupport::FakeSystemProbe machine;
        machine.processorClass = pentium ? 586 : 486;
        const testsupport::ScopedSystemProbe scopedMachine(machine);
        auto *source = new DragSprite(layers_.animation, {4, 4}, &log_, 1);
        // Replaces the sprite's usual data with two items: the first has just a rectangle, the
        // second just a picture. The map is captured by reference and outlives both passes of the
        // loop.
        source->fill = [&](XDragData &data) {
            const int32_t cell = 1;
            data.AddFlavor(1, kThumbnailFlavor, &cell, 4);
            data.SetItemBounds(1, {0, 20, 12, 30});
            data.SetItemPixMap(2, picture.get(), {40, 20}, 1);
        };
        Down({8, 8});
        XDragTracker *drag = CurrentDrag();
        ASSERT_NE(drag, nullptr);
        ASSERT_EQ(drag->GetImages().size(), 2u);
        auto *outline = dynamic_cast<ZRectAnimation *>(drag->GetImages()[0]);
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->GetBoundsRect(), XRect(0, 20, 12, 30));
        XAnimation *image = drag->GetImages()[1];
        // The blending animation is used on the faster processor class alone; the other one gets
        // an ordinary animation of the checkerboard picture.
        EXPECT_EQ(dynamic_cast<ZTranslucentPixMapAnimation *>(image) != nullptr, pentium);
        EXPECT_EQ(image->GetBoundsRect(), XRect(40, 20, 48, 26));

        // The outline is now (2, 23, 14, 33). Right and bottom edges are exclusive, so its
        // opposite corner pixels are (2, 23) and (13, 32). The picture's corner moves to (42, 23).
        Move({10, 11}); // everything moves by (2, 3)
        pane_->FlushDamage();
        EXPECT_EQ(PixelAt(Screen(), 2, 23), grey);
        EXPECT_EQ(PixelAt(Screen(), 13, 32), grey);
        EXPECT_EQ(PixelAt(Screen(), 6, 27), PicturePixel(6, 27)); // the outline is hollow
        const uint8_t below = PicturePixel(43, 24);
        if (pentium) {
            EXPECT_EQ(PixelAt(Screen(), 43, 24), GetBlendTableEntry(77, below));
            // Makes sure that the blended colour differs from the picture's own; otherwise the
            // check before it would also pass for an opaque picture.
            EXPECT_NE(GetBlendTableEntry(77, below), 77);
        } else {
            // The point (42, 23) is the picture's own (0, 0), which the checkerboard keeps. Its
            // neighbour (1, 0) is cleared, so the background shows through.
            EXPECT_EQ(PixelAt(Screen(), 42, 23), 77); // kept half of the checkerboard
            EXPECT_EQ(PixelAt(Screen(), 43, 23), PicturePixel(43, 23)); // see-through half
        }
        Up({10, 11});
        // The source is removed before the comparison, because Expected is the scene without it
        // and the next pass adds one of its own.
        delete source;
        pane_->FlushDamage();
        EXPECT_EQ(Pixels(Screen()), Expected());
    }
}

TEST_F(XDragTrackerTest, ADeletedTargetOrTrackerLeavesNothingBehind) {
    auto *gone = new FakeTarget("G", {0, 30, 96, 64}, &log_);
    delete gone;
    // The pointer is compared but never followed, as the object is gone. Its destructor must have
    // taken it off the list.
    for (MDragTarget *target : MDragTarget::GetTargets()) {
        EXPECT_NE(target, gone);
    }

    auto *source = new DragSprite(layers_.animation, {4, 4}, &log_, 1);
    auto *lit = new FakeTarget("L", {0, 30, 96, 64}, &log_);
    Down({8, 8});
    Move({30, 40});
    EXPECT_EQ(CurrentDrag()->GetTarget(), lit);
    // Deleted while lit: the tracker must forget it at once, or the release would call a dead
    // target. The log below therefore has no "L off" and no drop.
    delete lit;
    EXPECT_EQ(CurrentDrag()->GetTarget(), nullptr);
    Up({30, 40});
    EXPECT_EQ(log_, (std::vector<std::string>{"L on", "finished"}));
    EXPECT_EQ(source->finishedTarget, nullptr);

    // A drag cut short before its release gives the cursor back and leaves no picture.
    Down({8, 8});
    Move({40, 40});
    pane_->FlushDamage();
    EXPECT_LT(host_.GetCursorCount(), 0);
    // Deleting the tracker takes the place of the release, so its destructor alone has to restore
    // the cursor and remove the pictures.
    delete CurrentDrag();
    EXPECT_GE(host_.GetCursorCount(), 0);
    pane_->FlushDamage();
    EXPECT_EQ(Pixels(Screen()), Expected());
}

} // namespace
