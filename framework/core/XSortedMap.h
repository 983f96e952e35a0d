#pragma once
// XSortedMap: key-value pairs kept in key order on a sorted list. A key may be present more
// than once (Insert never replaces); ValueFor throws XDomainException for a missing key, so
// callers that may miss look up first with Find.

#include <memory>

#include "framework/core/XException.h"
#include "framework/core/XSortedList.h"

// A pair whose order and equality are those of its key alone.
template <class K, class V> struct ZMapNode {
    K key;
    V value;

    bool operator<(const ZMapNode &other) const { return key < other.key; }
    bool operator==(const ZMapNode &other) const { return key == other.key; }
};

template <class K, class V> class XSortedMap {
public:
    using Pair = ZMapNode<K, V>;
    using List = XSortedList<Pair>;

    XSortedMap() : list_(std::make_unique<List>()) {}
    XSortedMap(const XSortedMap &) = delete;
    XSortedMap &operator=(const XSortedMap &) = delete;

    // The value stored under the key; XDomainException when no pair has it.
    V &ValueFor(const K &key) const {
        if (V *value = Find(key)) {
            return *value;
        }
        throw XDomainException("No value is stored under the key asked for.");
    }

    // The value stored under the key, or null.
    V *Find(const K &key) const {
        typename List::Node *node = list_->FindValue(Pair{key, V{}});
        return node != nullptr ? &node->value.value : nullptr;
    }

    // Adds a pair; a key already present is kept and the new pair goes beside it.
    void Insert(const K &key, const V &value) { list_->Insert(list_->MakeNode(Pair{key, value})); }

    // Removes one pair with the key; nothing when there is none.
    void Remove(const K &key) { list_->RemoveValue(Pair{key, V{}}); }
    void RemoveAll() { list_->RemoveAll(); }

    int32_t GetCount() const { return list_->GetCount(); }

    // Iteration in key order: start at First, then NextPair gives each key and value and moves
    // the position on, to null after the last pair; at a null position it returns false.
    ZRBNode *First() const { return list_->First(); }
    bool NextPair(ZRBNode *&position, K &key, V &value) const {
        ZRBNode *node = list_->Next(position);
        if (node == nullptr) {
            return false;
        }
        const Pair &pair = List::ValueOf(node);
        key = pair.key;
        value = pair.value;
        return true;
    }

    List &GetList() const { return *list_; }

private:
    std::unique_ptr<List> list_;
};
