#pragma once
// AExploreFlightLog: the free-play flight log, 15 rows and a close button. It flies only rows
// that name a plane and an action; closing it applies them at once.

#include "activities/airshow/log/AFlightLog.h"

class AExploreFlightLog : public AFlightLog {
public:
    static constexpr int32_t kLeft = 77;

    // The pane passes 15.
    AExploreFlightLog(FarwindPane *pane, AirGame *engine, int32_t rowCount);
    ~AExploreFlightLog() override;

    void SetLayer(XAnimationLayer *layer, bool attached) override;
    void OnClose() override;
    void ShowContents(bool show) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    void EnableEditing() override;
    void BeginFlying() override;
    void LockEditing() override;
    void UnlockEditing() override;
    void DimButtons() override;

    FWButton *GetCloseButton() const { return closeButton_.get(); }

protected:
    void MakeFormButton() override;
    bool SkipsEmptyRows() const override { return true; }

private:
    std::unique_ptr<FWButton> closeButton_;
};
