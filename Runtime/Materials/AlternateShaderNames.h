#pragma once

#include <string_view>

// The newer name of a built-in shader that content may still request by an older one; null when
// the name has none. Exact, case-sensitive comparison of the whole name.
const char* GetAlternateShaderName(std::string_view name);
