/*
 * Pins down which links a CLinkList deletes and how its key and name searches answer. The links
 * count themselves in an int of the test, so a deletion shows as a drop in that count. The last
 * argument of Add and InsertAt decides ownership: with 1 the list deletes the link on Clear or in
 * its own destructor, with 0 it only unlinks it.
 */
#include "text/CLinkList.h"

#include "text/CLink.h"

#include <gtest/gtest.h>

namespace {

// The counter must outlive the link, because the destructor still writes to it; the tests
// therefore declare it before the list.
class CountedLink : public CLink {
public:
    CountedLink(int32_t key, int *alive) : alive_(alive) {
        SetKey(key);
        ++*alive_;
    }
    ~CountedLink() override { --*alive_; }

private:
    int *alive_;
};

TEST(CLinkListTest, AddRemoveAndOwnership) {
    int alive = 0;
    CountedLink *unowned = new CountedLink(1, &alive);
    {
        CLinkList list;
        auto *first = new CountedLink(5, &alive);
        list.Add(first, 1);
        EXPECT_EQ(list.GetHead(), first);
        EXPECT_EQ(list.GetTail(), first);
        auto *second = new CountedLink(2, &alive);
        list.Add(second, 1);
        EXPECT_EQ(list.GetTail(), second);
        EXPECT_EQ(first->GetNext(), second);
        list.InsertAt(unowned, 1, 0);
        EXPECT_EQ(list.IndexOf(unowned), 1);
        EXPECT_EQ(list.GetAt(2), second);
        EXPECT_EQ(list.GetAt(3), nullptr);

        EXPECT_TRUE(list.Remove(second));
        EXPECT_EQ(list.GetTail(), unowned);
        EXPECT_FALSE(list.Remove(second));
        delete second;

        list.Delete(unowned); // not owned: unlinked, still alive
        EXPECT_EQ(list.GetCount(), 1);
        // Three links were made and the test deleted second itself, so first and unowned remain.
        EXPECT_EQ(alive, 2);
        list.Add(unowned, 0);
        list.Clear(); // deletes only the owned node
        EXPECT_EQ(list.GetHead(), nullptr);
        EXPECT_EQ(list.GetTail(), nullptr);
        EXPECT_EQ(alive, 1);

        list.Add(new CountedLink(3, &alive), 1);
    }
    EXPECT_EQ(alive, 1); // the destructor cleared the owned node
    delete unowned;
}

TEST(CLinkListTest, KeySearchesCompareUnsigned) {
    int alive = 0;
    CLinkList list;
    for (const int32_t key : {5, 2, 9, -1}) {
        list.Add(new CountedLink(key, &alive), 1);
    }
    EXPECT_EQ(list.FindNeighbour(4, 1)->GetKey(), 5);
    EXPECT_EQ(list.FindNeighbour(4, 0)->GetKey(), 2);
    EXPECT_EQ(list.FindNeighbour(9, 1), nullptr); // -1 is the largest key, past 999999999
    EXPECT_EQ(list.FindNeighbour(-1, 0)->GetKey(), 9);
    EXPECT_EQ(list.FindByKey(9), list.GetAt(2));

    CLinkList lows;
    for (const int32_t key : {7, 3, 3, -1}) {
        lows.Add(new CountedLink(key, &alive), 1);
    }
    // Of the two links with key 3 the one nearer the head is returned.
    EXPECT_EQ(lows.FindLowestKey(), lows.GetAt(1));

    CLinkList one;
    one.Add(new CountedLink(1, &alive), 1);
    // The only link has key 1, above 0, yet a list of one link gives no neighbour.
    EXPECT_EQ(one.FindNeighbour(0, 1), nullptr);
    one.GetHead()->GetName() = "name";
    EXPECT_EQ(one.FindByName(CTextBuffer("name")), one.GetHead());
    EXPECT_EQ(one.FindByName(CTextBuffer("Name")), nullptr);
}

} // namespace
