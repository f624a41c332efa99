#include "Runtime/Fonts/TextRenderingModule.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace TextRendering
{
// The text-mesh cache and its layout come with the text mesh generator; until then a text has no
// cached mesh and the cursor queries answer the text's origin.
TextRenderingPrivate::CachedTextMesh* TextRenderingModule::GetTextMesh(const UTF16String&, TextRenderingPrivate::Font*,
    int, int, bool, bool, ColorRGBA32, int, float, float, float, float, int)
{
    return nullptr;
}

Vector2f TextRenderingModule::GetCursorPosition(TextRenderingPrivate::CachedTextMesh&, const Rectf&, int)
{
    return Vector2f(0.0f, 0.0f);
}

int TextRenderingModule::GetCursorIndex(TextRenderingPrivate::CachedTextMesh&, const Rectf&, Vector2f)
{
    return 0;
}

void TextRenderingModule::FlushTextMeshCache() { }

int TextRenderingModule::GetCharacterIndexAtWidth(
    TextRenderingPrivate::Font& font, const uint16_t* characters, int count, int size, int style, float width)
{
    return font.GetCharacterIndexAtWidth(characters, count, size, uint32_t(style), width);
}

void CreateTextRenderingModule()
{
    void* memory
        = MallocLabeled(sizeof(TextRenderingModule), alignof(TextRenderingModule), kMemFont, 0, __FILE__, __LINE__);
    SetITextRendering(new (memory) TextRenderingModule());
}

// The module goes before the interface is withdrawn, then the (already empty) cache is emptied.
void DestroyTextRenderingModule()
{
    auto* module = static_cast<TextRenderingModule*>(GetITextRendering());
    if (module != nullptr)
    {
        module->~TextRenderingModule();
        FreeLabeled(module, kMemFont);
    }
    SetITextRendering(nullptr);
}
} // namespace TextRendering
