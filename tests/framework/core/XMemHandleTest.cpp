/*
 * Checks a handle to a resizable memory block that its copies share. A resize through one handle
 * shows through all of them, while locks belong to the single handle that was locked. Later tests
 * compare the global budget's total with a reading taken at the start, because blocks from
 * elsewhere may already be counted in it.
 */
#include "framework/core/XMemHandle.h"

#include "framework/core/XMemoryBudget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copies the contents out for comparison; an empty handle gives an empty vector.
std::vector<char> Bytes(const XMemHandle &h) {
    return std::vector<char>(h.GetPtr(), h.GetPtr() + h.GetSize());
}

// Leaves the new block uncleared because the loop writes every byte: Filled(4, 'a') holds a, b, c,
// d.
XMemHandle Filled(int32_t size, char first) {
    XMemHandle h(size, 0);
    for (int32_t i = 0; i < size; ++i) {
        h.GetPtr()[i] = static_cast<char>(first + i);
    }
    return h;
}

} // namespace

TEST(XMemHandleTest, EmptyHandleHoldsNothing) {
    XMemHandle h;
    EXPECT_EQ(h.GetPtr(), nullptr);
    EXPECT_EQ(h.GetSize(), 0);
    // A negative size counts as empty.
    EXPECT_EQ(XMemHandle(-5, 1).GetSize(), 0);
    h.SetSize(8, 1);
    EXPECT_EQ(Bytes(h), std::vector<char>(8, 0));
}

TEST(XMemHandleTest, ClearFlagZeroFills) {
    XMemHandle h(100, 1);
    ASSERT_EQ(h.GetSize(), 100);
    EXPECT_EQ(Bytes(h), std::vector<char>(100, 0));
}

TEST(XMemHandleTest, ResizeKeepsLeadingBytesAndClearsOnlyTheNewTail) {
    XMemHandle h = Filled(4, 'a');
    h.SetSize(8, 1);
    EXPECT_EQ(Bytes(h), (std::vector<char>{'a', 'b', 'c', 'd', 0, 0, 0, 0}));
    // Shrinking adds no tail, so the clear flag has nothing to act on and the kept bytes stay.
    h.SetSize(2, 1);
    EXPECT_EQ(Bytes(h), (std::vector<char>{'a', 'b'}));
    h.SetSize(0, 0);
    EXPECT_EQ(h.GetPtr(), nullptr);
    EXPECT_EQ(h.GetSize(), 0);
}

TEST(XMemHandleTest, ResizeToTheSameSizeTouchesNothing) {
    XMemHandle h = Filled(4, 'a');
    char *before = h.GetPtr();
    // The clear flag is set on purpose: with no new bytes it must not wipe the old ones.
    h.SetSize(4, 1);
    EXPECT_EQ(h.GetPtr(), before);
    EXPECT_EQ(Bytes(h), (std::vector<char>{'a', 'b', 'c', 'd'}));
}

TEST(XMemHandleTest, CopiesShareOneBlockAndSeeEveryResize) {
    XMemHandle first = Filled(100, 0);
    XMemHandle copy(first);
    EXPECT_TRUE(copy.SharesBlockWith(first));
    EXPECT_EQ(first.ShareCount(), 2);

    first.SetSize(200, 1);
    EXPECT_EQ(copy.GetSize(), 200);
    // The resize may move the block, so the two handles are compared with each other, not with an
    // earlier pointer.
    EXPECT_EQ(copy.GetPtr(), first.GetPtr());
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(copy.GetPtr()[i], static_cast<char>(i));
    }
    for (int i = 100; i < 200; ++i) {
        ASSERT_EQ(copy.GetPtr()[i], 0);
    }

    {
        XMemHandle third;
        third = copy;
        EXPECT_EQ(first.ShareCount(), 3);
    }
    EXPECT_EQ(first.ShareCount(), 2);
}

TEST(XMemHandleTest, AssignmentBetweenSharersChangesNoCount) {
    XMemHandle a(10, 1);
    XMemHandle b(a);
    XMemHandle &alias = a;
    // Self-assignment through a reference. Letting go of the block before taking it again could
    // free it when no other handle shares it.
    a = alias;
    b = a;
    EXPECT_EQ(a.ShareCount(), 2);

    XMemHandle other(5, 1);
    // Leaves a's block, whose count drops from 2 to 1, and joins the other one.
    b = other;
    EXPECT_EQ(a.ShareCount(), 1);
    EXPECT_EQ(other.ShareCount(), 2);
    EXPECT_EQ(b.GetSize(), 5);
}

TEST(XMemHandleTest, DestroyingOneCopyLeavesTheOthersBytes) {
    auto *first = new XMemHandle(Filled(3, 'x'));
    XMemHandle second(*first);
    delete first;
    EXPECT_EQ(second.ShareCount(), 1);
    EXPECT_EQ(Bytes(second), (std::vector<char>{'x', 'y', 'z'}));
}

TEST(XMemHandleTest, WrappedCallerBytesAreNeverFreed) {
    char buffer[4] = {'w', 'x', 'y', 'z'};
    {
        // The last argument, 0, leaves ownership with the caller; the buffer is on the stack and
        // must not be freed.
        XMemHandle wrap(buffer, 4, 0);
        XMemHandle copy(wrap);
        EXPECT_EQ(copy.GetPtr(), buffer);
        copy.SetSize(6, 1); // the block now holds bytes of its own; the caller's stay put
        // The resize went through the copy, but wrap shares the block and so moves off the buffer
        // too.
        EXPECT_NE(wrap.GetPtr(), buffer);
        EXPECT_EQ(Bytes(wrap), (std::vector<char>{'w', 'x', 'y', 'z', 0, 0}));
    }
    EXPECT_EQ(std::memcmp(buffer, "wxyz", 4), 0);
}

TEST(XMemHandleTest, LocksAreCountedPerHandle) {
    XMemHandle h(16, 0);
    XMemHandle copy(h);
    EXPECT_TRUE(h.IsPurgeable());
    {
        XLocker outer(h);
        XLocker inner(h);
        EXPECT_TRUE(h.IsLocked());
        EXPECT_FALSE(h.IsPurgeable());
        EXPECT_FALSE(h.CanPurge(3));
        EXPECT_FALSE(copy.IsLocked());
        // A copy takes the block but not the lock count, even when its source is locked twice.
        XMemHandle lockedCopy(h);
        EXPECT_FALSE(lockedCopy.IsLocked());
    }
    EXPECT_TRUE(h.IsPurgeable());
    EXPECT_EQ(h.MemorySize(), 16);
    EXPECT_EQ(h.GetPurgeSize(), 16);
}

TEST(XMemHandleTest, BytesCountAgainstTheBudgetUntilTheLastCopyGoes) {
    XMemoryBudget &budget = XMemoryBudget::Global();
    const uint64_t before = budget.GetTotal();
    auto *a = new XMemHandle(1000, 0);
    auto *b = new XMemHandle(*a);
    auto *c = new XMemHandle(*b);
    // Three handles to one block count its 1000 bytes once.
    EXPECT_EQ(budget.GetTotal(), before + 1000);
    delete a;
    delete b;
    EXPECT_EQ(budget.GetTotal(), before + 1000);
    // Shrinking the shared block gives 990 bytes back at once, without waiting for the last handle
    // to go.
    c->SetSize(10, 0);
    EXPECT_EQ(budget.GetTotal(), before + 10);
    delete c;
    EXPECT_EQ(budget.GetTotal(), before);
}

TEST(XMemHandleTest, OwningWrapTakesTheBytesOver) {
    XMemoryBudget &budget = XMemoryBudget::Global();
    const uint64_t before = budget.GetTotal();
    // The bytes come from the budget because the owning handle returns them there; the total at
    // the end shows that it did.
    void *bytes = budget.Allocate(64);
    {
        XMemHandle wrap(bytes, 64, 1);
        EXPECT_EQ(wrap.GetPtr(), bytes);
        EXPECT_EQ(wrap.GetSize(), 64);
    }
    EXPECT_EQ(budget.GetTotal(), before);
}
