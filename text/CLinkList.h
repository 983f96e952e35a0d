#pragma once
// CLinkList: a singly linked list of CLink nodes with head, tail and count. Nodes added with the
// owned flag are deleted by Delete and Clear (and so by the destructor); the others are only
// unlinked. The list is not sorted: lookups by key walk it, comparing keys as unsigned numbers.

#include <cstdint>

class CLink;
class CTextBuffer;

class CLinkList {
public:
    CLinkList() = default;
    virtual ~CLinkList();
    CLinkList(const CLinkList &) = delete;
    CLinkList &operator=(const CLinkList &) = delete;

    CLink *GetHead() const { return head_; }
    CLink *GetTail() const { return tail_; }
    int32_t GetCount() const { return count_; }

    // Appends the node as the new tail.
    void Add(CLink *node, int32_t owned);
    // Makes the node the index-th (0-based); an index at or past the count appends.
    void InsertAt(CLink *node, int32_t index, int32_t owned);
    // Unlinks the node without deleting it; false when it is not in the list.
    bool Remove(CLink *node);
    // Unlinks the node and deletes it when the list owns it.
    void Delete(CLink *node);
    // Deletes the owned nodes and empties the list.
    void Clear();
    // Unlinks the node and every node after it, deleting the owned ones; nothing when the node
    // is not in the list.
    void ClearFrom(CLink *node);

    // The index-th node, or null when the list is shorter.
    CLink *GetAt(int32_t index) const;
    // The node when it is in the list (previous receives the node before it, null for the
    // head), else null.
    CLink *FindWithPrevious(const CLink *node, CLink **previous) const;
    CLink *Contains(const CLink *node) const;
    int32_t IndexOf(const CLink *node) const;
    CLink *FindByKey(int32_t key) const;
    // The first node whose name equals the text exactly.
    CLink *FindByName(const CTextBuffer &name) const;
    // The node with the smallest key; the earlier one on equal keys.
    CLink *FindLowestKey() const;
    // Direction 1: the node with the smallest key above `key` and below 999999999; any other
    // direction: the node with the largest key below `key`. Null for a list of fewer than two
    // nodes or when there is no such node; the earlier node on equal keys.
    CLink *FindNeighbour(int32_t key, int32_t direction) const;

private:
    CLink *head_ = nullptr;
    CLink *tail_ = nullptr;
    int32_t count_ = 0;
};
