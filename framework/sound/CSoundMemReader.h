#pragma once
// CSoundMemReader: the reader over a complete RIFF WAVE image in memory, played through the
// device's PlayMemory. Resource sounds hand it bytes they keep (it does not own them); a reader
// made to own its bytes frees them when nothing plays it any more.

#include "framework/sound/CSoundReader.h"

#include <cstdint>

class CSoundMemReader : public CSoundReader {
public:
    // Owned bytes must come from the memory budget (XMemoryBudget::Global().Allocate).
    CSoundMemReader(const uint8_t *data, int32_t size, bool ownsData, MSoundUserObject *user);
    ~CSoundMemReader() override;

    bool HasData() const override { return data_ != nullptr; }
    // Frees owned bytes once no play uses them.
    void ReleaseData() override;
    int32_t PlayOnDevice(CSoundDevice &device, int32_t channel, uint32_t flags) override;

    const uint8_t *GetData() const { return data_; }
    int32_t GetSize() const { return size_; }

private:
    const uint8_t *data_;
    int32_t size_;
};
