#pragma once
// CRecordMeter: the recording level. It follows the peak of the sound card's capture stream:
// the recorder (CSoundRecord) measures each block it captures, and the meter answers the
// latest peak as a signed 16-bit level and as a fraction of full scale. Without an input
// device it answers -1 and -1.0. One meter at a time, made by the voice recorder's first
// acquisition and deleted at its last release.

#include <cstdint>
#include <memory>

class CSoundRecord;

class ZRecordMeterCallback {
public:
    virtual ~ZRecordMeterCallback() = default;
    virtual void OnLevel(int32_t level) = 0;
};

class CRecordMeter {
public:
    // Looks for an input device; `source` (may be null) is the recorder whose peaks it reads.
    static std::unique_ptr<CRecordMeter> CreateRecordMeter(CSoundRecord *source);
    static void DeleteRecordMeter(std::unique_ptr<CRecordMeter> &meter) { meter.reset(); }

    CRecordMeter(bool devicePresent, CSoundRecord *source);
    virtual ~CRecordMeter() = default;

    // -1 without an input device; else the latest peak (0 before anything was captured).
    int32_t GetLevel();
    // -1.0 without an input device; else |GetLevel()| / 32768.
    double GetLevelFraction();
    // Reads the level and hands it to the listener, when one is installed.
    void OnControlChange();

    static void SetMeterCallback(ZRecordMeterCallback *callback);

private:
    bool present_;
    CSoundRecord *source_;
    int32_t level_ = 0;
};
