/*
 * Keeps the chain, the tail and the count in agreement through every insertion and removal. Add
 * goes through InsertAt, Delete through Remove, and Clear through ClearFrom, so the links change
 * in just those three places. Removal first looks for the node and its predecessor, as the links
 * run one way, which also makes a foreign or null node harmless.
 */
#include "text/CLinkList.h"

#include "text/CLink.h"

namespace {

// The key -1 becomes 4294967295, which sorts it after every other key.
uint32_t Unsigned(int32_t key) {
    return static_cast<uint32_t>(key);
}

} // namespace

CLinkList::~CLinkList() {
    Clear();
}

void CLinkList::Add(CLink *node, int32_t owned) {
    InsertAt(node, count_, owned);
}

void CLinkList::InsertAt(CLink *node, int32_t index, int32_t owned) {
    if (node == nullptr) {
        return;
    }
    node->owned_ = owned;
    // An empty list takes this branch whatever the index, so the append branch can rely on a tail.
    if (index <= 0 || head_ == nullptr) {
        node->next_ = head_;
        head_ = node;
        if (tail_ == nullptr) {
            tail_ = node;
        }
    } else if (index >= count_) {
        node->next_ = nullptr;
        tail_->next_ = node;
        tail_ = node;
    } else {
        // Here the index lies between 1 and count_ - 1, so a predecessor exists and the tail stays
        // as it is.
        CLink *before = GetAt(index - 1);
        node->next_ = before->next_;
        before->next_ = node;
    }
    ++count_;
}

bool CLinkList::Remove(CLink *node) {
    CLink *previous = nullptr;
    if (FindWithPrevious(node, &previous) == nullptr) {
        return false;
    }
    if (previous == nullptr) {
        head_ = node->next_;
    } else {
        previous->next_ = node->next_;
    }
    // Removing the sole node leaves previous null, so head and tail both become null.
    if (tail_ == node) {
        tail_ = previous;
    }
    --count_;
    return true;
}

void CLinkList::Delete(CLink *node) {
    // Remove fails for null, which keeps owned_ from being read through it.
    if (Remove(node) && node->owned_ == 1) {
        delete node;
    }
}

void CLinkList::Clear() {
    ClearFrom(head_);
}

void CLinkList::ClearFrom(CLink *node) {
    CLink *previous = nullptr;
    if (node == nullptr || FindWithPrevious(node, &previous) == nullptr) {
        return;
    }
    // The list is cut before the first delete, so it no longer reaches the nodes being destroyed.
    if (previous == nullptr) {
        head_ = nullptr;
    } else {
        previous->next_ = nullptr;
    }
    tail_ = previous;
    while (node != nullptr) {
        --count_;
        // Read before the delete, since the link dies with the node.
        CLink *next = node->next_;
        if (node->owned_ == 1) {
            delete node;
        }
        node = next;
    }
}

CLink *CLinkList::GetAt(int32_t index) const {
    if (index < 0) {
        return nullptr;
    }
    CLink *node = head_;
    for (; node != nullptr && index > 0; --index) {
        node = node->next_;
    }
    return node;
}

CLink *CLinkList::FindWithPrevious(const CLink *node, CLink **previous) const {
    CLink *before = nullptr;
    for (CLink *at = head_; at != nullptr; before = at, at = at->next_) {
        if (at == node) {
            if (previous != nullptr) {
                *previous = before;
            }
            return at;
        }
    }
    return nullptr;
}

CLink *CLinkList::Contains(const CLink *node) const {
    return FindWithPrevious(node, nullptr);
}

int32_t CLinkList::IndexOf(const CLink *node) const {
    int32_t index = 0;
    for (CLink *at = head_; at != nullptr; at = at->next_, ++index) {
        if (at == node) {
            return index;
        }
    }
    return -1;
}

CLink *CLinkList::FindByKey(int32_t key) const {
    for (CLink *at = head_; at != nullptr; at = at->next_) {
        if (at->key_ == key) {
            return at;
        }
    }
    return nullptr;
}

CLink *CLinkList::FindByName(const CTextBuffer &name) const {
    for (CLink *at = head_; at != nullptr; at = at->next_) {
        // Compare alone does not settle it: the lengths must match as well.
        if (at->name_.Compare(name, 1) == kTextEqual && at->name_.GetLength() == name.GetLength()) {
            return at;
        }
    }
    return nullptr;
}

CLink *CLinkList::FindLowestKey() const {
    CLink *lowest = head_;
    for (CLink *at = head_; at != nullptr; at = at->next_) {
        if (Unsigned(at->key_) < Unsigned(lowest->key_)) {
            lowest = at;
        }
    }
    return lowest;
}

CLink *CLinkList::FindNeighbour(int32_t key, int32_t direction) const {
    if (count_ < 2) {
        return nullptr;
    }
    const uint32_t from = Unsigned(key);
    CLink *best = nullptr;
    for (CLink *at = head_; at != nullptr; at = at->next_) {
        const uint32_t k = Unsigned(at->key_);
        if (direction == 1) {
            // With keys 5, 20 and 10, going up from 5 first takes 20 and then the closer 10. The
            // upper limit also keeps out nodes still at key -1.
            if (k > from && k < 999999999u && (best == nullptr || k < Unsigned(best->key_))) {
                best = at;
            }
        } else if (k < from && (best == nullptr || k > Unsigned(best->key_))) {
            best = at;
        }
    }
    return best;
}
