#pragma once
// XSetResourceRef: the reference to one member of a resource set (XResourceSet). It owns no
// data: its data is the member's bytes inside the set's one loaded resource, and locking it
// locks the whole set data, so the member's bytes stay put while it is locked. The set must
// outlive its member references; they live in the set's own cache.

#include "framework/media/XResourceRef.h"

#include <cstdint>

class XResourceSet;

class XSetResourceRef : public XResourceRef {
public:
    // Counts itself a user of the set, which loads the set data for the first member.
    XSetResourceRef(XResourceSet *set, int32_t index);
    ~XSetResourceRef() override;

    bool CanPurge(void *context) const override;
    void MarkLoaded() override;
    void *GetData() override;
    const void *GetData() const override;
    bool IsSwapped() const override;
    int32_t GetSize() const override;
    bool IsLoaded() const override;
    int32_t FreeData() override;

    int32_t GetIndex() const { return index_; }

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

private:
    XResourceSet *set_;
    int32_t index_;
};
