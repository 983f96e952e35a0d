/*
 * Answers the recorder's latest peak on demand, and passes it to the one callback that the process
 * holds for its meters.
 */
#include "framework/sound/CRecordMeter.h"

#include "framework/sound/CSoundRecord.h"

#include <cstdlib>

namespace {

ZRecordMeterCallback *gMeterCallback = nullptr;

} // namespace

std::unique_ptr<CRecordMeter> CRecordMeter::CreateRecordMeter(CSoundRecord *source) {
    const bool present = source != nullptr && source->HasInputDevice();
    return std::make_unique<CRecordMeter>(present, source);
}

CRecordMeter::CRecordMeter(bool devicePresent, CSoundRecord *source)
    : present_(devicePresent), source_(source) {
    GetLevel();
}

int32_t CRecordMeter::GetLevel() {
    if (!present_) {
        return -1;
    }
    // A negative peak leaves level_ alone, so the previous reading is answered again.
    if (source_ != nullptr && source_->GetPeak() >= 0) {
        level_ = source_->GetPeak();
    }
    return level_;
}

double CRecordMeter::GetLevelFraction() {
    if (!present_) {
        return -1.0;
    }
    // A level of 16384 gives 0.5. Absence was answered above, so GetLevel's -1 is not scaled as a
    // level here.
    return std::abs(GetLevel()) / 32768.0;
}

void CRecordMeter::OnControlChange() {
    const int32_t level = GetLevel();
    if (gMeterCallback != nullptr) {
        gMeterCallback->OnLevel(level);
    }
}

void CRecordMeter::SetMeterCallback(ZRecordMeterCallback *callback) {
    gMeterCallback = callback;
}
