#pragma once
// String ids of the wizard's own texts; RegisterString (RegisterMessages.h) holds their text.

#include <cstdint>

namespace reg {

inline constexpr uint32_t kStrWizardCaption = 103;
inline constexpr uint32_t kStrNeedFirstName = 105;
inline constexpr uint32_t kStrNeedLastName = 107;
inline constexpr uint32_t kStrNeedHomeAddress = 115;
inline constexpr uint32_t kStrNeedCity = 117;
inline constexpr uint32_t kStrNeedState = 120;
inline constexpr uint32_t kStrNeedZip = 122;
inline constexpr uint32_t kStrNeedSchoolAddress = 123;
inline constexpr uint32_t kStrNeedEMail = 126;
inline constexpr uint32_t kStrRegisteringTitles = 131; // names the product: "%1"

} // namespace reg
