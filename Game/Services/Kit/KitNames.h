#pragma once

// The script halves of the developer's kit live in the kit's own namespace: the kit addresses
// its singletons by their full type names.
inline constexpr const char* kKitNamespace = "QViOSRadirKit";
