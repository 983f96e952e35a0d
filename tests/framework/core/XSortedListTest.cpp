/*
 * Tests a sorted list kept as a red-black tree with subtree sizes, and the map and pointer list
 * that share its node type. CheckInvariants verifies the tree from the root down, while Contents
 * reads the elements by iteration, so structure and order are checked by separate routes. The
 * random test also compares the list with a std::multiset after each step. Each test seeds the
 * random generator first, so a failing run can be repeated.
 */
#include "framework/core/XSortedList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "framework/core/Random.h"
#include "framework/core/XException.h"
#include "framework/core/XSortedByPtrList.h"
#include "framework/core/XSortedMap.h"

namespace {

using IntList = XSortedList<int>;

int ValueAt(ZRBNode *node) {
    return IntList::ValueOf(node);
}

// Checks every red-black rule and the subtree sizes; returns the black height of the subtree.
int CheckSubtree(const XSortedListBase &list, const ZRBNode *node, const ZRBNode *parent) {
    const ZRBNode *nil = list.Sentinel();
    if (node == nil) {
        // The sentinel counts as one black node, so a red leaf has black height 1 and a black leaf
        // has 2.
        return 1;
    }
    // The walk goes down by child links, so a parent link left stale by an edit has to be compared
    // explicitly.
    EXPECT_EQ(node->parent, parent);
    if (node->IsRed()) {
        EXPECT_FALSE(node->left->IsRed()) << "red node with a red child";
        EXPECT_FALSE(node->right->IsRed()) << "red node with a red child";
    }
    EXPECT_EQ(node->SubtreeSize(), node->left->SubtreeSize() + node->right->SubtreeSize() + 1);
    // Equal keys may lie on either side of a node, hence the non-strict comparisons. Just the
    // direct children are compared here; the order across deeper levels is covered by Contents.
    if (node->left != nil) {
        EXPECT_LE(list.CompareNodes(node->left, node), 0);
    }
    if (node->right != nil) {
        EXPECT_GE(list.CompareNodes(node->right, node), 0);
    }
    const int leftHeight = CheckSubtree(list, node->left, node);
    const int rightHeight = CheckSubtree(list, node->right, node);
    EXPECT_EQ(leftHeight, rightHeight) << "paths with different numbers of black nodes";
    return leftHeight + (node->IsRed() ? 0 : 1);
}

// Counts red and black nodes alike on the longest path, unlike the black height from CheckSubtree.
int Height(const XSortedListBase &list, const ZRBNode *node) {
    if (node == list.Sentinel()) {
        return 0;
    }
    return 1 + std::max(Height(list, node->left), Height(list, node->right));
}

// The sentinel is checked first because the other checks lean on it: it stands in for each absent
// child, and its black colour and size of 0 enter their results. In an empty list the root is the
// sentinel itself, so the root checks hold there too.
void CheckInvariants(const XSortedListBase &list) {
    const ZRBNode *nil = list.Sentinel();
    EXPECT_FALSE(nil->IsRed());
    EXPECT_EQ(nil->SubtreeSize(), 0);
    EXPECT_FALSE(list.Root()->IsRed()) << "red root";
    EXPECT_EQ(list.Root()->SubtreeSize(), list.GetCount());
    CheckSubtree(list, list.Root(), nil);
    if (list.GetCount() == 0) {
        EXPECT_EQ(list.First(), nullptr);
        EXPECT_EQ(list.Last(), nullptr);
    } else {
        EXPECT_EQ(list.First(), list.Minimum(list.Root()));
        EXPECT_EQ(list.Last(), list.Maximum(list.Root()));
    }
}

std::vector<int> Contents(const IntList &list) {
    std::vector<int> out;
    ZRBNode *position = list.First();
    // NextValue hands out the element at position and then moves position on, so after the last
    // element position is null and the next call ends the loop. An empty list starts with null and
    // gives an empty vector.
    while (const int *v = list.NextValue(position)) {
        out.push_back(*v);
    }
    EXPECT_EQ(position, nullptr);
    return out;
}

// MakeNode creates a node that belongs to no list yet, and Insert links it. A node that is never
// inserted stays with the caller, who has to delete it.
void Add(IntList &list, int v) {
    list.Insert(list.MakeNode(v));
}

} // namespace

TEST(XSortedListTest, AscendingInsertsStayBalancedAndIndexable) {
    RandomSeed(1);
    IntList list;
    for (int v = 1; v <= 1000; ++v) {
        Add(list, v);
    }
    CheckInvariants(list);
    // A red-black tree of n nodes is at most 2 * log2(n + 1) high. For 1000 nodes that is about
    // 19.9, so 19 levels at most, while ascending inserts without rebalancing would give a chain
    // of 1000.
    EXPECT_LE(Height(list, list.Root()), 2 * std::log2(1001.0));
    EXPECT_EQ(ValueAt(list.NodeAt(0)), 1);
    EXPECT_EQ(ValueAt(list.NodeAt(999)), 1000);
    EXPECT_EQ(list.NodeAt(1000), nullptr);
    EXPECT_EQ(list.NodeAt(-1), nullptr);
    EXPECT_EQ(list.IndexOf(list.NodeAt(637)), 637);
    IntList other;
    Add(other, 5);
    EXPECT_EQ(list.IndexOf(other.First()), -1);

    // Backwards iteration from the last.
    ZRBNode *position = list.Last();
    int expected = 1000;
    // Previous returns the node at position and steps back. The expected value is compared before
    // it is decremented, so it stands at 0 once the value 1 has been seen.
    while (ZRBNode *node = list.Previous(position)) {
        ASSERT_EQ(ValueAt(node), expected--);
    }
    EXPECT_EQ(expected, 0);
}

TEST(XSortedListTest, RandomInsertsAndRemovalsAgreeWithAnOrderedReference) {
    RandomSeed(20240601);
    IntList list;
    std::multiset<int> reference;
    for (int step = 0; step < 6000; ++step) {
        // An empty list forces an insert, since there is no index to draw for a removal. Otherwise
        // 60 of 100 steps insert, so the list gains about one element in five steps and ends near
        // 1200 after 6000.
        const bool insert = reference.empty() || RandomBelow(100) < 60;
        if (insert) {
            const int v = RandomBelow(500); // small range: many equal keys
            Add(list, v);
            reference.insert(v);
        } else {
            // Remove by index, so every shape of node gets removed.
            const int index = RandomBelow(static_cast<int32_t>(reference.size()));
            ZRBNode *node = list.NodeAt(index);
            ASSERT_NE(node, nullptr);
            // The multiset has no access by index, so the iterator walks there. Among equal keys
            // it does not matter which one each side removes, because values are compared and not
            // nodes.
            auto it = std::next(reference.begin(), index);
            ASSERT_EQ(ValueAt(node), *it);
            list.Remove(node);
            reference.erase(it);
        }
        ASSERT_EQ(list.GetCount(), static_cast<int32_t>(reference.size()));
        // The full check visits the whole tree, so it runs on every 500th step. A failed EXPECT
        // inside a helper does not stop the test, so HasFailure ends it before a broken tree is
        // edited further.
        if (step % 500 == 0) {
            CheckInvariants(list);
            if (HasFailure()) {
                return;
            }
        }
    }
    CheckInvariants(list);
    const std::vector<int> expected(reference.begin(), reference.end());
    EXPECT_EQ(Contents(list), expected);
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        ASSERT_EQ(ValueAt(list.NodeAt(i)), expected[i]) << i;
    }
    // The value is read from the list itself, so it is present and each call shortens the list by
    // one, even among duplicates.
    while (list.GetCount() > 0) {
        list.RemoveValue(ValueAt(list.NodeAt(RandomBelow(list.GetCount()))));
    }
    CheckInvariants(list);
}

TEST(XSortedListTest, EqualKeysSitTogether) {
    RandomSeed(3);
    IntList list;
    for (int v : {5, 2, 5, 9, 5, 1}) {
        Add(list, v);
    }
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 5, 5, 5, 9}));
    ASSERT_NE(list.FindValue(5), nullptr);
    EXPECT_EQ(list.FindValue(4), nullptr);
    list.RemoveValue(5);
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 5, 5, 9}));
    list.RemoveValue(42); // absent: nothing happens
    EXPECT_EQ(list.GetCount(), 5);
    CheckInvariants(list);
}

TEST(XSortedListTest, EndsFollowRemovals) {
    RandomSeed(4);
    IntList list;
    for (int v : {10, 20, 30}) {
        Add(list, v);
    }
    list.Remove(list.First());
    EXPECT_EQ(ValueAt(list.First()), 20);
    list.Remove(list.Last());
    EXPECT_EQ(ValueAt(list.Last()), 20);
    // Removing the sole remaining node must bring back the full empty state, with null ends and
    // the sentinel as root; the insert of 7 then shows that the list can be used again.
    list.Remove(list.First());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Root(), list.Sentinel());
    Add(list, 7);
    EXPECT_EQ(ValueAt(list.First()), 7);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.First(), nullptr);
}

TEST(XSortedListTest, SubclassChangesTheOrder) {
    struct Descending : IntList {
        int CompareValues(const int &a, const int &b) const override {
            // Swapping the arguments reverses the order but leaves equal values equal, so Find
            // still works.
            return IntList::CompareValues(b, a);
        }
    };
    RandomSeed(5);
    Descending list;
    for (int v : {3, 1, 2}) {
        Add(list, v);
    }
    EXPECT_EQ(Contents(list), (std::vector<int>{3, 2, 1}));
    // The probe just carries the key to look for and is never linked in, so the test deletes it.
    ZRBNode *probe = list.MakeNode(2);
    EXPECT_EQ(ValueAt(list.Find(probe)), 2);
    delete probe;
}

namespace {

// A list whose clones fail after a number of them.
struct FailingCloneList : IntList {
    mutable int clonesLeft = 1000;
    ZRBNode *CloneNode(const ZRBNode *node) const override {
        // The counter is compared before it is decremented: with clonesLeft at 10, ten clones
        // succeed and the eleventh throws. The starting value of 1000 lets the copy of 50 elements
        // pass.
        if (clonesLeft-- == 0) {
            throw CMemoryException();
        }
        return IntList::CloneNode(node);
    }
};

} // namespace

TEST(XSortedListTest, CopyFromReplacesOrRollsBack) {
    RandomSeed(6);
    IntList source;
    for (int v = 0; v < 50; ++v) {
        Add(source, v * 2);
    }
    FailingCloneList copy;
    // Neither value occurs in the source, so either one left behind after the copy would show up
    // in Contents.
    Add(copy, -1);
    Add(copy, -2);
    copy.CopyFrom(source);
    EXPECT_EQ(Contents(copy), Contents(source));
    CheckInvariants(copy);

    FailingCloneList target;
    Add(target, 7);
    Add(target, 8);
    // The copy fails at the eleventh of 50 elements, when some clones already exist; the old
    // elements 7 and 8 must survive that.
    target.clonesLeft = 10;
    EXPECT_THROW(target.CopyFrom(source), CMemoryException);
    EXPECT_EQ(Contents(target), (std::vector<int>{7, 8}));
    CheckInvariants(target);

    copy.CopyFrom(copy); // the same list: nothing happens
    EXPECT_EQ(copy.GetCount(), 50);
}

TEST(XSortedListTest, RefusesElementsBeyondTheSubtreeSizeLimit) {
    RandomSeed(7);
    IntList list;
    // Inserts the values 0 to 32766, which fills the list to its limit of 32767 elements. One more
    // would give the root a larger subtree size than allowed.
    for (int v = 0; v < ZRBNode::kMaxSubtreeSize; ++v) {
        Add(list, v);
    }
    EXPECT_THROW(Add(list, -5), XRangeException);
    EXPECT_EQ(list.GetCount(), 32767);
    // The refused -5 would have become the first element, so a first value of 0 shows that it was
    // not linked in.
    EXPECT_EQ(ValueAt(list.First()), 0);
    EXPECT_EQ(ValueAt(list.NodeAt(32766)), 32766);
    CheckInvariants(list);
}

TEST(XSortedMapTest, LooksUpByKeyOnly) {
    RandomSeed(8);
    XSortedMap<int, const char *> map;
    map.Insert(5, "five");
    map.Insert(3, "three");
    EXPECT_STREQ(map.ValueFor(3), "three");
    // A probe with a different value part still finds the pair.
    ASSERT_NE(map.GetList().FindValue({3, "other"}), nullptr);
    EXPECT_THROW(map.ValueFor(4), XDomainException);
    EXPECT_EQ(map.Find(4), nullptr);
    // ValueFor returns a reference, so this changes the stored pair in place, whereas Insert with
    // the same key adds a second pair and brings the count to 3.
    map.ValueFor(5) = "FIVE";
    map.Insert(5, "again"); // a key is never replaced
    EXPECT_EQ(map.GetCount(), 3);

    std::vector<int> keys;
    ZRBNode *position = map.First();
    int key = 0;
    const char *value = nullptr;
    while (map.NextPair(position, key, value)) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<int>{3, 5, 5}));
    map.Remove(3);
    EXPECT_EQ(map.Find(3), nullptr);
}

TEST(XSortedByPtrListTest, OrderedByAddress) {
    RandomSeed(9);
    int items[4] = {};
    XSortedByPtrList<int *> set;
    // The insertion order differs from the address order, so the result cannot come out sorted by
    // chance. Addresses within one array have a defined order.
    for (int i : {2, 0, 3, 1}) {
        set.Insert(&items[i]);
    }
    EXPECT_TRUE(set.Contains(&items[3]));
    set.Remove(&items[3]);
    EXPECT_FALSE(set.Contains(&items[3]));
    std::vector<int *> order;
    ZRBNode *position = set.First();
    while (int *p = set.Next(position)) {
        order.push_back(p);
    }
    EXPECT_EQ(order, (std::vector<int *>{&items[0], &items[1], &items[2]}));
    EXPECT_EQ(set.At(1), &items[1]);
    EXPECT_EQ(set.At(3), nullptr);
}

// IndexOf answers each node's place in iteration order, through inserts and removals with
// equal keys; nodes that are not linked into the list (new ones, another list's) answer -1.
TEST(XSortedListTest, IndexOfIsTheIterationPositionAfterAnyChanges) {
    RandomSeed(9);
    IntList list;
    std::vector<ZRBNode *> nodes;
    for (int round = 0; round < 600; ++round) {
        if (!nodes.empty() && RandomBelow(3) == 0) {
            const size_t at = static_cast<size_t>(RandomBelow(static_cast<int32_t>(nodes.size())));
            // The test keeps node pointers across many edits, so Remove must unlink exactly this
            // node. Moving a neighbour's value into it and freeing the neighbour would leave a
            // dangling pointer in nodes.
            list.Remove(nodes[at]);
            nodes.erase(nodes.begin() + static_cast<ptrdiff_t>(at));
        } else {
            nodes.push_back(list.Insert(list.MakeNode(RandomBelow(50))));
        }
        if (round % 50 == 0 || round == 599) {
            int32_t index = 0;
            // NodeAt supplies each next node and answers null one past the end, so the loop also
            // shows that NodeAt and IndexOf are inverse to each other.
            for (ZRBNode *n = list.First(); n != nullptr; n = list.NodeAt(index)) {
                ASSERT_EQ(list.IndexOf(n), index) << "round " << round;
                ++index;
            }
        }
    }
    const std::unique_ptr<ZRBNode> loose(list.MakeNode(3));
    EXPECT_EQ(list.IndexOf(loose.get()), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    IntList other;
    EXPECT_EQ(other.IndexOf(list.First()), -1);
}
