/*
 * Exercises the container that travels with a drag: items known by a reference number, each with
 * typed blocks of bytes called flavors, a rectangle and an optional picture. Data is written
 * through builders, with or without an item reference, and read back by reference and type. A read
 * that cannot be met in full throws and copies nothing. Item rectangles are kept relative to the
 * drag point, and copies share byte blocks and prepared pictures, so several tests check what
 * outlives what.
 */
#include "framework/display/XDragData.h"

#include "framework/core/XException.h"
#include "framework/display/XProcessorClass.h"
#include "framework/media/XPixelMap.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/support/FakeSystemProbe.h"
#include "tests/support/SelfAssign.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using pixeltest::FilledMap;
using pixeltest::PixelAt;

// The press point becomes the drag's starting position, against which item rectangles are later
// shifted.
XEvent PressAt(XPoint where) {
    XEvent event;
    event.SetWhere(where);
    return event;
}

class XDragDataTest : public ::testing::Test {};

TEST_F(XDragDataTest, FirstItemBuildersAndReferencedItemsKeepTheirOrder) {
    XDragData data(nullptr, PressAt({20, 20}));
    EXPECT_EQ(data.GetItemCount(), 0);
    EXPECT_FALSE(data.HasFlavor(0, kThumbnailFlavor));

    // A thumbnail is named by its cell index, never by its address.
    const int32_t cell = 5;
    // No reference is given and no item exists yet, so this creates one with reference 0; the next
    // call adds to the same item.
    data.AddFlavor(kThumbnailFlavor, &cell, 4);
    data.AddFlavor(MakeFourCharCode("Name"), "abc", 3);
    ASSERT_EQ(data.GetItemCount(), 1);
    EXPECT_EQ(data.GetItemRef(0), 0);
    EXPECT_TRUE(data.HasFlavor(0, kThumbnailFlavor));
    EXPECT_TRUE(data.HasFlavor(0, MakeFourCharCode("Name")));
    int32_t read = 0;
    data.GetFlavorBytes(0, kThumbnailFlavor, &read, 4);
    EXPECT_EQ(read, cell);

    XDragData two(nullptr, PressAt({20, 20}));
    two.AddFlavor(7, kThumbnailFlavor, &cell, 4);
    two.AddFlavor(9, kThumbnailFlavor, &cell, 4);
    // Reference 7 is already present, so the flavor joins that item; the count stays 2 and the
    // order stays 7, 9.
    two.AddFlavor(7, MakeFourCharCode("Name"), "x", 1);
    ASSERT_EQ(two.GetItemCount(), 2);
    EXPECT_EQ(two.GetItemRef(0), 7);
    EXPECT_EQ(two.GetItemRef(1), 9);
    EXPECT_TRUE(two.HasFlavor(7, MakeFourCharCode("Name")));
    EXPECT_FALSE(two.HasFlavor(9, MakeFourCharCode("Name")));
    // The first-item builders address whatever item came first.
    two.SetItemBounds({1, 2, 3, 4});
    EXPECT_EQ(two.GetItemRect(7), XRect(1, 2, 3, 4));
    EXPECT_EQ(two.GetItemCount(), 2);
}

TEST_F(XDragDataTest, ItemRectFollowsTheDragAndTheLaterFlavorOfATypeWins) {
    XDragData data(nullptr, PressAt({20, 20}));
    data.SetItemBounds(3, {10, 10, 50, 40});
    EXPECT_EQ(data.GetWhere(), XPoint(20, 20));
    // The drag point moves by (100, 50) from (20, 20), and the rectangle follows: 10 + 100 = 110
    // across and 10 + 50 = 60 down.
    data.SetWhere({120, 70});
    EXPECT_EQ(data.GetItemRect(3), XRect(110, 60, 150, 90));

    const int32_t first = 1;
    const int32_t second = 2;
    data.AddFlavor(3, kThumbnailFlavor, &first, 4);
    data.AddFlavor(3, kThumbnailFlavor, &second, 4);
    int32_t read = 0;
    data.GetFlavorBytes(3, kThumbnailFlavor, &read, 4);
    EXPECT_EQ(read, second);
    EXPECT_EQ(data.GetFlavorData(3, kThumbnailFlavor).GetSize(), 4);
}

TEST_F(XDragDataTest, ReadersRefuseWhatIsNotThereInsteadOfReadingPastIt) {
    XDragData data(nullptr, PressAt({0, 0}));
    const int16_t small = 3;
    data.AddFlavor(4, kThumbnailFlavor, &small, 2);
    // A recognisable value that would show even a partial copy made before the exception.
    int32_t read = 0x11111111;
    // Two bytes are stored and four are wanted, so the whole read is refused instead of being cut
    // short.
    EXPECT_THROW(data.GetFlavorBytes(4, kThumbnailFlavor, &read, 4), XRangeException);
    EXPECT_EQ(read, 0x11111111); // nothing was copied
    EXPECT_THROW(data.GetFlavorBytes(4, MakeFourCharCode("None"), &read, 2), XRangeException);
    EXPECT_THROW(data.GetFlavorBytes(5, kThumbnailFlavor, &read, 2), XRangeException);
    EXPECT_THROW(data.GetFlavorData(5, kThumbnailFlavor), XRangeException);
    EXPECT_THROW(data.GetItemRect(5), XRangeException);
    EXPECT_THROW(data.GetItemPixMap(5), XRangeException);
    // GetItemRef takes a position and not a reference: with one item, 0 is the sole valid
    // argument.
    EXPECT_THROW(data.GetItemRef(1), XRangeException);
    EXPECT_THROW(data.GetItemRef(-1), XRangeException);
    EXPECT_THROW(data.AddFlavor(kThumbnailFlavor, &small, -1), XRangeException);
    int16_t two = 0;
    data.GetFlavorBytes(4, kThumbnailFlavor, &two, 2);
    EXPECT_EQ(two, 3);
}

TEST_F(XDragDataTest, CopiesShareTheBytesAndOutcomeIsRecorded) {
    auto source = std::make_unique<XDragData>(nullptr, PressAt({0, 0}));
    const int32_t value = 42;
    source->AddFlavor(kThumbnailFlavor, &value, 4);
    // This handle is kept to the end of the test and shares the block with the drag data.
    XMemHandle bytes = source->GetFlavorData(0, kThumbnailFlavor);
    {
        XDragData copy(*source);
        EXPECT_TRUE(copy.GetFlavorData(0, kThumbnailFlavor).SharesBlockWith(bytes));
        XDragData assigned(nullptr, PressAt({5, 5}));
        // The target starts with another drag point, (5, 5), so the later check for (0, 0) proves
        // that the point was copied too.
        assigned = copy;
        testsupport::AssignToItself(assigned);
        EXPECT_EQ(assigned.GetItemCount(), 1);
        EXPECT_EQ(assigned.GetWhere(), XPoint(0, 0));
    }
    // The copies are gone; the source's bytes are intact.
    int32_t read = 0;
    source->GetFlavorBytes(0, kThumbnailFlavor, &read, 4);
    EXPECT_EQ(read, 42);
    source.reset();
    {
        // The drag data has been deleted by now, and the block lives on through this handle. It is
        // locked for as long as the pointer is in use.
        XLocker lock(bytes);
        EXPECT_EQ(*reinterpret_cast<const int32_t *>(bytes.GetPtr()), 42);
    }

    XDragData data(nullptr, PressAt({0, 0}));
    EXPECT_FALSE(data.HasEnded());
    data.SetDropResult(nullptr);
    // The target is null both before the end and after a refused drop, so this flag is what tells
    // the two apart.
    EXPECT_TRUE(data.HasEnded());
    EXPECT_EQ(data.GetDropTarget(), nullptr);
}

TEST_F(XDragDataTest, PicturesArePreparedAsCheckerboardsOnlyOffPentiumMachines) {
    pixeltest::DisplayPalette palette;
    auto map = FilledMap(4, 3, 9);
    for (bool pentium : {true, false}) {
        testsupport::FakeSystemProbe machine;
        machine.processorClass = pentium ? 586 : 486;
        const testsupport::ScopedSystemProbe scopedMachine(machine);
        XDragData data(nullptr, PressAt({0, 0}));
        // The last argument asks for the picture to be prepared for dragging; 0 takes it as it is.
        // The 4 x 3 map at (10, 20) gives the rectangle (10, 20, 14, 23), and an item with a null
        // map gets the empty one.
        data.SetItemPixMap(1, map.get(), {10, 20}, 1);
        data.SetItemPixMap(2, map.get(), {0, 0}, 0);
        data.SetItemPixMap(3, nullptr, {5, 5}, 1);
        EXPECT_EQ(data.GetItemRect(1), XRect(10, 20, 14, 23));
        EXPECT_EQ(data.GetItemPixMap(2), map.get());
        EXPECT_EQ(data.GetItemPixMap(3), nullptr);
        EXPECT_EQ(data.GetItemRect(3), kEmptyRect);
        XPixelMap *image = data.GetItemPixMap(1);
        if (pentium) {
            EXPECT_EQ(image, map.get());
            continue;
        }
        ASSERT_NE(image, map.get());
        ASSERT_NE(image, nullptr);
        // Pixels whose x + y is even keep their colour and the others become 0: (2, 2) stays 9,
        // while (3, 2) is cleared.
        EXPECT_EQ(PixelAt(*image, 0, 0), 9);
        EXPECT_EQ(PixelAt(*image, 1, 0), 0);
        EXPECT_EQ(PixelAt(*image, 3, 2), 0);
        EXPECT_EQ(PixelAt(*image, 2, 2), 9);
        EXPECT_EQ(PixelAt(*map, 1, 0), 9); // the source's own picture is untouched
        // Copies share the prepared picture.
        XDragData copy(data);
        EXPECT_EQ(copy.GetItemPixMap(1), image);
        // Setting the picture again without preparing drops the prepared one.
        data.SetItemPixMap(1, map.get(), {0, 0}, 0);
        EXPECT_EQ(data.GetItemPixMap(1), map.get());
        EXPECT_EQ(copy.GetItemPixMap(1), image);
    }
}

} // namespace
