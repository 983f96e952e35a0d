/*
 * Compares saved-work records field by field; thumbnails match only as the same shared object, not
 * by pixels.
 */
#include "activities/services/SFileInfo.h"

bool SFileInfo::operator==(const SFileInfo &other) const {
    return thumbnail == other.thumbnail && title == other.title && author == other.author &&
           fileName == other.fileName && position == other.position;
}
