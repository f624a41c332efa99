/*
 * Duplicates a byte range into a block one byte longer, so text without a terminator becomes a C
 * string.
 */
#include "Runtime/ShaderSystem/ShaderText.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>

char* CopyShaderText(const char* text, size_t length)
{
    char* copy = static_cast<char*>(MallocLabeled(length + 1, 1, kMemShader, 0, __FILE__, __LINE__));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}
