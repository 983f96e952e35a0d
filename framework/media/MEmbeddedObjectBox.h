#pragma once
// The lookup of a text box's embedded objects. The text engine supplies the boxes, texts and
// references through the small interfaces below.

#include <cstdint>

// A text of the text engine.
class MEmbeddedText {
public:
    virtual ~MEmbeddedText() = default;
    // 1 when the texts are equal: mode 1 compares exactly, other modes fold ASCII case.
    virtual int32_t Compare(const MEmbeddedText &other, int32_t mode) const = 0;
};

// One node of a text box's list of embedded objects.
struct XEmbeddedNode {
    void *object = nullptr; // none ends a walk
    const MEmbeddedText *text = nullptr;
    int32_t index = 0;
    const XEmbeddedNode *next = nullptr;
};

class MEmbeddedObjectBox {
public:
    virtual ~MEmbeddedObjectBox() = default;
    // The head of the box's list, or null when it has none.
    virtual const XEmbeddedNode *GetEmbeddedObjects() const = 0;
};

class MEmbeddedObjectRef {
public:
    virtual ~MEmbeddedObjectRef() = default;
    virtual void SetNode(const XEmbeddedNode *node) = 0;
};

// Finds the first embedded object whose text equals `text` exactly (index -1) or whose index is
// `index` (any other index), stores it into the reference and answers 1; 0 when there is none.
int32_t FindEmbeddedObject(const MEmbeddedObjectBox &box, MEmbeddedObjectRef &ref, int32_t index,
                           const MEmbeddedText *text);
int32_t FindEmbeddedObjectByIndex(const MEmbeddedObjectBox &box, MEmbeddedObjectRef &ref,
                                  int32_t index);
