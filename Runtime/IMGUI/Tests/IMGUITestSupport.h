/*
 * Gives the GUI tests a fixture that creates the module, records the text of logged messages in
 * one process-wide list and lets a test count exact matches in it.
 */
#pragma once

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The module created as the engine creates it, with every logged message kept.
class IMGUITest : public testing::Test
{
public:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static int CountLogged(const std::string& text)
    {
        return int(std::count(Messages().begin(), Messages().end(), text));
    }

protected:
    void SetUp() override
    {
        Messages().clear();
        GetGlobalCallbacks().logMessage.Register(&Record);
        CreateIMGUIModule();
    }
    void TearDown() override
    {
        // Recording stays on while the module is destroyed, so what it logs then is kept until the
        // next SetUp clears the list.
        DestroyIMGUIModule();
        GetGlobalCallbacks().logMessage.Unregister(&Record);
    }

private:
    static void Record(const char* message, const char*, int, bool) { Messages().emplace_back(message); }
};
