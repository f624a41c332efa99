#include "Runtime/CoreServices/Strings/VersionNumber.h"

namespace
{
// Only the second character of the major version is checked for being a digit; any other
// character is read as a digit and keeps its lowest decimal digit, so no field spills.
inline uint32_t DigitValue(char c)
{
    const int value = (int(c) - '0') % 10;
    return uint32_t(value < 0 ? value + 10 : value);
}

uint32_t ReleaseType(char letter)
{
    switch (letter)
    {
    case 'd':
    case 'D':
        return 2;
    case 'a':
    case 'A':
        return 4;
    case 'b':
    case 'B':
        return 6;
    case 'f':
    case 'F':
    case 'r':
    case 'R':
        return 8;
    case 'p':
    case 'P':
        return 10;
    default:
        return 0;
    }
}
} // namespace

uint32_t VersionStringToNumber(std::string_view text)
{
    if (text.empty())
        return 0;
    size_t at = 0;
    uint32_t major = DigitValue(text[at++]);
    if (at < text.size() && text[at] >= '0' && text[at] <= '9')
        major = major * 10 + DigitValue(text[at++]);

    uint32_t minor = 0, patch = 0, type = 8, number = 0;
    uint32_t* fields[] = {&minor, &patch};
    bool ended = false;
    for (uint32_t* field : fields)
    {
        if (ended || at >= text.size() || text[at] != '.')
            break;
        if (++at >= text.size())
            ended = true;
        else
            *field = DigitValue(text[at++]);
    }
    if (!ended && at < text.size())
    {
        type = ReleaseType(text[at++]);
        for (int digits = 0; digits < 3 && at < text.size(); ++digits)
            number = number * 10 + DigitValue(text[at++]);
    }
    return (major / 10 % 10) << 28 | (major % 10) << 24 | minor << 20 | patch << 16 | type << 12
        | (number / 100 % 10) << 8 | (number / 10 % 10) << 4 | (number % 10);
}
