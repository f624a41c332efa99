#include "Platform/AppKit/Application.h"
#include "Runtime/Platform/iOS/HostApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(HostOpenURL, OnlyURLTextReachesTheSystemInOrder)
{
    ClearOpenedURLs();
    struct Case
    {
        const char* text;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/level?id=3", true},
        {"radir+game.v2://open", true},
        {"mailto:someone@example.org", true},
        {"", false},
        {"example.org/no-scheme", false},
        {"3d://starts-with-a-digit", false},
        {"https://two words", false},
        {"https://line\nbreak", false},
        {nullptr, false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases)
    {
        EXPECT_EQ(HostApiOpenURL(c.text), c.opened) << (c.text != nullptr ? c.text : "(null)");
        if (c.opened)
            expected.emplace_back(c.text);
    }
    EXPECT_EQ(GetOpenedURLs(), expected);
    ClearOpenedURLs();
}
