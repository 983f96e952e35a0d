/*
 * Compares entries by thumbnail pointer and by text; two blank entries are equal under ==, yet
 * IsSameWork denies them, as a null thumbnail matches nothing.
 */
#include "activities/services/files/SFileInfo.h"

bool SFileInfo::operator==(const SFileInfo &other) const {
    return thumbnail == other.thumbnail && title == other.title && author == other.author &&
           fileName == other.fileName && position == other.position;
}

bool SFileInfo::IsSameWork(const SFileInfo &other) const {
    return thumbnail != nullptr && thumbnail == other.thumbnail;
}

bool SFileInfo::LooksAlike(const SFileInfo &other) const {
    return title == other.title && author == other.author;
}
