#pragma once

#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace RadirEngine
{
struct Event;
struct GUIStyle;
} // namespace RadirEngine

// Beside the native style record of the same name.
using ScriptStyle = RadirEngine::GUIStyle;

// The native GUI module created as the engine creates it, every logged message kept, and helpers
// that set the native current event the script classes read.
class ImmediateGUITest : public testing::Test
{
public:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static bool Logged(const std::string& part)
    {
        return std::any_of(Messages().begin(), Messages().end(),
            [&](const std::string& message) { return message.find(part) != std::string::npos; });
    }
    static managed::String* Text(const char* text) { return managed::String::NewFromUTF8(text); }

protected:
    void SetUp() override;
    void TearDown() override;

    // The master event made current on display 0, its record then given the type and mouse position.
    RadirEngine::Event* SetCurrentEvent(int type, float x = 0.0f, float y = 0.0f, int modifiers = 0);
    static DisplayGUIState& State() { return GetDisplayGUIState(0); }

private:
    static void Record(const char* message, const char*, int, bool) { Messages().emplace_back(message); }
};
