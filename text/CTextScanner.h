#pragma once
// CTextScanner: the reader behind every text data format of the engine. It walks a CTextBuffer
// it does not own with a position the caller owns, and finds characters and texts, reads
// delimited tokens and lines (as text or as numbers), reads and removes marked sections such as
// "<<" ... ">>", replaces texts and counts.
//
// The default delimiter set is tab, line feed, carriage return, blank, comma and the zero byte.
// Marker characters of embedded objects are ordinary characters everywhere except in text
// matching, where one matches only the same object. Positions never reach outside the source.

#include "framework/core/XString.h"
#include "text/CTextNumber.h"

#include <array>
#include <cstdint>
#include <vector>

class EmbedRead;

class CTextScanner {
public:
    // The delimiter passed to the token reads that means "any byte of the delimiter set".
    static constexpr unsigned char kDelimiterSet = 255;

    // Null delimiters give the default set.
    CTextScanner(const char *delimiters = nullptr, int32_t count = 0);
    CTextScanner(CTextBuffer *source, const char *delimiters, int32_t count);
    ~CTextScanner() = default;
    CTextScanner(const CTextScanner &) = delete;
    CTextScanner &operator=(const CTextScanner &) = delete;

    void SetDelimiters(const char *delimiters, int32_t count);
    CTextBuffer *GetSource() const { return source_; }
    void SetSource(CTextBuffer *source) { source_ = source; }
    bool IsDelimiter(char c) const { return isDelimiter_[static_cast<unsigned char>(c)]; }

    // Searching: exact 1 compares bytes, 0 folds A-Z. On success the position is the match's
    // start and the result 1; else 0 and the position is unchanged. n = 0 finds nothing.
    int32_t FindChar(int32_t &position, char c, int32_t n, int32_t exact) const;
    int32_t FindText(int32_t &position, const CTextBuffer &pattern, int32_t n, int32_t exact) const;
    // Matches only pattern[offset, offset + count), advancing by the whole pattern after each
    // occurrence.
    int32_t FindTextRange(int32_t &position, const CTextBuffer &pattern, int32_t offset,
                          int32_t count, int32_t n, int32_t exact) const;
    // The first occurrence starting at or after the position that ends within `range`
    // characters of it; on failure the position becomes the source's length.
    int32_t Match(int32_t &position, int32_t range, const CTextBuffer &pattern, int32_t offset,
                  int32_t count, int32_t exact) const;
    // Move by step (1 or -1) until a delimiter / while on delimiters (see the .cpp).
    int32_t FindDelimiter(int32_t &position, int32_t step) const;
    int32_t SkipDelimiters(int32_t &position, int32_t step) const;

    // Counting.
    int32_t CountChar(char c, int32_t exact) const;
    int32_t CountChar(char c, int32_t start, int32_t count, int32_t exact) const;
    int32_t CountText(const CTextBuffer &pattern, int32_t exact) const;
    int32_t CountText(const CTextBuffer &pattern, int32_t start, int32_t count,
                      int32_t exact) const;
    // Carriage returns; 1 for a non-empty text without one.
    int32_t CountLines() const;
    // Embedded objects of the kind (-1: all of the source).
    int32_t CountEmbeds(int32_t kind) const;
    int32_t CountEmbeds(int32_t start, int32_t count, int32_t kind) const;

    // Tokens and lines: (position, output, delimiter, n, accept-end flag); 1 when a token was
    // read, and the position moves past it and its delimiter.
    int32_t ReadToken(int32_t &position, CTextBuffer &out, unsigned char delimiter, int32_t n,
                      int32_t acceptEnd);
    int32_t ReadString(int32_t &position, XString &out, unsigned char delimiter, int32_t n,
                       int32_t acceptEnd);
    int32_t ReadChar(int32_t &position, char &out, unsigned char delimiter, int32_t n,
                     int32_t acceptEnd);
    int32_t ReadChar(int32_t &position, unsigned char &out, unsigned char delimiter, int32_t n,
                     int32_t acceptEnd);
    int32_t ReadShort(int32_t &position, int16_t &out, unsigned char delimiter, int32_t n,
                      int32_t acceptEnd);
    int32_t ReadInt(int32_t &position, int &out, unsigned char delimiter, int32_t n,
                    int32_t acceptEnd);
    int32_t ReadLong(int32_t &position, int32_t &out, unsigned char delimiter, int32_t n,
                     int32_t acceptEnd);
    int32_t ReadFloat(int32_t &position, float &out, unsigned char delimiter, int32_t n,
                      int32_t acceptEnd);
    int32_t ReadDouble(int32_t &position, double &out, unsigned char delimiter, int32_t n,
                       int32_t acceptEnd);
    int32_t ReadUShort(int32_t &position, uint16_t &out, unsigned char delimiter, int32_t n,
                       int32_t acceptEnd);
    int32_t ReadUInt(int32_t &position, unsigned int &out, unsigned char delimiter, int32_t n,
                     int32_t acceptEnd);
    int32_t ReadULong(int32_t &position, uint32_t &out, unsigned char delimiter, int32_t n,
                      int32_t acceptEnd);
    // The token's length without moving the position.
    int32_t TokenLength(int32_t position, int32_t &length, unsigned char delimiter, int32_t n,
                        int32_t acceptEnd) const;
    // A line up to the next carriage return (a line feed after it is passed too; line feeds are
    // dropped from the output); 0 at the end.
    int32_t ReadLine(int32_t &position, CTextBuffer &out, int32_t n, int32_t acceptEnd);
    int32_t MeasureLine(int32_t position, int32_t &length, int32_t n, int32_t acceptEnd) const;

    // Sections between a start and an end marker (matched exactly).
    int32_t ReadSection(int32_t &position, const CTextBuffer &startMarker,
                        const CTextBuffer &endMarker, CTextBuffer &out, int32_t n,
                        int32_t removeMarkers, int32_t removeContent, int32_t nested);
    int32_t ReadSection(int32_t &position, char startMarker, char endMarker, CTextBuffer &out,
                        int32_t n, int32_t removeMarkers, int32_t removeContent, int32_t nested);
    int32_t ReadSection(int32_t &position, const char *startMarker, const char *endMarker,
                        CTextBuffer &out, int32_t n, int32_t removeMarkers, int32_t removeContent,
                        int32_t nested);
    int32_t FindSection(int32_t &position, const CTextBuffer &startMarker,
                        const CTextBuffer &endMarker, int32_t &length, int32_t n,
                        int32_t removeMarkers, int32_t removeContent, int32_t nested);
    int32_t FindSection(int32_t &position, char startMarker, char endMarker, int32_t &length,
                        int32_t n, int32_t removeMarkers, int32_t removeContent, int32_t nested);
    int32_t FindSection(int32_t &position, const char *startMarker, const char *endMarker,
                        int32_t &length, int32_t n, int32_t removeMarkers, int32_t removeContent,
                        int32_t nested);
    // The next "{ " ... " } " section (nested) with "\r" turned into carriage returns; a content
    // "ResID:<id>" becomes that text resource, any other has its markup parsed.
    // "ResID:" texts nest at most kMaxResourceNesting deep.
    int32_t ReadEmbedSection(int32_t &position, CTextBuffer &out, EmbedRead *reader);
    static constexpr int32_t kMaxResourceNesting = 8;

    // Editing the source.
    int32_t FindAndDelete(int32_t &position, const CTextBuffer &pattern, int32_t n, int32_t exact);
    int32_t DeleteAll(int32_t &position, const CTextBuffer &pattern, int32_t n, int32_t exact);
    int32_t Replace(int32_t &position, const CTextBuffer &pattern, const CTextBuffer &replacement,
                    int32_t n, int32_t exact);
    // Each next search starts at the inserted replacement, or after it when the replacement
    // itself holds the pattern (so the loop always ends).
    int32_t ReplaceAll(int32_t &position, const CTextBuffer &pattern,
                       const CTextBuffer &replacement, int32_t n, int32_t exact);

private:
    int32_t Length() const;
    char At(int32_t position) const;
    // The section's bounds: where its start marker begins, where its content begins and ends,
    // and where its end marker ends.
    struct Section {
        int32_t start = 0;
        int32_t contentStart = 0;
        int32_t contentEnd = 0;
        int32_t end = 0;
    };
    bool LocateSection(int32_t from, const CTextBuffer &startMarker, const CTextBuffer &endMarker,
                       int32_t n, int32_t nested, Section *section) const;
    // Applies the removal flags; answers the content's start and length after them.
    void RemoveSectionParts(int32_t &position, const Section &section, int32_t startLength,
                            int32_t endLength, int32_t removeMarkers, int32_t removeContent,
                            int32_t *contentStart, int32_t *contentLength);
    // The token's bounds; false when step 3 of the token rule applies.
    bool FindTokenBounds(int32_t position, unsigned char delimiter, int32_t n, int32_t *begin,
                         int32_t *end, int32_t *next) const;
    // The rest from the position without its trailing carriage returns and line feeds.
    int32_t RestEnd(int32_t position) const;

    CTextBuffer *source_ = nullptr;
    CTextNumber number_;
    std::vector<char> delimiters_;
    std::array<bool, 256> isDelimiter_{};
};
