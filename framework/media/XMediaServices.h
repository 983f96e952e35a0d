#pragma once
// The media layer's part of what the application and the modules ask of the layers above the
// core (MFrameworkServices): the resource archive and the fetcher chain, colour tables and the
// display palette, screen fades, and the caches a module flushes when it closes. The pane and
// layer work is the display layer's, which derives from this class to add it.
//
// The program installs one (SetFrameworkServices) before it launches its application.

#include "framework/core/MFrameworkServices.h"

class XMediaServices : public MFrameworkServices {
public:
    void OpenArchive(const XFileSpec &path) override;
    void RegisterImageReaders() override;
    void ReleaseAllFetchers() override;
    void SetImageColorTranslation(bool on) override;
    std::unique_ptr<MScreenFade> BeginScreenFade(XWindow *window, int32_t ms) override;
    XColorTable *NewSystemColorTable() override;
    void DeleteColorTable(XColorTable *table) override;
    bool SameColors(const XColorTable &a, const XColorTable &b) override;
    void InstallDisplayPalette(const XColorTable &table) override;
    void InstallBlackPalette() override;
    void UseAppPaletteForDisplay() override;
    void ReleaseModuleCaches() override;
};
