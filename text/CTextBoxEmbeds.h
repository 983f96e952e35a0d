#pragma once
// CTextBoxEmbeds: the embedded objects a text box shows. It owns the objects floating in the
// box (placed freely, in front of the background; the text flows around them) and walks them
// together with the objects of the box's text: drawing those of a kind, showing and ordering
// those that live in the layer, and finding a hyperlink by character. It knows nothing of the
// box: the box hands in its text's list, its picture and its geometry.

#include "framework/core/XRect.h"
#include "framework/media/MEmbeddedObjectBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class EmbedList;
class EmbedRef;
class XPixelMap;

class CTextBoxEmbeds {
public:
    CTextBoxEmbeds();
    ~CTextBoxEmbeds();
    CTextBoxEmbeds(const CTextBoxEmbeds &) = delete;
    CTextBoxEmbeds &operator=(const CTextBoxEmbeds &) = delete;

    // The floating objects; made on first use.
    EmbedList &GetFloating();
    const EmbedList *FindFloating() const { return floating_.get(); }
    bool HasFloating() const;
    // Frees the floating objects now (a box lets them go before its caret and selection).
    void ReleaseFloating();
    // Appends a copy of the reference, floating at the point with the key and placement kind.
    EmbedRef &Float(const EmbedRef &object, const XPoint &point, int32_t key,
                    int32_t placementKind);
    // The floating objects as the drawing helpers walk them (object: the EmbedRef), or null
    // without any; the nodes stay valid until the next call.
    const XEmbeddedNode *GetNodes() const;

    // Draws the list's objects of the kind ('all ' every one, 'anim' those living in the
    // layer) at their places into the map, within the area; origin is the box's place.
    static void Draw(const EmbedList *list, uint32_t kind, XPixelMap &map, const XPoint &origin,
                     const XRect &area);
    // Shows or hides, or orders and raises, the objects living in the layer: the floating ones,
    // then the text's.
    void ShowInLayer(const EmbedList *text, bool visible);
    void OrderInLayer(const EmbedList *text, int32_t order);
    // An object of the text living in the layer shows only while the box shows and, in a
    // scrolling box, while its place lies on a drawn line (key at or past firstShown) reaching
    // into the view (box coordinates).
    static void ShowTextObjects(const EmbedList *text, bool boxShown, bool scrolling,
                                int32_t firstShown, const XRect &view);
    // The hyperlink of the text whose press range holds the index, or none.
    static EmbedRef *FindLinkAt(const EmbedList *text, int32_t index);

private:
    std::unique_ptr<EmbedList> floating_;
    // The nodes GetNodes hands out, made again at each call.
    mutable std::vector<XEmbeddedNode> nodes_;
};
