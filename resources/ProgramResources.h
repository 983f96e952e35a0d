#pragma once
// The program's tables (StringTable, BitmapTable, RawDataTable) as the framework's source of
// program resources. A program installs one at start-up:
//
//     resources::ProgramResources tables;
//     SetProgramResources(&tables);

#include "framework/core/MProgramResources.h"

namespace resources {

class ProgramResources final : public MProgramResources {
public:
    const char *FindString(uint32_t id) override;
    XProgramBitmap FindBitmap(const char *name) override;
    XProgramData FindRawData(const char *name) override;
};

} // namespace resources
