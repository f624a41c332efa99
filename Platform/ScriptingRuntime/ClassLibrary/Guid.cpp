#include "Platform/ScriptingRuntime/ClassLibrary/Guid.h"

#include <cstdint>
#include <mutex>
#include <random>

namespace managed
{
String* Guid::NewGuidText()
{
    static std::mutex lock;
    static std::mt19937_64 generator {std::random_device {}()};
    uint8_t bytes[16];
    {
        std::lock_guard<std::mutex> hold(lock);
        const uint64_t high = generator();
        const uint64_t low = generator();
        for (int i = 0; i < 8; ++i)
        {
            bytes[i] = static_cast<uint8_t>(high >> (8 * i));
            bytes[8 + i] = static_cast<uint8_t>(low >> (8 * i));
        }
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    static const char kHex[] = "0123456789abcdef";
    char text[36];
    int out = 0;
    for (int i = 0; i < 16; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text[out++] = '-';
        text[out++] = kHex[bytes[i] >> 4];
        text[out++] = kHex[bytes[i] & 0x0f];
    }
    return String::NewFromUTF8(text, sizeof(text));
}
} // namespace managed
