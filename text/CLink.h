#pragma once
// CLink: a node of the text engine's intrusive list (CLinkList). The listed objects derive from
// it, so listing them costs no allocation. Each node carries a name and a 32-bit key; keys
// compare as unsigned numbers, so the key -1 a node is made with is the largest of all.

#include "text/CTextBuffer.h"

#include <cstdint>

class CLink {
public:
    CLink() = default;
    virtual ~CLink() = default;
    CLink(const CLink &) = delete;
    CLink &operator=(const CLink &) = delete;

    int32_t GetKey() const { return key_; }
    void SetKey(int32_t key) { key_ = key; }
    CTextBuffer &GetName() { return name_; }
    const CTextBuffer &GetName() const { return name_; }
    CLink *GetNext() const { return next_; }
    bool IsOwned() const { return owned_ != 0; }

private:
    friend class CLinkList;

    CTextBuffer name_;
    int32_t key_ = -1;
    CLink *next_ = nullptr;
    int32_t owned_ = 0;
};
