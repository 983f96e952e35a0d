/*
 * Exercises a list of raw pointers whose nodes form a circular, doubly linked ring and are
 * addressed by position. A null position stands for an empty list, a failed search or the end of a
 * walk. Apart from the last test, the lists hold addresses of local ints, so removing an entry
 * must not free the item. DeleteAll is the call that does free items, and it is tested with heap
 * objects.
 */
#include "framework/core/XPtrList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using List = XPtrList<int *>;

// GetNext returns the item at p and moves p on, setting it to null after the tail, so the loop
// needs no step of its own.
std::vector<int *> Items(const List &list) {
    std::vector<int *> out;
    for (List::Position p = list.GetHeadPosition(); p != nullptr;) {
        out.push_back(list.GetNext(p));
    }
    return out;
}

} // namespace

TEST(XPtrListTest, AppendBuildsARing) {
    int a = 0, b = 1, c = 2;
    List list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    List::Position pa = list.Append(&a);
    EXPECT_EQ(pa->next, pa);
    EXPECT_EQ(pa->prev, pa);
    List::Position pb = list.Append(&b);
    EXPECT_EQ(pa->next, pb);
    EXPECT_EQ(pb->next, pa);
    EXPECT_EQ(pa->prev, pb);
    list.InsertAfter(pa, &c);
    EXPECT_EQ(list.GetHeadPosition(), pa);
    EXPECT_EQ(list.GetTailPosition(), pb);
    EXPECT_EQ(Items(list), (std::vector<int *>{&a, &c, &b}));
    EXPECT_EQ(list.GetCount(), 3);

    // The tail's next link leads back to the head, yet GetNext must report the end with null, or
    // loops such as the one in Items would not stop.
    List::Position p = list.GetTailPosition();
    list.GetNext(p);
    EXPECT_EQ(p, nullptr);
}

TEST(XPtrListTest, FindIndexWalksFromTheNearerEnd) {
    int v[5];
    List list;
    for (int &x : v) {
        list.Append(&x);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetAt(list.FindIndex(i)), &v[i]);
    }
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.FindIndex(5), nullptr);
}

TEST(XPtrListTest, FindSearchesAfterTheStart) {
    int a = 0, b = 1;
    List list;
    List::Position first = list.Append(&a);
    list.Append(&b);
    List::Position second = list.Append(&a);
    EXPECT_EQ(list.Find(&a), first);
    // The start node itself is left out, which lets a caller pass each hit back in to find the
    // next duplicate.
    EXPECT_EQ(list.Find(&a, first), second);
    EXPECT_EQ(list.Find(&a, second), nullptr); // does not wrap past the last node
    EXPECT_EQ(list.Find(nullptr), nullptr);
}

TEST(XPtrListTest, Removal) {
    int a = 0, b = 1, c = 2;
    List list;
    List::Position p = list.Append(&a);
    // RemoveAt changes the caller's variable, so p does not keep pointing at the removed node.
    list.RemoveAt(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);

    list.Append(&a);
    List::Position pb = list.Append(&b);
    list.Append(&c);
    p = list.GetHeadPosition();
    list.RemoveAt(p);
    EXPECT_EQ(list.GetHeadPosition(), pb);
    EXPECT_EQ(list.RemoveTail(), &c);
    EXPECT_EQ(list.RemoveHead(), &b);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_THROW(list.RemoveHead(), XRangeException);
    EXPECT_THROW(list.RemoveTail(), XRangeException);

    list.Append(&a);
    list.Append(&b);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(XPtrListTest, DeleteAllDeletesItemsFromTheEnd) {
    struct Base {
        virtual ~Base() = default;
    };
    // Static because member functions of a local class cannot use the automatic variables of the
    // enclosing function.
    static std::vector<int> destroyed;
    struct Item : Base {
        explicit Item(int value) : n(value) {}
        ~Item() override { destroyed.push_back(n); }
        int n;
    };
    destroyed.clear();
    XPtrList<Base *> list;
    list.Append(new Item(1));
    // A null entry is legal: deleting it does nothing, so only 3 and 1 are logged.
    list.Append(nullptr);
    list.Append(new Item(3));
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(destroyed, (std::vector<int>{3, 1}));
}
