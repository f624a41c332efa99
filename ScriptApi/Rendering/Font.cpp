/*
 * Keeps the listeners for rebuilt font textures and forwards font queries to the engine. Listeners
 * sit in two places: a static delegate shared by all fonts, changed through the add and remove
 * methods, and a callback field on each font. InvokeTextureRebuilt_Internal runs both, the shared
 * one first. The queries for material, characters, dynamic state and size are single internal
 * calls.
 */
#include "ScriptApi/Rendering/Font.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Rendering/Material.h"

namespace RadirEngine
{
namespace
{
// The event field holds exactly its own delegate class; another combination is refused.
FontTextureRebuiltCallback* AsTextureRebuilt(managed::MulticastDelegate* combined)
{
    // Compares for the exact class, so even a derived delegate is refused. Null passes, since
    // removing the last listener leaves nothing to store.
    if (combined != nullptr && combined->GetClass() != managed::ClassOf<FontTextureRebuiltCallback>())
        managed::RaiseInvalidCast("Specified cast is not valid.");
    return static_cast<FontTextureRebuiltCallback*>(combined);
}
} // namespace

void FontTextureRebuiltCallback::Invoke(Font* font)
{
    managed::InvokeDelegateWith(this, font);
}

void FontRebuildCallback::Invoke()
{
    managed::InvokeDelegateWith(this);
}

void Font::add_textureRebuilt(FontTextureRebuiltCallback* value)
{
    // The check runs before the assignment, so when it raises, the field still holds the earlier
    // listeners.
    textureRebuilt = AsTextureRebuilt(managed::CombineDelegates(textureRebuilt, value));
}

void Font::remove_textureRebuilt(FontTextureRebuiltCallback* value)
{
    // Removing the only listener gives null, which is why the field is tested before it is
    // invoked.
    textureRebuilt = AsTextureRebuilt(managed::RemoveDelegate(textureRebuilt, value));
}

Material* Font::get_material()
{
    return RADIR_INTERNAL_CALL(Material * (*)(Font*), "RadirEngine.Font::get_material()")(this);
}

bool Font::HasCharacter(uint16_t c)
{
    return RADIR_INTERNAL_CALL(bool (*)(Font*, uint16_t), "RadirEngine.Font::HasCharacter(System.Char)")(this, c);
}

bool Font::get_dynamic()
{
    return RADIR_INTERNAL_CALL(bool (*)(Font*), "RadirEngine.Font::get_dynamic()")(this);
}

int32_t Font::get_fontSize()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Font*), "RadirEngine.Font::get_fontSize()")(this);
}

// Tells the shared listeners first and the font's own callback second. An exception from a shared
// listener leaves this method, so the font's callback is then not run.
void Font::InvokeTextureRebuilt_Internal(Font* font)
{
    if (textureRebuilt != nullptr)
        textureRebuilt->Invoke(font);
    // Tested only now, so shared listeners are called even with a null font. The test must stay
    // ahead of the field read below.
    if (font == nullptr)
        managed::RaiseNullReference();
    if (font->m_FontTextureRebuildCallback != nullptr)
        font->m_FontTextureRebuildCallback->Invoke();
}

RADIR_MANAGED_CLASS(FontTextureRebuiltCallback, managed::MulticastDelegate, "", "FontTextureRebuiltCallback")
{
    // The delegate is a separate type in C++ but is registered as nested in Font, hence the empty
    // namespace.
    builder.NestedIn<Font>();
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}

RADIR_MANAGED_CLASS(FontRebuildCallback, managed::MulticastDelegate, "", "FontRebuildCallback")
{
    builder.NestedIn<Font>();
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}

RADIR_MANAGED_CLASS(Font, Object, "RadirEngine", "Font")
{
    builder.Sealed();
    RADIR_FIELD(m_FontTextureRebuildCallback).Private();
    // Private to scripts, which reach the list through the add and remove methods bound below.
    RADIR_STATIC_FIELD(textureRebuilt).Private();
    RADIR_METHOD(add_textureRebuilt);
    RADIR_METHOD(remove_textureRebuilt);
    RADIR_METHOD(get_material);
    RADIR_METHOD(HasCharacter);
    RADIR_METHOD(get_dynamic);
    RADIR_METHOD(get_fontSize);
    RADIR_METHOD(InvokeTextureRebuilt_Internal).Private();
}
} // namespace RadirEngine
