/*
 * Drops one use and deletes the reader with its last.
 */
#include "framework/sound/CSoundReader.h"

int32_t CSoundReader::EndUseAndDelete(CSoundReader *&reader) {
    if (reader->EndUse() > 0) {
        return 0;
    }
    delete reader;
    reader = nullptr;
    return 1;
}
