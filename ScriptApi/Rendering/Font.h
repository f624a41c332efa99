#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "ScriptApi/Core/Object.h"

#include <cstdint>

namespace RadirEngine
{
struct Font;
struct Material;

// Font.FontTextureRebuiltCallback: told which font's glyph texture was rebuilt.
struct FontTextureRebuiltCallback : managed::MulticastDelegate
{
    void Invoke(Font* font);
};
RADIR_MANAGED_TYPE(FontTextureRebuiltCallback);

// Font.RebuildCallback: a font's own notification, without arguments.
struct FontRebuildCallback : managed::MulticastDelegate
{
    void Invoke();
};
RADIR_MANAGED_TYPE(FontRebuildCallback);

// A font asset. Its glyphs and atlas live natively; the text module calls
// InvokeTextureRebuilt_Internal whenever the atlas was rebuilt, so text meshes built on the old
// atlas get rebuilt.
struct Font : Object
{
    FontRebuildCallback* m_FontTextureRebuildCallback;

    // Process-wide, until removed.
    static inline FontTextureRebuiltCallback* textureRebuilt = nullptr;
    static void add_textureRebuilt(FontTextureRebuiltCallback* value);
    static void remove_textureRebuilt(FontTextureRebuiltCallback* value);

    Material* get_material();
    bool HasCharacter(uint16_t c);
    bool get_dynamic();
    int32_t get_fontSize();

    // The static listener first, then the font's own callback (a null font raises there).
    static void InvokeTextureRebuilt_Internal(Font* font);
};
RADIR_MANAGED_TYPE(Font);
} // namespace RadirEngine
