/*
 * Drives an image widget on a test canvas and checks the settings it stores, the sizes it derives
 * from its sprite, the pixels that accept a pointer and the texture it hands to drawing. Each test
 * builds its own canvas and image, changes a sprite, threshold or material, and reads the result
 * back. Fields are written directly where a setter would correct the value first. The texture is
 * looked up in a fixed order: the sprite's, then the material's, then white.
 */
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Graphics/HitFilter.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::Rect;
using RadirEngine::Sprite;
using RadirEngine::Texture2D;
using RadirEngine::Vector2;
using RadirEngine::Vector4;
using RadirEngine::UI::Image;
using RadirEngine::UI::ImageDrawMode;
using RadirEngine::UI::ImageFillShape;

// Adds the image and texture makers to the graphic fixture, which supplies the canvases, sprites
// and frame updates.
class Images : public WidgetsTests::GraphicTest
{
protected:
    Image* NewImage(Radir::GameObject& canvas, float width = 100.0f, float height = 100.0f)
    {
        Image* image = NewGraphic<Image>("Image", canvas, width, height);
        // The update gets the first rebuild out of the way, so a dirty flag seen later comes from
        // the test's own calls.
        Update();
        return image;
    }
    // A texture whose left half has alpha `left` and right half alpha `right`.
    Texture2D* HalvesTexture(float left, float right)
    {
        // With eight pixels a side the alpha changes between x 3 and x 4, which is the centre of
        // an image showing the whole texture.
        Texture2D* texture = NewTexture(8, 8);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                texture->SetPixel(x, y, {1, 1, 1, x < 4 ? left : right});
        texture->Apply();
        return texture;
    }
};

TEST_F(Images, FillSettingsAreClampedOrResetAsTheyAreStored)
{
    Radir::GameObject& canvas = NewCanvas();
    Image* image = NewImage(canvas);
    // Fractions are held to 0..1: 1.5 is stored as 1, -0.2 as 0, and 0.4 passes unchanged.
    for (const auto& [value, stored] : {std::pair {1.5f, 1.0f}, std::pair {-0.2f, 0.0f}, std::pair {0.4f, 0.4f}})
    {
        image->SetFillFraction(value);
        EXPECT_EQ(image->GetFillFraction(), stored) << value;
    }
    // Clears the dirty flag raised by the loop. The loop ended on 0.4, so storing 0.4 again is no
    // change and must leave the flag down.
    Update();
    image->SetFillFraction(0.4f);
    EXPECT_FALSE(image->m_VertsDirty) << "the same value marks nothing";

    // Relies on a new image already having the full circle shape: setting that shape again is no
    // change, so start 2 survives, while the half circle resets it to 0.
    image->SetFillStart(2);
    image->SetFillShape(ImageFillShape::FullCircle);
    EXPECT_EQ(image->GetFillStart(), 2) << "the same shape keeps the start";
    image->SetFillShape(ImageFillShape::HalfCircle);
    EXPECT_EQ(image->GetFillStart(), 0);

    // Loading repairs starts the shape cannot have.
    const struct
    {
        ImageFillShape shape;
        int32_t start;
        int32_t loaded;
    } cases[] = {{ImageFillShape::Horizontal, 3, 0}, {ImageFillShape::Vertical, 2, 0},
        {ImageFillShape::FullCircle, 3, 3}, {ImageFillShape::FullCircle, 4, 0}, {ImageFillShape::QuarterCircle, -1, 0}};
    for (const auto& c : cases)
    {
        // Written past the setters, since SetFillShape would reset the start and SetFillFraction
        // would clamp 7 to 1 before AfterLoad could repair them. A full circle takes starts 0 to
        // 3, so 3 stays and 4 becomes 0.
        image->m_FillMethod = c.shape;
        image->m_FillOrigin = c.start;
        image->m_FillAmount = 7.0f;
        image->AfterLoad();
        EXPECT_EQ(image->m_FillOrigin, c.loaded) << int(c.shape) << " " << c.start;
        EXPECT_EQ(image->m_FillAmount, 1.0f);
    }
}

TEST_F(Images, PixelsPerUnitNativeAndPreferredSizesFollowTheSprite)
{
    Radir::GameObject& canvas = NewCanvas();
    Image* image = NewImage(canvas);
    Texture2D* texture = NewTexture(64, 32);
    EXPECT_EQ(image->GetPixelsPerUnit(), 1.0f);
    // A sprite of 200 pixels per unit gives 2, while an image without a sprite gives 1.
    image->SetSprite(NewSprite(texture, {0, 0, 64, 32}, 200.0f));
    EXPECT_EQ(image->GetPixelsPerUnit(), 2.0f);
    image->SetSprite(nullptr);
    image->SetSubstituteSprite(NewSprite(texture, {0, 0, 64, 32}, 200.0f));
    EXPECT_EQ(image->GetPixelsPerUnit(), 1.0f) << "only the image's own sprite counts";
    image->SetSubstituteSprite(nullptr);

    image->SetSprite(NewSprite(texture, {0, 0, 64, 32}, 100.0f));
    // The 64 x 32 sprite at 100 pixels per unit becomes 64 x 32 units. The anchors are brought
    // together because the size delta equals the size only when they coincide.
    image->SetNativeSize();
    RadirEngine::RectTransform* rect = image->GetRectTransform();
    EXPECT_EQ(rect->get_sizeDelta().x, 64.0f);
    EXPECT_EQ(rect->get_sizeDelta().y, 32.0f);
    EXPECT_EQ(rect->get_anchorMax().x, rect->get_anchorMin().x);
    EXPECT_EQ(rect->get_anchorMax().y, rect->get_anchorMin().y);

    // The borders count in pairs once the image is sliced: 10 + 12 = 22 wide and 3 + 4 = 7 high,
    // the least that shows them whole. In the simple mode the full 64 is preferred.
    image->SetSprite(NewSprite(texture, {0, 0, 64, 32}, 100.0f, {10, 3, 12, 4}));
    EXPECT_EQ(image->GetPreferredWidth(), 64.0f);
    image->SetDrawMode(ImageDrawMode::Sliced);
    EXPECT_EQ(image->GetPreferredWidth(), 22.0f);
    EXPECT_EQ(image->GetPreferredHeight(), 7.0f);
    image->SetSprite(nullptr);
    EXPECT_EQ(image->GetPreferredWidth(), 0.0f);
}

TEST_F(Images, TheAlphaTestHitsOnlyPixelsAtTheThreshold)
{
    Radir::GameObject& canvas = NewCanvas();
    Image* image = NewImage(canvas);
    image->SetSprite(NewSprite(HalvesTexture(0.4f, 0.6f), {0, 0, 8, 8}, 100.0f));
    // Overlay: screen points are world points.
    const RadirEngine::Vector3 centre = image->get_transform()->get_position();
    // On an image 100 units wide, 40 left of the centre is 10 from the edge, or 0.8 of 8 pixels:
    // column 0 with alpha 0.4. 40 to the right falls at 7.2: column 7 with alpha 0.6.
    const Vector2 overLeft {centre.x - 40.0f, centre.y};
    const Vector2 overRight {centre.x + 40.0f, centre.y};
    EXPECT_TRUE(image->IsHitValid(overLeft, nullptr)) << "threshold 1 tests nothing";
    image->SetHitAlphaThreshold(0.5f);
    EXPECT_FALSE(image->IsHitValid(overLeft, nullptr));
    EXPECT_TRUE(image->IsHitValid(overRight, nullptr));
    // The same refusal has to come through the filter's static entry and through the image's whole
    // hit test, not just the direct call.
    EXPECT_FALSE(RadirEngine::UI::HitFilter::IsHitValidOf(image, overLeft, nullptr));
    EXPECT_FALSE(image->HitTest(overLeft, nullptr)) << "the image filters its own hits";
}

TEST_F(Images, AnUnreadableTextureCountsAsAHitAndIsLogged)
{
    Radir::GameObject& canvas = NewCanvas();
    Image* image = NewImage(canvas);
    // Alpha is 0 everywhere, so a test that could read the pixels would refuse the hit; the
    // accepted hit must come from the failed read.
    Texture2D* texture = HalvesTexture(0.0f, 0.0f);
    texture->ApplyAndRelease(false, true);
    image->SetSprite(NewSprite(texture, {0, 0, 8, 8}, 100.0f));
    // The threshold has to be below 1, or the texture would not be read and nothing logged.
    image->SetHitAlphaThreshold(0.5f);
    BindingTests::LogEntries entries;
    EXPECT_TRUE(image->IsHitValid({0.0f, 0.0f}, nullptr));
    EXPECT_EQ(CountLogged("readable sprite texture"), 1);
    EXPECT_EQ(CountLogged("is not readable"), 1) << "with the engine's own message";
}

// Without a sprite the image draws its material's main texture, and the white texture when that
// material has none; a sprite's texture comes first.
TEST_F(Images, WithoutASpriteTheMaterialsMainTextureIsDrawn)
{
    Radir::GameObject& canvas = NewCanvas();
    Image* image = NewImage(canvas);
    EXPECT_EQ(image->GetMainTexture(), Image::GetWhiteTexture());
    // The shader declares the main texture property, but the new material has no texture assigned
    // to it, which is the case that falls back to white.
    Shader* shader = MakeTestShader("Test/ImageMaterial", 1, "_MainTex (\"Texture\", 2D) = \"white\" {}");
    Radir::Material* native = Radir::Material::CreateMaterial(*shader, 0);
    ASSERT_NE(native, nullptr);
    auto* material = static_cast<RadirEngine::Material*>(GetManagedWrapper(native));
    image->SetMaterial(material);
    EXPECT_EQ(image->GetMainTexture(), Image::GetWhiteTexture()) << "a material without a main texture";
    Texture2D* pattern = NewTexture(8, 8);
    material->SetMainTexture(pattern);
    EXPECT_EQ(RadirEngine::UI::Graphic::MainTextureOf(image), pattern);
    Texture2D* spriteTexture = NewTexture(4, 4);
    image->SetSprite(NewSprite(spriteTexture, {0, 0, 4, 4}, 100.0f));
    EXPECT_EQ(image->GetMainTexture(), spriteTexture);
    image->SetSprite(nullptr);
    // The material goes before the shader it was made from. The managed wrapper must not be used
    // after this.
    DestroyObjectNow(native);
    DestroyObjectNow(shader);
}
} // namespace
