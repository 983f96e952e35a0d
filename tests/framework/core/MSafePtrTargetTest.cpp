/*
 * Checks that an XSafePtr turns null when its target dies. Pointers are held in one global list,
 * so the tests compare its count before and after and do not expect a fixed number.
 */
#include "framework/core/MSafePtrTarget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Target : MSafePtrTarget {
    int value = 0;
};

TEST(SafePtr, ClearedWhenTheTargetDies) {
    auto target = std::make_unique<Target>();
    Target other;
    XSafePtr<Target> a(target.get());
    XSafePtr<Target> b(target.get());
    XSafePtr<Target> elsewhere(&other);
    // Taken with all three pointers listed. Only the two aimed at the dying target may leave,
    // hence the 2 subtracted below.
    const int32_t listed = GetSafePtrList().GetCount();

    target.reset();
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_FALSE(b);
    EXPECT_EQ(elsewhere.Get(), &other);
    EXPECT_EQ(GetSafePtrList().GetCount(), listed - 2);
}

TEST(SafePtr, DestroyingAClearedPointerIsHarmless) {
    const int32_t before = GetSafePtrList().GetCount();
    {
        auto pointer = std::make_unique<XSafePtr<Target>>();
        {
            Target target;
            *pointer = &target;
        }
        EXPECT_FALSE(*pointer);
        // The target's death already unlisted this pointer, so destroying it must not lower the
        // count again.
        pointer.reset();
    }
    EXPECT_EQ(GetSafePtrList().GetCount(), before);
}

TEST(SafePtr, AReaimedPointerIsClearedByItsNewTarget) {
    XSafePtr<Target> pointer;
    {
        Target first;
        pointer = &first;
    }
    auto second = std::make_unique<Target>();
    pointer = second.get(); // listed again after the first target unlisted it
    XSafePtr<Target> copy(pointer);
    EXPECT_EQ(copy.Get(), second.get());
    second.reset();
    EXPECT_FALSE(pointer);
    EXPECT_FALSE(copy);
}

TEST(SafePtr, ACopiedTargetStartsWithoutPointers) {
    Target original;
    XSafePtr<Target> pointer(&original);
    { Target copy(original); }
    // The copy has died by now. Had it taken over the original's pointers, this one would have
    // been cleared.
    EXPECT_EQ(pointer.Get(), &original);
}

} // namespace
