/*
 * Counts how often a text occurs in the captured console output and builds paths to image
 * fixtures.
 */
#pragma once

#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <string>

// Console capture with counts of a logged text.
class ImageLogTest : public ConsoleCapture
{
protected:
    static int CountOf(const std::string& text)
    {
        const std::string all = AllText();
        int count = 0;
        // Moving on by one character counts overlapping matches: "aa" occurs twice in "aaa".
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++count;
        return count;
    }
};

inline std::string ImageFixturePath(const char* name)
{
    return std::string(RADIR_IMAGE_FIXTURES) + "/" + name;
}
