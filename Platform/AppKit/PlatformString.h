#pragma once

#include <string>

// The platform's string: UTF-16 units, which may hold unpaired surrogates.
using PlatformString = std::u16string;
