#pragma once
// Tests of the pixel buffers run in both row orders: top-down (the display set up as the program
// sets it up) and bottom-up (no display). The parameter is true for top-down.

#include "framework/media/CDibG.h"

#include <gtest/gtest.h>

#include <string>

namespace dibtest {

class RowOrderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            CDibG::InitDisplay(nullptr);
        } else {
            CDibG::ResetDisplay();
        }
    }
    void TearDown() override { CDibG::ResetDisplay(); }
};

inline std::string RowOrderName(const ::testing::TestParamInfo<bool> &order) {
    return order.param ? "TopDown" : "BottomUp";
}

} // namespace dibtest
