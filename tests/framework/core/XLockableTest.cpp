/*
 * Checks counted locking: the first lock and the last unlock do the work, and nested pairs in
 * between do none. A subclass counts the calls of the two hooks, and the scope-bound locker has to
 * return each lock it takes.
 */
#include "framework/core/XLockable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Counting : public XLockable {
public:
    int locks = 0;
    int unlocks = 0;
    void *lastContext = nullptr;
    bool failNext = false;

protected:
    void DoLock(void *context) override {
        if (failNext) {
            // Cleared before the throw, so that only one lock fails and a retry succeeds; the
            // failed one is not counted in locks.
            failNext = false;
            throw std::runtime_error("cannot load");
        }
        ++locks;
        lastContext = context;
    }
    void DoUnlock() override { ++unlocks; }
};

TEST(XLockable, FirstLockAndLastUnlockDoTheWork) {
    Counting c;
    int context = 0;
    c.Lock(&context);
    c.Lock();
    EXPECT_EQ(c.locks, 1);
    // The second Lock passes no context, but the hook isn't called for it, so the first one's
    // stays.
    EXPECT_EQ(c.lastContext, &context);
    EXPECT_EQ(c.GetLockCount(), 2);
    c.Unlock();
    EXPECT_EQ(c.unlocks, 0);
    EXPECT_TRUE(c.IsLocked());
    c.Unlock();
    EXPECT_EQ(c.unlocks, 1);
    EXPECT_FALSE(c.IsLocked());
    c.Unlock();
    EXPECT_EQ(c.GetLockCount(), 0) << "an unpaired unlock is ignored";
    EXPECT_EQ(c.unlocks, 1);
}

TEST(XLockable, AFailedFirstLockLeavesItUnlocked) {
    Counting c;
    c.failNext = true;
    EXPECT_THROW(c.Lock(), std::runtime_error);
    EXPECT_FALSE(c.IsLocked());
    c.Lock();
    EXPECT_EQ(c.locks, 1);
    c.Unlock();
}

TEST(XLockable, LockerHoldsForItsScope) {
    Counting c;
    {
        XLocker outer(c);
        XLocker inner(&c);
        EXPECT_EQ(c.GetLockCount(), 2);
        EXPECT_EQ(c.lastContext, nullptr);
    }
    EXPECT_FALSE(c.IsLocked());
    EXPECT_EQ(c.locks, 1);
    EXPECT_EQ(c.unlocks, 1);

    Counting copy;
    {
        XLocker held(c);
        // Copied while c is held: the count must not come along, as nobody would undo it.
        Counting fresh(c);
        EXPECT_FALSE(fresh.IsLocked()) << "a copy has not been locked by anyone";
    }
}

} // namespace
