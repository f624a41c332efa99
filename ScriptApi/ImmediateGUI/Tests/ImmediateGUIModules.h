#pragma once

#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Scripting/TextBindingCalls.h"
#include "Runtime/IMGUI/IMGUIBindingCalls.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"

// What a program of the GUI's script classes registers before the engine starts: the font and
// GUI text classes, the GUI's script classes, and the native GUI's and the text's internal calls.
// Shared by the tests and the fuzz target.
inline void RegisterImmediateGUIModules()
{
    using TextRenderingPrivate::Font;
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr, &Font::CleanupClass);
    RegisterClassCallbacks(TextRenderingPrivate::GUIText::kClassID, &TextRenderingPrivate::GUIText::RegisterClass);
    RegisterImmediateGUI();
    AddEngineInternalCallRegistration(&RegisterIMGUIBindingCalls);
    RegisterTextBindingCalls();
}
