/*
 * Pairs a language number with a font reference, as a managed object that the font table holds and
 * searches by language.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Rendering/Font.h"

#include <cstdint>

namespace Game
{
// One language's font.
struct FontEntry : managed::Object
{
    int32_t language;
    RadirEngine::Font* font;

    int32_t get_Language() const { return language; }
    RadirEngine::Font* get_Font() const { return font; }
};
RADIR_MANAGED_TYPE(FontEntry);
} // namespace Game
