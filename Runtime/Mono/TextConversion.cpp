/*
 * Maps a system-language number to its code by position, so the order of the 40 entries must not
 * change; numbers outside 0 to 39 give "".
 */
#include "Runtime/Mono/TextConversion.h"

const char* GetLanguageCode(int systemLanguage)
{
    static constexpr const char* kCodes[] = {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et",
        "fo", "fi", "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
        "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};
    if (systemLanguage < 0 || systemLanguage >= static_cast<int>(sizeof(kCodes) / sizeof(kCodes[0])))
        return "";
    return kCodes[systemLanguage];
}
