/*
 * Puts the text-mesh cache and the font's width measuring behind the engine's text interface, and
 * manages the module that is published there. The methods only forward, so the module needs no
 * state and can be made and destroyed without touching fonts. Creation publishes the module and
 * installs the cache hooks; destruction withdraws it and empties the cache, and may be followed by
 * another creation.
 */
#include "Runtime/Fonts/TextRenderingModule.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"

namespace TextRendering
{
TextRenderingPrivate::CachedTextMesh* TextRenderingModule::GetTextMesh(const UTF16String& text,
    TextRenderingPrivate::Font* font, int anchor, int alignment, bool richText, bool pixelCorrect, ColorRGBA32 color,
    int fontSize, float wrapWidth, float tabSize, float lineSpacing, float pixelsPerUnit, int style)
{
    return TextRenderingPrivate::GetCachedTextMesh(text, font, anchor, alignment, richText, pixelCorrect, color,
        fontSize, wrapWidth, tabSize, lineSpacing, pixelsPerUnit, style);
}

Vector2f TextRenderingModule::GetCursorPosition(
    TextRenderingPrivate::CachedTextMesh& mesh, const Rectf& content, int index)
{
    return TextRenderingPrivate::GetTextMeshCursorPosition(mesh, content, index);
}

int TextRenderingModule::GetCursorIndex(
    TextRenderingPrivate::CachedTextMesh& mesh, const Rectf& content, Vector2f position)
{
    return TextRenderingPrivate::GetTextMeshCursorIndex(mesh, content, position);
}

void TextRenderingModule::FlushTextMeshCache()
{
    TextRenderingPrivate::FlushTextMeshCache();
}

int TextRenderingModule::GetCharacterIndexAtWidth(
    TextRenderingPrivate::Font& font, const uint16_t* characters, int count, int size, int style, float width)
{
    return font.GetCharacterIndexAtWidth(characters, count, size, uint32_t(style), width);
}

// Text meshes age once a frame and go with every scene load.
void RegisterTextMeshCacheHooks()
{
    GetPlayerLoopHooks().TextCacheAging = &TextRenderingPrivate::AgeTextMeshCache;
    CallbackArray<void()>& loaded = GetGlobalCallbacks().sceneLoadIntegrated;
    // The entry survives DestroyTextRenderingModule, so a module created a second time finds it
    // here; without the test each scene load would flush twice.
    if (!loaded.IsRegistered(&TextRenderingPrivate::FlushTextMeshCache))
        loaded.Register(&TextRenderingPrivate::FlushTextMeshCache);
}

void CreateTextRenderingModule()
{
    void* memory
        = MallocLabeled(sizeof(TextRenderingModule), alignof(TextRenderingModule), kMemFont, 0, __FILE__, __LINE__);
    // The published pointer is the only record of this memory; DestroyTextRenderingModule finds
    // the module through it.
    SetITextRendering(new (memory) TextRenderingModule());
    RegisterTextMeshCacheHooks();
}

// The module goes before the interface is withdrawn, then the cache is emptied; the hook and the
// scene-load entry stay (they only touch the cache).
void DestroyTextRenderingModule()
{
    // The cast relies on TextRenderingModule being the one class that is ever published.
    auto* module = static_cast<TextRenderingModule*>(GetITextRendering());
    if (module != nullptr)
    {
        // Built with placement new, so it is destroyed explicitly and its memory goes back under
        // the label it was allocated with, kMemFont.
        module->~TextRenderingModule();
        FreeLabeled(module, kMemFont);
    }
    SetITextRendering(nullptr);
    TextRenderingPrivate::FlushTextMeshCache();
}
} // namespace TextRendering
