/*
 * Owns the object from construction on; a null one is harmless to delete.
 */
#include "text/EmbedCount.h"

#include "text/EmbedObj.h"

EmbedCount::EmbedCount(EmbedObj *object) : XReferenceCounted(1), object_(object) {}

EmbedCount::~EmbedCount() {
    delete object_;
}
