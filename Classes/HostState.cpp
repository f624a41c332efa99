/*
 * Keeps one process-wide block of host flags, fills its version part by comparing the system
 * version text with fixed thresholds, and logs broken host rules, ending the process for the fatal
 * kind.
 */
#include "Classes/HostState.h"

#include "Platform/AppKit/PlatformConsole.h"

#include <cctype>
#include <cstdlib>

namespace
{
HostState gHostState = {};

bool IsVersionDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
} // namespace

HostState& GetHostState()
{
    return gHostState;
}

int CompareVersionsNumeric(const char* a, const char* b)
{
    while (*a != '\0' && *b != '\0')
    {
        // For "9.1" against "10.0" the runs are "9" and "10": one digit against two, so the result
        // is -1, where a plain character comparison would put '9' after '1'.
        if (IsVersionDigit(*a) && IsVersionDigit(*b))
        {
            // Leading zeros do not count; then the longer run is the larger number.
            while (*a == '0')
                ++a;
            while (*b == '0')
                ++b;
            const char* aEnd = a;
            const char* bEnd = b;
            while (IsVersionDigit(*aEnd))
                ++aEnd;
            while (IsVersionDigit(*bEnd))
                ++bEnd;
            if (aEnd - a != bEnd - b)
                return (aEnd - a) < (bEnd - b) ? -1 : 1;
            for (; a < aEnd; ++a, ++b)
            {
                if (*a != *b)
                    return *a < *b ? -1 : 1;
            }
            // Both pointers now stand behind their runs, perhaps at the end of a text, so the loop
            // condition must be tested again before another character is compared.
            continue;
        }
        if (*a != *b)
            return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b) ? -1 : 1;
        ++a;
        ++b;
    }
    // At least one text has ended here. If only one has, it sorts first: "8.0" comes before
    // "8.0.1".
    if (*a == *b)
        return 0;
    return *a == '\0' ? -1 : 1;
}

void SetSystemVersionFlags(const char* systemVersion)
{
    HostState& state = GetHostState();
    state.iOS7OrNewer = CompareVersionsNumeric(systemVersion, "7.0") >= 0;
    state.iOS8OrNewer = CompareVersionsNumeric(systemVersion, "8.0") >= 0;
    state.iOS81OrNewer = CompareVersionsNumeric(systemVersion, "8.1") >= 0;
    state.iOS82OrNewer = CompareVersionsNumeric(systemVersion, "8.2") >= 0;
    state.iOS9OrNewer = CompareVersionsNumeric(systemVersion, "9.0") >= 0;
    state.iOS91OrNewer = CompareVersionsNumeric(systemVersion, "9.1") >= 0;
}

void HostAssertionFailure(const char* text)
{
    ReportHostAssertion(text);
    std::abort();
}

void ReportHostAssertion(const char* text)
{
    SystemLog("*** Assertion failure: %s\n", text);
}
