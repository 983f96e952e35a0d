/*
 * Passes the framework's resource lookups on to the program's own tables.
 */
#include "resources/ProgramResources.h"

#include "resources/BitmapTable.h"
#include "resources/RawDataTable.h"
#include "resources/StringTable.h"

namespace resources {

const char *ProgramResources::FindString(uint32_t id) {
    // Without the qualifier the name would find this method, which would call itself without end.
    return resources::FindString(id);
}

XProgramBitmap ProgramResources::FindBitmap(const char *name) {
    const BitmapResource bitmap = resources::FindBitmap(name);
    return {bitmap.data, bitmap.size};
}

XProgramData ProgramResources::FindRawData(const char *name) {
    const RawDataResource data = resources::FindRawData(name);
    return {data.data, data.size};
}

} // namespace resources
