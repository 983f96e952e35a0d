/*
 * Checks that registration without a modem runs through all its steps and reports "no modem", and
 * that the registration object can be replaced and restored.
 */
#include "platform/ModemRegistration.h"

#include "platform/NoModem.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ModemRegistrationTest, WithoutAModemEverySendEndsInNoModem) {
    ModemRegistration &modem = GetModemRegistration();
    EXPECT_NE(dynamic_cast<NoModem *>(&modem), nullptr);
    modem.Configure("pipeline.ini", "/data", "/data");
    modem.Open("pipeline.ini", "Title", "1.1");
    modem.SetCountry("United States");
    modem.Transmit(); // returns at once
    int32_t code = 0;
    std::string status = "old";
    modem.Poll(code, status);
    EXPECT_EQ(code, ModemRegistration::kResultNoModem);
    EXPECT_EQ(status, NoModem::kStatusText);

    NoModem other;
    SetModemRegistration(&other);
    EXPECT_EQ(&GetModemRegistration(), &other);
    // Null brings back a default object; this must happen before the local one, which is only
    // lent, goes away.
    SetModemRegistration(nullptr);
    EXPECT_NE(&GetModemRegistration(), &other);
}
