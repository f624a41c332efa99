#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace managed
{
// System.FormatException.
struct FormatException : SystemException
{
};
RADIR_MANAGED_TYPE(FormatException);

// System.Convert: as far as scripts use it, the Base64 text of bytes and back.
struct Convert : Object
{
    // Raises ArgumentNullException for null.
    static String* ToBase64String(ArrayOf<uint8_t>* bytes);
    // White space is skipped; anything else that is not Base64 (a bad character, a length that is
    // not a multiple of four, padding inside the text) raises FormatException.
    static ArrayOf<uint8_t>* FromBase64String(String* text);
};
RADIR_MANAGED_TYPE(Convert);

namespace base64
{
std::string Encode(const uint8_t* data, size_t size);
// False for text that is not Base64 (the rules of FromBase64String).
bool Decode(std::u16string_view text, std::vector<uint8_t>& out);
} // namespace base64
} // namespace managed
