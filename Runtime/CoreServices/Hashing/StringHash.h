#pragma once

#include <cstdint>

// FNV-1a over the characters of a C text, each taken as a signed byte widened to 32 bits (so the
// byte 0xC3 enters as 0xFFFFFFC3), then an avalanche finaliser. Input-axis names are keyed by it.
uint32_t HashString32(const char* text);
