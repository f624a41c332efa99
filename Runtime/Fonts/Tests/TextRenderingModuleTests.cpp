/*
 * Checks the life of the published text module and of the hooks that keep its mesh cache small.
 * The first test creates the module, measures text through the interface and destroys it; the
 * second fills the cache and fires the scene-load callback. Both work on process-wide state, so
 * the second puts back the hooks it changed.
 */
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Fonts/Tests/FontsTestSupport.h"
#include "Runtime/Fonts/Tests/TextLayoutTestSupport.h"
#include "Runtime/Fonts/TextRenderingModule.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"

namespace
{
using TextRenderingModuleTest = DynamicFontTest;

TEST_F(TextRenderingModuleTest, IsPublishedFromCreationToDestruction)
{
    // Needs a process where no module is published yet; an earlier leftover would stop the test
    // here.
    ASSERT_EQ(GetITextRendering(), nullptr);
    TextRendering::CreateTextRenderingModule();
    TextRendering::ITextRendering* text = GetITextRendering();
    ASSERT_NE(text, nullptr);
    Font& font = MakeDynamicFont(kDejaVuSansPath, 16);
    ASSERT_TRUE(Request("W"));
    const std::u16string characters = u"WW";
    // The width has room for one W but not two: with an advance of 16 the limit is 17 and two
    // would take 32, so the answer is 1.
    EXPECT_EQ(text->GetCharacterIndexAtWidth(font, reinterpret_cast<const uint16_t*>(characters.data()), 2, 0, 0,
                  font.GetAdvance('W', 0, 0) + 1.0f),
        1);
    TextRendering::DestroyTextRenderingModule();
    EXPECT_EQ(GetITextRendering(), nullptr);
}

using TextCacheHooksTest = GridFontTest;

// The module's registration ages the cache from the player loop and empties it after scene loads.
TEST_F(TextCacheHooksTest, TheCacheIsAgedByTheLoopAndFlushedBySceneLoads)
{
    const PlayerLoopHooks saved = GetPlayerLoopHooks();
    TextRendering::RegisterTextMeshCacheHooks();
    EXPECT_EQ(GetPlayerLoopHooks().TextCacheAging, &TextRenderingPrivate::AgeTextMeshCache);
    TextRenderingPrivate::GetCachedTextMesh(UTF16String("ab"), font.object, 0, 0, true, true,
        ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
    // An absolute count: the cache has to be empty when the test starts.
    EXPECT_EQ(TextRenderingPrivate::GetTextMeshCacheSize(), 1);
    GetGlobalCallbacks().sceneLoadIntegrated.Invoke();
    EXPECT_EQ(TextRenderingPrivate::GetTextMeshCacheSize(), 0);
    // The callback list outlives the test, so the entry is taken out by hand.
    GetGlobalCallbacks().sceneLoadIntegrated.Unregister(&TextRenderingPrivate::FlushTextMeshCache);
    GetPlayerLoopHooks() = saved;
}
} // namespace
