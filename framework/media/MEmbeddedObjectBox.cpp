/*
 * Walks a box's linked list to the first node that matches by text or by index and hands that node
 * to the caller's reference.
 */
#include "framework/media/MEmbeddedObjectBox.h"

int32_t FindEmbeddedObject(const MEmbeddedObjectBox &box, MEmbeddedObjectRef &ref, int32_t index,
                           const MEmbeddedText *text) {
    for (const XEmbeddedNode *node = box.GetEmbeddedObjects();
         node != nullptr && node->object != nullptr; node = node->next) {
        bool match = false;
        if (index == -1) {
            match = text == nullptr ? node->text == nullptr
                                    : node->text != nullptr && node->text->Compare(*text, 1) == 1;
        } else {
            match = node->index == index;
        }
        if (match) {
            // The reference is set only on a match; after an answer of 0 it keeps what it held.
            ref.SetNode(node);
            return 1;
        }
    }
    return 0;
}

int32_t FindEmbeddedObjectByIndex(const MEmbeddedObjectBox &box, MEmbeddedObjectRef &ref,
                                  int32_t index) {
    return FindEmbeddedObject(box, ref, index, nullptr);
}
