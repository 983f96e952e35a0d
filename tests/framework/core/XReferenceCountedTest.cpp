/*
 * Checks how a reference-counted object reports its first reference and its end, and how copies of
 * a memory handle share one block. The counted test class writes into an Events struct that
 * outlives it, so the counts can still be read after the object has deleted itself. The handle
 * tests follow ownership through the global memory total, block addresses and bytes written
 * through one sharer and read through another.
 */
#include "framework/core/XReferenceCounted.h"
#include "framework/core/XMemoryBudget.h"
#include "framework/core/XPointerHandle.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Events {
    int firstReferences = 0;
    int destroyed = 0;
};

class Counted : public XReferenceCounted {
public:
    Counted(int32_t count, Events *events) : XReferenceCounted(count), events_(events) {}
    ~Counted() override { ++events_->destroyed; }
    void OnFirstReference() override { ++events_->firstReferences; }

private:
    Events *events_;
};

TEST(XReferenceCounted, StartingAtZero) {
    Events events;
    auto *object = new Counted(0, &events);
    object->AddRef();
    EXPECT_EQ(events.firstReferences, 1);
    object->AddRef();
    EXPECT_EQ(events.firstReferences, 1);
    object->Release();
    EXPECT_EQ(events.destroyed, 0);
    object->Release();
    EXPECT_EQ(events.destroyed, 1) << "the last release deletes";
}

TEST(XReferenceCounted, StartingAtOneAndDisposingDifferently) {
    Events events;
    // A starting count of 1 means the creator already holds a reference, so a single Release
    // deletes and OnFirstReference is not called.
    auto *object = new Counted(1, &events);
    object->Release();
    EXPECT_EQ(events.destroyed, 1);
    EXPECT_EQ(events.firstReferences, 0);

    // This object lives on the stack, so its last release must not end in delete; the Dispose
    // override sets a flag instead.
    struct Pooled : XReferenceCounted {
        Pooled() : XReferenceCounted(1) {}
        void Dispose() override { disposed = true; }
        bool disposed = false;
    } pooled;
    pooled.Release();
    EXPECT_TRUE(pooled.disposed);
}

TEST(XPointerHandle, CopiesShareAndTheLastReleaseFrees) {
    // The total covers the whole process, so the test compares with this starting value instead of
    // with zero.
    const uint64_t before = XMemoryBudget::Global().GetTotal();
    {
        XPointerHandle a(16, true);
        EXPECT_EQ(XMemoryBudget::Global().GetTotal(), before + 16);
        XPointerHandle b(a);
        XPointerHandle c(4);
        c = b;
        EXPECT_EQ(XMemoryBudget::Global().GetTotal(), before + 16) << "c's own block is gone";
        EXPECT_TRUE(c.SharesWith(a));
        static_cast<char *>(b.GetData())[0] = 'x';
        EXPECT_EQ(static_cast<const char *>(a.GetData())[0], 'x');

        c.MakeUnique();
        EXPECT_FALSE(c.SharesWith(a));
        EXPECT_EQ(static_cast<const char *>(c.GetData())[0], 'x');
        static_cast<char *>(c.GetData())[0] = 'y';
        EXPECT_EQ(static_cast<const char *>(a.GetData())[0], 'x');
        const void *own = c.GetData();
        c.MakeUnique();
        EXPECT_EQ(c.GetData(), own) << "an unshared block stays";
    }
    EXPECT_EQ(XMemoryBudget::Global().GetTotal(), before);
}

TEST(XPointerHandle, ResizingKeepsLeadingBytesForEverySharer) {
    XPointerHandle a(4, false);
    std::memcpy(a.GetData(), "abcd", 4);
    XPointerHandle b(a);
    // SetSize changes the shared block itself, so b sees the new size without being touched.
    a.SetSize(2, false);
    EXPECT_EQ(b.GetSize(), 2);
    EXPECT_EQ(std::memcmp(b.GetData(), "ab", 2), 0);
    // With true, the four added bytes are zeroed; the cut-off 'c' and 'd' must not reappear.
    b.SetSize(6, true);
    const auto *bytes = static_cast<const unsigned char *>(a.GetData());
    EXPECT_EQ(std::memcmp(bytes, "ab\0\0\0\0", 6), 0);
    a.SetSize(0, false);
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_THROW(a.SetSize(-1, false), CMemoryException);
    EXPECT_EQ(b.GetSize(), 0);
    EXPECT_THROW(XPointerHandle(-8), CMemoryException);
}

} // namespace
