/*
 * Judges one byte at a time by ASCII ranges or a stop list; with no stops, XCharsFilter accepts
 * every byte.
 */
#include "framework/core/XCharFilter.h"

bool XAlphaFilter::Accept(char c) const {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool XAlphaNumFilter::Accept(char c) const {
    return XAlphaFilter().Accept(c) || (c >= '0' && c <= '9');
}

bool XCharsFilter::Accept(char c) const {
    for (uint32_t i = 0; i < stops_.GetLength(); ++i) {
        if (stops_[i] == c) {
            return false;
        }
    }
    return true;
}
