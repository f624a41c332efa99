/*
 * Hands the engine one function that registers the Font and GUIText classes and another that
 * registers the text module's start and clean-up, then registers the text binding calls directly.
 */
#include "Runtime/Fonts/FontsRegistration.h"

#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Scripting/TextBindingCalls.h"
#include "Runtime/Fonts/TextRenderingModule.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterFontsClasses()
{
    using TextRenderingPrivate::Font;
    // The initialise and clean-up callbacks must stay paired, because FreeType's lifetime hangs on
    // them. GUIText needs neither.
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr, &Font::CleanupClass);
    RegisterClassCallbacks(TextRenderingPrivate::GUIText::kClassID, &TextRenderingPrivate::GUIText::RegisterClass);
}

void RegisterFontsModule()
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    callbacks.initialize.Register(&TextRendering::CreateTextRenderingModule);
    callbacks.cleanup.Register(&TextRendering::DestroyTextRenderingModule);
}
} // namespace

void RegisterFonts()
{
    AddProgramClassRegistration(&RegisterFontsClasses);
    AddProgramModuleRegistration(&RegisterFontsModule);
    RegisterTextBindingCalls();
}
