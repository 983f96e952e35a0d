#pragma once
// XSortedByPtrList: a set of pointers ordered by address (safe pointers, broadcasters, radio
// groups), on a sorted list of untyped pointers. It owns the list, not the pointed-to objects.

#include <memory>

#include "framework/core/XSortedList.h"

template <class P> class XSortedByPtrList {
public:
    using List = XSortedList<void *>;

    XSortedByPtrList() : list_(std::make_unique<List>()) {}
    XSortedByPtrList(const XSortedByPtrList &) = delete;
    XSortedByPtrList &operator=(const XSortedByPtrList &) = delete;

    void Insert(P pointer) { list_->Insert(list_->MakeNode(Untyped(pointer))); }
    // Removes one entry of the pointer; nothing when there is none.
    void Remove(P pointer) { list_->RemoveValue(Untyped(pointer)); }
    bool Contains(P pointer) const { return list_->FindValue(Untyped(pointer)) != nullptr; }
    void RemoveAll() { list_->RemoveAll(); }
    int32_t GetCount() const { return list_->GetCount(); }

    // Iteration by address: start at First, then Next gives each pointer and moves on; null at
    // the end.
    ZRBNode *First() const { return list_->First(); }
    P Next(ZRBNode *&position) const {
        ZRBNode *node = list_->Next(position);
        return node != nullptr ? static_cast<P>(List::ValueOf(node)) : nullptr;
    }
    P At(int32_t index) const {
        ZRBNode *node = list_->NodeAt(index);
        return node != nullptr ? static_cast<P>(List::ValueOf(node)) : nullptr;
    }

    List &GetList() const { return *list_; }

private:
    static void *Untyped(P pointer) {
        return const_cast<void *>(static_cast<const void *>(pointer));
    }

    std::unique_ptr<List> list_;
};
