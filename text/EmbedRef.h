#pragma once
// EmbedRef: one text's (or one text box's) reference to an embedded object. In a text's list
// the key is the position of the object's marker. Copies share the object's holder.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/media/MEmbeddedObjectBox.h"
#include "text/CLink.h"

#include <cstdint>

class EmbedCount;
class EmbedObj;
struct XEvent;

class EmbedRef : public CLink, public MEmbeddedObjectRef {
public:
    // A reference to no object.
    EmbedRef();
    // Takes the object into a new holder; the name and the margins are optional.
    EmbedRef(EmbedObj *object, const CTextBuffer *name, int32_t key, const XRect *margins);
    // Shares the other's holder and takes its name, key and margins.
    EmbedRef(const EmbedRef &other);
    EmbedRef &operator=(const EmbedRef &other);
    ~EmbedRef() override;

    EmbedObj *GetObject() const;
    // A press with its point in the box's coordinates: objects living in the layer take none
    // this way; others take it when it falls on their drawn place (point made relative to it).
    int32_t HandleMouseDown(const XEvent &event);
    // Points at a node of a box's floating objects (its object is the box's EmbedRef): shares
    // that object and takes its name, key and margins.
    void SetNode(const XEmbeddedNode *node) override;
    EmbedCount *GetHolder() const { return holder_; }
    int32_t GetPlacementKind() const { return placementKind_; }
    void SetPlacementKind(int32_t kind) { placementKind_ = kind; }
    const XPoint &GetDrawnPosition() const { return drawnPosition_; }
    void SetDrawnPosition(const XPoint &point) { drawnPosition_ = point; }
    XRect GetMargins() const;

private:
    int32_t placementKind_ = 0;
    EmbedCount *holder_;
    XPoint drawnPosition_;
    int16_t marginLeft_ = 0;
    int16_t marginRight_ = 0;
    int16_t marginTop_ = 0;
    int16_t marginBottom_ = 0;
};
