#pragma once
// The purchaser the register tests start from: Ada Lark of Harrowmere Bay with one child, a
// home computer's figures, told of the product by a friend, comments to anyone. Each test adds
// what its own case needs.

#include "companions/register/RegAnswers.h"

namespace regtest {

inline RegAnswers SamplePurchaser() {
    RegAnswers a;
    a.FirstName = "Ada";
    a.LastName = "Lark";
    a.Address1 = "12 Elm St";
    a.City = "Harrowmere Bay";
    a.State = "HB";
    a.Zip = "55501";
    a.AreaCode = "555";
    a.Phone = "010-4477";
    a.EMail = "ada@example.com";
    a.Child1 = "Cy";
    a.BirthDate1 = "04/07/19";
    a.Processor = "686";
    a.TotalRam = "65";
    a.TotalDisk = "5859";
    a.DisplayResolution = "1024 x 768";
    a.HeardFriend = "1";
    a.DirectToGeneral = "G";
    return a;
}

} // namespace regtest
