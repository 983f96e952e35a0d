#pragma once
// CTextFontSpacingSaver: gives a font another spacing for the length of a scope.

#include <cstdint>

class CTextFont;

class CTextFontSpacingSaver {
public:
    CTextFontSpacingSaver(CTextFont *font, int16_t spacing);
    ~CTextFontSpacingSaver();
    CTextFontSpacingSaver(const CTextFontSpacingSaver &) = delete;
    CTextFontSpacingSaver &operator=(const CTextFontSpacingSaver &) = delete;

private:
    CTextFont *font_;
    int16_t oldSpacing_ = 0;
    int16_t newSpacing_;
};
