/*
 * Searches a hand-linked list of embedded objects by text and by index, and checks both the
 * returned 1 or 0 and the node handed to the reference object.
 */
#include "framework/media/MEmbeddedObjectBox.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct Text : MEmbeddedText {
    explicit Text(std::string s) : value(std::move(s)) {}
    // Equality is 1 here, not 0, and the cast holds only while both sides are this type.
    int32_t Compare(const MEmbeddedText &other, int32_t mode) const override {
        EXPECT_EQ(mode, 1);
        return value == static_cast<const Text &>(other).value ? 1 : 0;
    }
    std::string value;
};

struct Box : MEmbeddedObjectBox {
    const XEmbeddedNode *GetEmbeddedObjects() const override { return head; }
    const XEmbeddedNode *head = nullptr;
};

struct Ref : MEmbeddedObjectRef {
    void SetNode(const XEmbeddedNode *n) override { node = n; }
    const XEmbeddedNode *node = nullptr;
};

} // namespace

TEST(MEmbeddedObjectBoxTest, ByTextOrByIndexUntilTheFirstEmptyNode) {
    int objects[4];
    Text apple("apple");
    Text pear("pear");
    Text late("late");
    XEmbeddedNode n3{nullptr, &late, 9, nullptr}; // no object: ends the walk
    // Has an object and would match, but it can be reached only through the node that ends the
    // walk.
    XEmbeddedNode n4{&objects[3], &late, 9, nullptr};
    n3.next = &n4;
    XEmbeddedNode n2{&objects[1], &pear, 5, &n3};
    XEmbeddedNode n1{&objects[0], &apple, 5, &n2};
    Box box;
    Ref ref;
    EXPECT_EQ(FindEmbeddedObject(box, ref, -1, &apple), 0); // no list
    box.head = &n1;
    EXPECT_EQ(FindEmbeddedObject(box, ref, -1, &pear), 1);
    EXPECT_EQ(ref.node, &n2);
    // Both the first and second nodes carry index 5; list order decides.
    EXPECT_EQ(FindEmbeddedObjectByIndex(box, ref, 5), 1);
    EXPECT_EQ(ref.node, &n1); // the first match
    ref.node = nullptr;
    EXPECT_EQ(FindEmbeddedObject(box, ref, -1, &late), 0);
    EXPECT_EQ(FindEmbeddedObjectByIndex(box, ref, 9), 0);
    EXPECT_EQ(ref.node, nullptr);
}
