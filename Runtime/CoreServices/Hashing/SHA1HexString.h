#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstddef>

// The SHA-1 digest of the bytes as 40 lower-case hexadecimal characters.
CoreString ComputeSHA1HexString(const void* bytes, size_t length);
