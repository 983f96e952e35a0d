#pragma once
// AQAFlightLog: the flight log of a problem, opened with the schedule. It has one row per
// command the show may take and a hint button; it flies every row, blank ones included, so the
// show keeps the length the problem asks for.

#include "activities/airshow/log/AFlightLog.h"

class AQAFlightLog : public AFlightLog {
public:
    static constexpr int32_t kLeft = 308;

    // The pane passes the engine's show length.
    AQAFlightLog(FarwindPane *pane, AirGame *engine, int32_t rowCount);
    ~AQAFlightLog() override;

    void SetLayer(XAnimationLayer *layer, bool attached) override;
    void OnOpen() override;
    void OnClose() override;
    void ShowContents(bool show) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    void EnableEditing() override;
    void BeginFlying() override;
    void LockEditing() override;
    void UnlockEditing() override;
    void DimButtons() override;

    FWButton *GetHintButton() const { return hintButton_.get(); }

protected:
    void MakeFormButton() override;

private:
    std::unique_ptr<FWButton> hintButton_;
};
