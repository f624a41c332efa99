#pragma once

#include <cstdint>
#include <string_view>

// An engine version text ("5.3.4p5") as one comparable 32-bit number of decimal digit fields:
//   bits 28-31 major tens | 24-27 major units | 20-23 minor | 16-19 patch |
//   12-15 release type (d 2, a 4, b 6, f/r 8, p 10, none 8, other 0) | 0-11 release number, 3 digits
// "5.3.4p5" gives 0x0534A005. A later version gives a larger number.
uint32_t VersionStringToNumber(std::string_view text);
