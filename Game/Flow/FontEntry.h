#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Core/Object.h"

#include <cstdint>

namespace Game
{
// One language's font. The font is any engine object here: the engine's font class is not yet a
// script class, and the table takes only what is a font once it is.
struct FontEntry : managed::Object
{
    int32_t language;
    RadirEngine::Object* font;

    int32_t get_Language() const { return language; }
    RadirEngine::Object* get_Font() const { return font; }
};
RADIR_MANAGED_TYPE(FontEntry);
} // namespace Game
