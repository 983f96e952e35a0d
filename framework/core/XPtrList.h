#pragma once
// XPtrList: a counted ring of doubly linked nodes holding pointers, addressed by positions.
//
// The last node's next is the head and the head's prev is the last node, so both ends are one
// step away. A position is a node pointer; null means "no position" (before the first or after
// the last element). Positions stay valid until their node is removed: inserting never moves a
// node. The list owns its nodes, not the pointed-to items (DeleteAll deletes those on request).

#include <cstdint>
#include <type_traits>

#include "framework/core/XException.h"

template <class T> struct ZPtrListNode {
    ZPtrListNode *next;
    ZPtrListNode *prev;
    T item;
};

template <class T> class XPtrList {
public:
    using Node = ZPtrListNode<T>;
    using Position = Node *;

    XPtrList() = default;
    XPtrList(const XPtrList &) = delete;
    XPtrList &operator=(const XPtrList &) = delete;
    ~XPtrList() { RemoveAll(); }

    int32_t GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    Position GetHeadPosition() const { return head_; }
    Position GetTailPosition() const { return head_ != nullptr ? head_->prev : nullptr; }

    // The position of index i, walking from whichever end is nearer; null unless 0 <= i < count.
    Position FindIndex(int32_t i) const {
        if (i < 0 || i >= count_) {
            return nullptr;
        }
        Node *node = head_;
        if (i <= count_ + 1 - i) {
            for (int32_t k = 0; k < i; ++k) {
                node = node->next;
            }
        } else {
            node = head_->prev;
            for (int32_t k = count_ - 1; k > i; --k) {
                node = node->prev;
            }
        }
        return node;
    }

    // The item at the position; the position moves on, to null after the last node.
    T &GetNext(Position &position) const {
        Node *node = position;
        position = node->next != head_ ? node->next : nullptr;
        return node->item;
    }
    T &GetAt(Position position) const { return position->item; }

    // The first position at or after the start (the head when start is null; else the node
    // after start) whose item equals the given one; null when none.
    Position Find(const T &item, Position start = nullptr) const {
        if (head_ == nullptr) {
            return nullptr;
        }
        Node *node = start == nullptr ? head_ : start->next;
        if (start != nullptr && node == head_) {
            return nullptr;
        }
        do {
            if (node->item == item) {
                return node;
            }
            node = node->next;
        } while (node != head_);
        return nullptr;
    }

    // A new node after the position; a null position means after the last node. The head
    // changes only when the list was empty.
    Position InsertAfter(Position position, const T &item) {
        Node *node = new Node{nullptr, nullptr, item};
        if (head_ == nullptr) {
            node->next = node->prev = node;
            head_ = node;
        } else {
            Node *before = position != nullptr ? position : head_->prev;
            node->prev = before;
            node->next = before->next;
            before->next->prev = node;
            before->next = node;
        }
        ++count_;
        return node;
    }
    Position Append(const T &item) { return InsertAfter(nullptr, item); }

    // Unlinks and frees the node; the position becomes null.
    void RemoveAt(Position &position) {
        Node *node = position;
        if (node->next == node) {
            head_ = nullptr;
        } else {
            node->prev->next = node->next;
            node->next->prev = node->prev;
            if (node == head_) {
                head_ = node->next;
            }
        }
        FreeNode(node);
        --count_;
        position = nullptr;
    }

    // Take the first / last item off; XRangeException on an empty list.
    T RemoveHead() {
        Position position = RequireNotEmpty();
        T item = position->item;
        RemoveAt(position);
        return item;
    }
    T RemoveTail() {
        RequireNotEmpty();
        Position position = head_->prev;
        T item = position->item;
        RemoveAt(position);
        return item;
    }

    void RemoveAll() {
        Node *node = head_;
        for (int32_t k = 0; k < count_; ++k) {
            Node *next = node->next;
            FreeNode(node);
            node = next;
        }
        head_ = nullptr;
        count_ = 0;
    }

    // Takes the items off from the last one and deletes each that is not null.
    void DeleteAll() {
        static_assert(std::is_pointer_v<T>, "DeleteAll deletes the items a list points to");
        while (!IsEmpty()) {
            delete RemoveTail();
        }
    }

    static void FreeNode(Node *node) { delete node; }

private:
    Position RequireNotEmpty() const {
        if (head_ == nullptr) {
            throw XRangeException("An item was taken from an empty list.");
        }
        return head_;
    }

    int32_t count_ = 0;
    Node *head_ = nullptr;
};
