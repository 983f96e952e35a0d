#pragma once
// Safe pointers: a pointer that becomes null when the object it points at dies. The object's
// class derives from MSafePtrTarget; the pointer is an XSafePtr<T>:
//
//   class Pane : public XPane, public MSafePtrTarget { ... };
//   XSafePtr<Pane> island(pane);
//   delete pane;          // island.Get() is now null
//
// Every safe pointer sits in one process-wide list; a dying target walks the list and clears
// (and unlists) the pointers aimed at it. The list belongs to the user-interface thread and is
// not locked. It is made on first use and lives until every static that used it is gone.

#include "framework/core/XSortedByPtrList.h"

class ZBaseSafePtr;

class MSafePtrTarget {
public:
    MSafePtrTarget() = default;
    // A copy is a new object: no safe pointer aims at it yet.
    MSafePtrTarget(const MSafePtrTarget &) {}
    MSafePtrTarget &operator=(const MSafePtrTarget &) { return *this; }
    // Clears every safe pointer aimed at this object.
    virtual ~MSafePtrTarget();
};

class ZBaseSafePtr {
public:
    explicit ZBaseSafePtr(MSafePtrTarget *target = nullptr);
    ZBaseSafePtr(const ZBaseSafePtr &other);
    ZBaseSafePtr &operator=(const ZBaseSafePtr &other);
    virtual ~ZBaseSafePtr();

    MSafePtrTarget *GetTarget() const { return target_; }
    void SetTarget(MSafePtrTarget *target);

private:
    friend class MSafePtrTarget;
    MSafePtrTarget *target_;
};

// Every registered safe pointer, by address.
XSortedByPtrList<ZBaseSafePtr *> &GetSafePtrList();

// `T` derives from MSafePtrTarget.
template <class T> class XSafePtr : public ZBaseSafePtr {
public:
    XSafePtr() = default;
    explicit XSafePtr(T *target) : ZBaseSafePtr(target) {}
    XSafePtr &operator=(T *target) {
        SetTarget(target);
        return *this;
    }

    T *Get() const { return static_cast<T *>(GetTarget()); }
    T *operator->() const { return Get(); }
    T &operator*() const { return *Get(); }
    explicit operator bool() const { return GetTarget() != nullptr; }
};
