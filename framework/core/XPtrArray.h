#pragma once
// XPtrArray: a handle array of pointers with typed access. It owns the pointers' storage, not
// the pointed-to objects.

#include "framework/core/XHandleArray.h"

template <class T> class XPtrArray : public XHandleArray<T *> {
public:
    XPtrArray() = default;
    XPtrArray(int32_t n, int32_t step) : XHandleArray<T *>(n, step) {}

    T *GetAt(int32_t i) const { return *this->ElementAt(i); }
    void SetAt(int32_t i, T *p) { *this->ElementAt(i) = p; }
    // Takes n pointers out at the index; the objects are not deleted.
    void RemoveAt(int32_t index, int32_t n = 1) { this->RemoveElements(index, n); }
};
