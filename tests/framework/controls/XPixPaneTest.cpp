/*
 * Tests a pane that shows a picture, and a static text, by checking their bounds, the pixels they
 * draw and the areas they invalidate. Streamed panes come from records built by hand and read
 * through the registry, so the set-up installs the classes and the test picture before any read.
 * Drawing goes to small off-screen maps, whose pixels are compared by palette index.
 */
#include "framework/controls/XPixPane.h"

#include "framework/controls/XStaticText.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/media/CRegion.h"
#include "framework/media/XPixelMapDrawer.h"
#include "tests/framework/controls/ControlTestSupport.h"

namespace {

using namespace controltest;
using pixeltest::PixelAt;

constexpr int32_t kPictureW = 6;
constexpr int32_t kPictureH = 4;
constexpr int32_t kPixPicture = 400; // 6 x 4 of 77, its top-left pixel transparent

class XPixPaneTest : public ControlScene {
protected:
    void SetUp() override {
        ControlScene::SetUp();
        // Only (0, 0) satisfies x + y == 0, so exactly one pixel gets index 0, the transparent
        // one; the others get 77.
        PutImage(kPixPicture, kPictureW, kPictureH,
                 [](int32_t x, int32_t y) { return x + y == 0 ? 0 : 77; });
        XStaticText::InstallStockClasses();
        XReanimator::Get().RegisterStandardClasses();
    }

    // Writes the fields in the order in which the reader takes them, starting with the class code
    // that the registry looks up.
    static XMemHandle Record(int32_t imageId, const XRect &bounds, bool transparent, bool framed) {
        XOutHandleStream out;
        out.WriteULong(MakeFourCharCode("PxPn"));
        out.WriteLong(1);      // version
        out.WriteULong(42);    // id
        out.WriteRect(bounds); // bounds
        out.WriteBool(true);   // visible
        out.WriteBool(true);   // opaque, as the stream says; the reader sets it
        out.WriteLong(imageId);
        out.WriteBool(transparent);
        out.WriteBool(framed);
        return out.GetHandle();
    }
    static std::unique_ptr<XPixPane> Read(XInHandleStream &in) {
        std::unique_ptr<XStreamable> object = XReanimator::Get().ReadObject(in);
        auto *pane = dynamic_cast<XPixPane *>(object.get());
        // Ownership moves to the typed pointer only if the cast worked. Otherwise object still
        // owns what was read and deletes it, and the caller gets null.
        if (pane != nullptr) {
            object.release();
        }
        return std::unique_ptr<XPixPane>(pane);
    }
};

TEST_F(XPixPaneTest, AStreamedPaneTakesItsPicturesSize) {
    XInHandleStream in(Record(kPixPicture, XRect(5, 6, 300, 200), true, true));
    std::unique_ptr<XPixPane> pane = Read(in);
    ASSERT_NE(pane, nullptr);
    // Only the corner (5, 6) survives from the record; the 6 x 4 picture gives the far corner (11,
    // 10) in place of (300, 200).
    EXPECT_EQ(pane->GetBounds(), XRect(5, 6, 5 + kPictureW, 6 + kPictureH));
    EXPECT_TRUE(pane->IsTransparent());
    // The record says opaque, but its transparent flag wins.
    EXPECT_FALSE(pane->IsOpaque());
    EXPECT_TRUE(pane->IsFramed());
    EXPECT_EQ(pane->GetImageID(), kPixPicture);

    // A missing picture throws out of the read; the half-built pane is gone.
    XInHandleStream missing(Record(9999, XRect(0, 0, 1, 1), false, false));
    EXPECT_THROW(Read(missing), CResourceException);
}

TEST_F(XPixPaneTest, TheFrameLiesOutsideTheBoundsAndTheDrawerIsRestored) {
    XInHandleStream in(Record(kPixPicture, XRect(0, 0, 1, 1), true, true));
    std::unique_ptr<XPixPane> pane = Read(in);
    ASSERT_NE(pane, nullptr);

    // Finds out which palette index the drawer uses for black by painting a single pixel, so the
    // test does not depend on the palette's layout.
    auto black = pixeltest::FilledMap(1, 1, 1);
    {
        XPixelMapDrawer ink(*black);
        ink.FillRect(XRect(0, 0, 1, 1), XRGBColor(0, 0, 0));
    }
    const uint8_t frame = PixelAt(*black, 0, 0);
    // If black were the background index 1, the frame checks below would pass with no frame drawn.
    ASSERT_NE(frame, 1);

    auto map = pixeltest::FilledMap(20, 20, 1);
    XPixelMapDrawer drawer(*map);
    drawer.SetOrigin(XPoint(5, 5));
    // The clip is exactly the picture's size and leaves no room for the frame. To paint the corner
    // at (11, 9), DrawContent has to widen the clip, and it must then put back both the clip and
    // the origin.
    drawer.SetClipRect(XRect(0, 0, kPictureW, kPictureH));
    const XRect clipBefore = drawer.GetClipBox();
    pane->DrawContent(drawer, nullptr);
    EXPECT_EQ(drawer.GetOrigin(), XPoint(5, 5));
    EXPECT_EQ(drawer.GetClipBox(), clipBefore);

    EXPECT_EQ(PixelAt(*map, 5, 5), 1); // transparent pixel of the picture
    EXPECT_EQ(PixelAt(*map, 6, 5), 77);
    EXPECT_EQ(PixelAt(*map, 5 + kPictureW - 1, 5 + kPictureH - 1), 77);
    // The points are the four corners and two edge pixels of a frame one pixel outside the
    // picture, which covers (5, 5) to (10, 8) on the map. The untouched pixel at (3, 3) shows that
    // the frame is one pixel thick.
    for (const XPoint p : {XPoint(4, 4), XPoint(5 + kPictureW, 4), XPoint(4, 5 + kPictureH),
                           XPoint(5 + kPictureW, 5 + kPictureH), XPoint(7, 4), XPoint(4, 7)}) {
        EXPECT_EQ(PixelAt(*map, p.x, p.y), frame) << p.x << "," << p.y;
    }
    EXPECT_EQ(PixelAt(*map, 3, 3), 1);
}

TEST_F(XPixPaneTest, ImageIdZeroGivesAPaneThatDrawsNothing) {
    XInHandleStream in(Record(0, XRect(1, 2, 11, 12), false, true));
    std::unique_ptr<XPixPane> pane = Read(in);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPicture(), nullptr);
    // With no picture to take a size from, the record's bounds stay as they are.
    EXPECT_EQ(pane->GetBounds(), XRect(1, 2, 11, 12));
    auto map = pixeltest::FilledMap(20, 20, 1);
    XPixelMapDrawer drawer(*map);
    pane->DrawContent(drawer, nullptr);
    // The record asks for a frame, yet the whole map must equal an untouched one: without a
    // picture the frame is left out too.
    EXPECT_EQ(pixeltest::Pixels(*map), pixeltest::Pixels(*pixeltest::FilledMap(20, 20, 1)));
}

TEST_F(XPixPaneTest, PanesMadeInCodeTakeThePictureAndItsSize) {
    auto *byId = new XPixPane(1, &top_, XPoint(3, 4), kPixPicture, false);
    EXPECT_EQ(byId->GetBounds(), XRect(3, 4, 3 + kPictureW, 4 + kPictureH));
    EXPECT_TRUE(byId->IsOpaque());
    auto *handed = new XPixPane(2, &top_, XPoint(1, 1), new XPixelMap(XSize(2, 3)), true);
    // A map of 2 x 3 at (1, 1) ends at (3, 4). Its image id is 0 because it came from no resource.
    EXPECT_EQ(handed->GetBounds(), XRect(1, 1, 3, 4));
    EXPECT_EQ(handed->GetImageID(), 0);
    EXPECT_THROW(XPixPane(3, nullptr, XPoint(0, 0), 9999, false), CResourceException);
    delete byId;
    delete handed;
}

TEST_F(XPixPaneTest, StaticTextRedrawsOnlyWhenItsTextChanges) {
    const XTextSpec style(XFontSpec("Arial", 10, 0), XRGBColor(0, 0, 0));
    auto *text = new XStaticText(7, &top_, XRect(10, 10, 60, 30), XString("Hello"), style);
    // The text does not cover its background, so what lies behind it has to be drawn as well.
    EXPECT_FALSE(text->IsOpaque());
    host_.ClearInvalidations();
    text->SetText(XString("Hello"), true);
    EXPECT_TRUE(host_.GetInvalidations().empty());
    // The second argument asks for a redraw. With false the new text is stored but nothing is
    // invalidated.
    text->SetText(XString("Bye"), false);
    EXPECT_TRUE(host_.GetInvalidations().empty());
    EXPECT_EQ(text->GetText(), "Bye");
    // This counts as a change only because the silent call stored "Bye", so exactly one
    // invalidation follows, and it covers the text's full bounds.
    text->SetText(XString("Hello"), true);
    ASSERT_EQ(host_.GetInvalidations().size(), 1u);
    const platform::IntRect r = host_.GetInvalidations()[0];
    EXPECT_EQ(XRect(r.left, r.top, r.right, r.bottom), XRect(10, 10, 60, 30));

    // A string id names the program's string table; a missing string gives no text.
    XStaticText missing(8, nullptr, XRect(0, 0, 5, 5), 0xFFFFFFu, style);
    EXPECT_EQ(missing.GetText(), "");
    delete text;
}

} // namespace
