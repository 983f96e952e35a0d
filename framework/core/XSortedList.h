#pragma once
// XSortedList: the sorted list over an element type T, ordered by T's own less-than and
// equality (CompareValues, which a subclass may override to change the order). See
// XSortedListBase.h for the tree and its rules.

#include <functional>
#include <utility>

#include "framework/core/XSortedListBase.h"

template <class T> class ZRedBlackNode : public ZRBNode {
public:
    ZRedBlackNode(ZRBNode *sentinel, const T &v) : ZRBNode(sentinel), value(v) {}
    T value;
};

template <class T> class XSortedList : public XSortedListBase {
public:
    using Node = ZRedBlackNode<T>;

    // -1 when a < b, 0 when a == b, else +1. Pointers compare by address.
    virtual int CompareValues(const T &a, const T &b) const {
        if (std::less<T>()(a, b)) {
            return -1;
        }
        return a == b ? 0 : 1;
    }

    int CompareNodes(const ZRBNode *a, const ZRBNode *b) const override {
        return CompareValues(static_cast<const Node *>(a)->value,
                             static_cast<const Node *>(b)->value);
    }
    ZRBNode *CloneNode(const ZRBNode *node) const override {
        return MakeNode(static_cast<const Node *>(node)->value);
    }

    // A new unlinked node of this list holding a copy of the value; Insert links it.
    Node *MakeNode(const T &value) const { return new Node(Sentinel(), value); }

    // Descends from the root: the first node met whose value equals the given one, or null.
    // With duplicates that is not necessarily the first equal one in order.
    Node *FindValue(const T &value) const {
        for (ZRBNode *node = Root(); node != Sentinel();) {
            const int c = CompareValues(value, static_cast<Node *>(node)->value);
            if (c == 0) {
                return static_cast<Node *>(node);
            }
            node = c < 0 ? node->left : node->right;
        }
        return nullptr;
    }

    // Removes one element equal to the value; nothing when there is none.
    void RemoveValue(const T &value) {
        if (Node *node = FindValue(value)) {
            Remove(node);
        }
    }

    // The address of the value at the position, which moves on as with Next; null at the end.
    T *NextValue(ZRBNode *&position) const {
        ZRBNode *node = Next(position);
        return node != nullptr ? &static_cast<Node *>(node)->value : nullptr;
    }

    // The value of a node of this list.
    static T &ValueOf(ZRBNode *node) { return static_cast<Node *>(node)->value; }
};
