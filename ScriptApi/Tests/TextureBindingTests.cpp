/*
 * Exercises the script Texture2D calls against the native texture behind them: creation, pixel
 * access, release of the readable copy, and the errors raised. A test makes the script object
 * first and then gets the native texture from its cached pointer, so both sides can be compared.
 * The native texture is destroyed explicitly at the end of each test that made one. Errors are
 * caught as a class name and a message, and the exact wording is part of what is tested.
 */
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Texturing/Texture2D.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Platform/ScriptingRuntime/Objects.h"

#include <functional>
#include <initializer_list>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace TextureBindingCases
{
using ScriptApiTests::CatchManaged;

// Adds a helper that makes a small uncompressed texture. If the creation raises, the exception
// passes through the helper and the caller gets no wrapper.
class TextureBindings : public BindingTests::BindingTest
{
protected:
    // A texture made from script: the wrapper first, then its constructor.
    RadirEngine::Texture2D* NewTexture(int32_t width, int32_t height)
    {
        RadirEngine::Texture2D* texture = managed::New<RadirEngine::Texture2D>();
        texture->CreateWithFormat(width, height, RadirEngine::TextureFormat::RGBA32, false);
        return texture;
    }
};

TEST_F(TextureBindings, ScriptTexturesAreMadeReadWrittenAndApplied)
{
    RadirEngine::Texture2D* script = NewTexture(4, 2);
    ::Texture2D* texture = Object::DynamicCast<::Texture2D>(ScriptingObjectGetCachedPtr(script));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(script->get_width(), 4);
    EXPECT_EQ(script->get_height(), 2);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(texture->GetStoredColorSpace(), 1) << "not linear: stored as sRGB";

    // Every pixel gets the same red, so the filtered read below must give red whichever neighbours
    // it blends.
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            script->SetPixel(x, y, RadirEngine::Color {1.0f, 0.0f, 0.0f, 1.0f});
    const RadirEngine::Color red = script->GetPixelBilinear(0.3f, 0.6f);
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);
    script->set_wrapMode(RadirEngine::TextureWrapMode::Clamp);
    // The wrap mode set from script must arrive in the native settings.
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(script->GetNativeTexturePtr(), 0) << "no device here";
    DestroyObjectNow(texture);
}

TEST_F(TextureBindings, InvalidSizesRaiseAndLeaveNoTextureBehind)
{
    // The map holds the live native objects by ID, so its size shows whether the failed creation
    // left one behind.
    const size_t before = Object::GetInstanceIDMap()->size();
    const auto raised = CatchManaged([&] { NewTexture(16385, 4); });
    EXPECT_EQ(raised.className, "RadirEngine.RadirException");
    EXPECT_EQ(raised.message, "Failed to create texture because of invalid parameters.");
    // A native object made before the parameters were refused must be gone again.
    EXPECT_EQ(Object::GetInstanceIDMap()->size(), before);
}

TEST_F(TextureBindings, PixelCallsOnATextureNoLongerReadableRaiseWithItsName)
{
    RadirEngine::Texture2D* script = NewTexture(4, 4);
    ::Texture2D* texture = Object::DynamicCast<::Texture2D>(ScriptingObjectGetCachedPtr(script));
    ASSERT_NE(texture, nullptr);
    // The name is set before the failing calls because the error message quotes it.
    texture->SetName("Sprites");
    // The second argument gives up the readable copy, which the next line confirms on the native
    // side.
    script->ApplyAndRelease(false, true);
    EXPECT_FALSE(texture->m_IsReadable);
    const char* expected = "Texture 'Sprites' is not readable, the texture memory can not be accessed from scripts. "
                           "You can make the texture readable in the Texture Import Settings.";
    // Reading, writing and applying must each raise the same exception with the same text.
    for (const auto& call : std::initializer_list<std::function<void()>> {
             [&] { script->SetPixel(0, 0, RadirEngine::Color {}); }, [&] { script->GetPixelBilinear(0, 0); },
             [&] { script->Apply(); }})
    {
        const auto raised = CatchManaged(call);
        EXPECT_EQ(raised.className, "RadirEngine.RadirException");
        EXPECT_EQ(raised.message, expected);
    }
    DestroyObjectNow(texture);
    // The wrapper outlives its native texture. A call on it must then raise a managed exception
    // instead of reaching freed memory.
    const auto destroyed = CatchManaged([&] { script->get_width(); });
    EXPECT_EQ(destroyed.className, "System.NullReferenceException");
}
TEST_F(TextureBindings, TheSizeConstructorMipsAndTheSizeIsFixed)
{
    auto* script = managed::New<RadirEngine::Texture2D>();
    // This constructor takes just the size; format and mip maps come from its defaults, which the
    // checks below pin down.
    script->Construct(76, 76);
    ::Texture2D* texture = Object::DynamicCast<::Texture2D>(ScriptingObjectGetCachedPtr(script));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(int(texture->GetTextureFormat()), 5);
    EXPECT_TRUE(texture->HasMipMap());
    // The width is set to the value it already has and the height to a different one. Both must
    // raise, so the setters do not compare with the current size first.
    for (const auto& set :
        std::vector<std::function<void()>> {[&] { script->set_width(76); }, [&] { script->set_height(12); }})
    {
        const auto raised = CatchManaged(set);
        EXPECT_EQ(raised.className, "System.Exception");
        EXPECT_EQ(raised.message, "Texture size can not be changed.");
    }
    EXPECT_EQ(script->get_width(), 76) << "the current width still raises and changes nothing";
    DestroyObjectNow(texture);
}
} // namespace TextureBindingCases
