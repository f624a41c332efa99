// What scripts draw through the player on the OpenGL ES device on Mesa, read back from its
// screenshots: UI images of the sample test pattern, a UI text label in the default font, an image
// under a stencil mask, textures drawn by Graphics.DrawTexture, and GUI text whose default font
// lacks its material.
#include "Classes/Tests/PlayerRunTest.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Runtime/Cameras/GUI/GUILayer.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Fonts/FallbackFonts.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "Runtime/Texturing/Texture2D.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Masking/Mask.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
using PlayerScriptDrawing = PlayerRunTest;

// The shared assets' test pattern, loaded with the first scene.
RadirEngine::Texture2D* SamplePattern()
{
    const InstanceID id
        = GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleSharedAssetsFile, kSampleTexturePathID);
    auto* texture = Object::DynamicCast<Texture2D>(DereferencePPtr(PPtr<Texture2D>(id)));
    return texture != nullptr ? static_cast<RadirEngine::Texture2D*>(GetManagedWrapper(texture)) : nullptr;
}

// The screenshot's pixel (column, row from the top) shows the pattern's texel, times the tint.
::testing::AssertionResult ShowsTexel(
    const ScenePixels& image, int column, int rowFromTop, int tx, int ty, const float (&tint)[3] = {1, 1, 1})
{
    uint8_t rgba[4];
    SampleTexturePixel(tx, ty, rgba);
    const float expected[3] = {rgba[0] * tint[0], rgba[1] * tint[1], rgba[2] * tint[2]};
    return PixelAt(image, column, rowFromTop, expected);
}

// Where a drawn 160 x 160 square is probed, in pixels from its left or bottom edge: inside its
// borders' first and last cells, and across its middle.
constexpr int kProbeOffsets[] = {1, 2, 10, 24, 88, 140, 152, 158};

// ---------------------------------------------------------------------------------------------
// UI images on an overlay canvas over the centre of the portrait screen (canvas units are
// pixels), all 160 x 160, their middles 250 below the screen's middle, on a black backing image.

constexpr float kImageSize = 160.0f;
constexpr float kImageRow = -250.0f;

struct PatternImage
{
    const char* name;
    float x; // the middle, from the screen's middle
    RadirEngine::UI::ImageDrawMode mode;
    float fill;
};
// Sliced: a 25-unit sprite under the canvas's 100 pixels per unit, so its 4-texel borders are
// 16 pixels wide. Filled: a full circle clockwise from the bottom, a quarter and an eighth.
constexpr PatternImage kPatternImages[] = {
    {"Sliced", -200.0f, RadirEngine::UI::ImageDrawMode::Sliced, 1.0f},
    {"Quarter", 0.0f, RadirEngine::UI::ImageDrawMode::Filled, 0.25f},
    {"Eighth", 200.0f, RadirEngine::UI::ImageDrawMode::Filled, 0.125f},
};

// A UI graphic of the class on a new element under the parent, its middle offset from the
// parent's middle.
template<class GraphicClass>
GraphicClass* AddGraphic(
    Radir::GameObject& parent, const char* name, RadirEngine::Vector2 middle, RadirEngine::Vector2 size)
{
    Radir::GameObject* element = CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
    element->GetTransform()->SetParent(parent.GetTransform());
    auto* graphic = static_cast<GraphicClass*>(AddScriptComponent(*element, managed::ClassOf<GraphicClass>()));
    if (graphic == nullptr)
        return nullptr;
    RadirEngine::RectTransform* rect = graphic->GetRectTransform();
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(middle);
    return graphic;
}

RadirEngine::UI::Image* AddImage(
    Radir::GameObject& canvas, const char* name, RadirEngine::Vector2 middle, RadirEngine::Vector2 size)
{
    return AddGraphic<RadirEngine::UI::Image>(canvas, name, middle, size);
}

Radir::GameObject& ObjectOf(managed::Object* component)
{
    return *static_cast<Radir::GameObject*>(
        ScriptingObjectGetCachedPtr(static_cast<RadirEngine::Component*>(component)->get_gameObject()));
}

// An overlay canvas (its units are pixels) with a black backing image over the middle of the
// screen's upper half, where the sample scene's sprites would show through.
constexpr float kBackingRow = 250.0f;
constexpr RadirEngine::Vector2 kBackingSize {600.0f, 240.0f};

Radir::GameObject* AddOverlayWithBacking()
{
    Radir::GameObject* canvas = CreateGameObjectHidden("Overlay", false, 0, "RectTransform", "Canvas", nullptr);
    static_cast<UI::Canvas*>(canvas->GetComponentExactClass(UI::Canvas::kClassID))->SetRenderMode(UI::Overlay);
    canvas->Activate();
    RadirEngine::UI::Image* backing = AddImage(*canvas, "Backing", {0.0f, kBackingRow}, kBackingSize);
    if (backing == nullptr)
        return nullptr;
    backing->SetColor({0, 0, 0, 1});
    return canvas;
}

// A pixel rectangle of the screenshot centred on a point of the overlay canvas, as columns
// [left, right) and rows from the top [top, bottom).
struct PixelBox
{
    int left, right, top, bottom;
    bool Contains(int column, int row) const { return column >= left && column < right && row >= top && row < bottom; }
};

PixelBox BoxOf(const ScenePixels& image, float middleX, float middleY, RadirEngine::Vector2 size)
{
    const int left = image.width / 2 + int(middleX - size.x / 2);
    const int bottom = image.height / 2 + int(middleY - size.y / 2);
    return {left, left + int(size.x), image.height - (bottom + int(size.y)), image.height - bottom};
}

void AddPatternImages()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    RadirEngine::Texture2D* pattern = SamplePattern();
    if (pattern == nullptr)
    {
        std::printf("no test pattern\n");
        return;
    }
    Radir::GameObject* canvas = CreateGameObjectHidden("Overlay", false, 0, "RectTransform", "Canvas", nullptr);
    static_cast<UI::Canvas*>(canvas->GetComponentExactClass(UI::Canvas::kClassID))->SetRenderMode(UI::Overlay);
    canvas->Activate();
    if (RadirEngine::UI::Image* backing = AddImage(*canvas, "Backing", {0.0f, kImageRow}, {750.0f, 200.0f}))
        backing->SetColor({0, 0, 0, 1});
    const float size = float(kSampleTextureSize);
    for (const PatternImage& entry : kPatternImages)
    {
        RadirEngine::UI::Image* image = AddImage(*canvas, entry.name, {entry.x, kImageRow}, {kImageSize, kImageSize});
        if (image == nullptr)
            return;
        const bool sliced = entry.mode == RadirEngine::UI::ImageDrawMode::Sliced;
        image->SetSprite(RadirEngine::Sprite::Create(pattern, {0, 0, size, size}, {0.5f, 0.5f}, sliced ? 25.0f : 100.0f,
            0, RadirEngine::SpriteMeshType::FullRect,
            sliced ? RadirEngine::Vector4 {4, 4, 4, 4} : RadirEngine::Vector4 {}));
        image->SetDrawMode(entry.mode);
        image->SetFillShape(RadirEngine::UI::ImageFillShape::FullCircle);
        image->SetFillFraction(entry.fill);
    }
}

// The texel a sliced image shows at an offset: 16-pixel borders of 4 texels, the middle 8 texels
// stretched over the other 128 pixels.
int SlicedTexel(int offset)
{
    if (offset < 16)
        return offset / 4;
    if (offset < 144)
        return 4 + (offset - 16) / 16;
    return 12 + (offset - 144) / 4;
}

// Whether a filled image covers the offset: the quarter is the lower-left one, the eighth its
// half below the diagonal from the corner (probes on the diagonal are skipped).
bool FillCovers(float fill, int x, int y)
{
    if (x >= 80 || y >= 80)
        return false;
    return fill >= 0.25f || y < x;
}
} // namespace

// Sliced and radially filled images of the test pattern, rebuilt by the UI library into their
// canvas renderers and drawn by the player through the overlay canvas, land where their meshes
// put them: the sliced one's corners keep their texels at the sprite's scale while the middle
// stretches, and the fills show the pattern only in the lower-left quarter or its lower half.
TEST_F(PlayerScriptDrawing, SlicedAndRadiallyFilledImagesOfTheTestPatternLandOnTheirPixels)
{
    BuildData(SampleDataOptions {});
    const std::string shots = m_Bundle + "/shots-images";
    const ChildResult run = RunPlayer({"--frames", "1", "--screenshot-every", "1", "--screenshot-dir", shots}, nullptr,
        [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddPatternImages); });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ScenePixels image;
    ASSERT_TRUE(DecodeScreenshot(shots + "/frame-000001.png", image)) << run.output;
    const float black[3] = {0, 0, 0};
    for (const PatternImage& entry : kPatternImages)
    {
        const int left = image.width / 2 + int(entry.x - kImageSize / 2);
        const int bottom = image.height / 2 + int(kImageRow - kImageSize / 2);
        for (int x : kProbeOffsets)
            for (int y : kProbeOffsets)
            {
                const int column = left + x;
                const int rowFromTop = image.height - 1 - (bottom + y);
                ::testing::AssertionResult shown = ::testing::AssertionSuccess();
                if (entry.mode == RadirEngine::UI::ImageDrawMode::Sliced)
                    shown = ShowsTexel(image, column, rowFromTop, SlicedTexel(x), SlicedTexel(y));
                else if (x == y)
                    continue;
                else if (FillCovers(entry.fill, x, y))
                    shown = ShowsTexel(image, column, rowFromTop, x / 10, y / 10);
                else
                    shown = PixelAt(image, column, rowFromTop, black);
                EXPECT_TRUE(shown) << entry.name << " at (" << x << ", " << y << ")";
            }
    }
}

namespace
{
// ---------------------------------------------------------------------------------------------
// A HUD timer label in the built-in default font, white, centred in its rectangle on the backing.

constexpr const char* kTimerText = "12:34";
constexpr RadirEngine::Vector2 kLabelSize {300.0f, 80.0f};

void AddTimerLabel()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    TextRenderingPrivate::Font* font = TextRenderingPrivate::GetBuiltinDefaultFont();
    Radir::GameObject* canvas = AddOverlayWithBacking();
    if (font == nullptr || canvas == nullptr)
    {
        std::printf("no default font or canvas\n");
        return;
    }
    auto* label = AddGraphic<RadirEngine::UI::Text>(*canvas, "Timer", {0.0f, kBackingRow}, kLabelSize);
    if (label == nullptr)
        return;
    label->SetFont(static_cast<RadirEngine::Font*>(GetManagedWrapper(font)));
    label->SetFontSize(48);
    label->SetAlignment(4); // middle centre
    label->SetColor({1, 1, 1, 1});
    label->SetText(managed::String::NewFromUTF8(kTimerText));
}

bool Lit(const ScenePixels& image, int column, int row)
{
    const uint8_t* pixel = image.At(column, row);
    return pixel[0] > 3 || pixel[1] > 3 || pixel[2] > 3;
}

// A character of the default font's face as FreeType itself renders it at the pixel size,
// unhinted as the dynamic font asks: coverage rows from the top, and the bitmap's top above the
// baseline.
struct FreeTypeGlyph
{
    int width = 0;
    int rows = 0;
    int left = 0; // of the bitmap, right of the pen
    int top = 0;
    int advance = 0;
    std::vector<uint8_t> coverage;
    uint8_t At(int x, int y) const { return coverage[size_t(y) * size_t(width) + size_t(x)]; }
};

bool RenderWithFreeType(char character, int size, FreeTypeGlyph& out)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool rendered = FT_New_Face(library, kSampleDefaultFontFile, 0, &face) == 0
        && FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 72, 72) == 0
        && FT_Load_Char(face, FT_ULong(character), FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0
        && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (rendered)
    {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        out.width = int(bitmap.width);
        out.rows = int(bitmap.rows);
        out.left = face->glyph->bitmap_left;
        out.top = face->glyph->bitmap_top;
        out.advance = int(std::floor(face->glyph->metrics.horiAdvance / 64.0 + 0.5));
        out.coverage.clear();
        for (int y = 0; y < out.rows; ++y)
            out.coverage.insert(
                out.coverage.end(), bitmap.buffer + y * bitmap.pitch, bitmap.buffer + y * bitmap.pitch + out.width);
    }
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return rendered;
}

} // namespace

// The label's glyphs, laid out by the text generator from the dynamic font's atlas and drawn by
// the canvas, light pixels only inside the label's rectangle: the backing around it stays black,
// and the lit columns fall into one run per character, solid white at the strokes' cores.
TEST_F(PlayerScriptDrawing, AUITextLabelInTheDefaultFontLightsItsGlyphsInsideItsRectOnly)
{
    BuildData(SampleDataOptions {});
    const std::string shots = m_Bundle + "/shots-text";
    const ChildResult run = RunPlayer({"--frames", "1", "--screenshot-every", "1", "--screenshot-dir", shots}, nullptr,
        [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddTimerLabel); });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ScenePixels image;
    ASSERT_TRUE(DecodeScreenshot(shots + "/frame-000001.png", image)) << run.output;
    const PixelBox backing = BoxOf(image, 0.0f, kBackingRow, kBackingSize);
    const PixelBox label = BoxOf(image, 0.0f, kBackingRow, kLabelSize);
    int litOutside = 0, white = 0;
    std::vector<bool> litColumn(size_t(image.width), false);
    for (int row = backing.top; row < backing.bottom; ++row)
        for (int column = backing.left; column < backing.right; ++column)
        {
            if (!Lit(image, column, row))
                continue;
            if (!label.Contains(column, row))
            {
                if (litOutside++ == 0)
                    ADD_FAILURE() << "lit outside the label at (" << column << ", " << row << ")";
                continue;
            }
            litColumn[size_t(column)] = true;
            const uint8_t* pixel = image.At(column, row);
            white += pixel[0] > 250 && pixel[1] > 250 && pixel[2] > 250;
        }
    EXPECT_EQ(litOutside, 0);
    int runs = 0, first = -1, last = -1;
    for (int column = label.left; column < label.right; ++column)
        if (litColumn[size_t(column)])
        {
            runs += column == label.left || !litColumn[size_t(column - 1)];
            first = first < 0 ? column : first;
            last = column;
        }
    EXPECT_EQ(runs, int(std::strlen(kTimerText))) << "one run of lit columns per glyph";
    EXPECT_GT(white, 100) << "glyph cores at full coverage";
    // Centred: the lit span's middle within a couple of pixels of the label's.
    EXPECT_NEAR((first + last + 1) / 2.0, (label.left + label.right) / 2.0, 3.0);

    // Each run holds its character's coverage as FreeType renders it, all of it (sampling may
    // spread it by a pixel, not lose or add any), placed by the layout: the coverage's centre,
    // less the bitmap's own, puts every glyph's pen on one baseline and one advance after the last.
    int column = label.left;
    double firstBaseline = 0.0, penAfter = 0.0;
    for (const char* character = kTimerText; *character != 0; ++character)
    {
        while (column < label.right && !litColumn[size_t(column)])
            ++column;
        const int runLeft = column;
        while (column < label.right && litColumn[size_t(column)])
            ++column;
        double drawn = 0.0, drawnX = 0.0, drawnY = 0.0;
        for (int row = label.top; row < label.bottom; ++row)
            for (int x = runLeft - 1; x <= column; ++x) // with the faint columns either side
            {
                const double value = image.At(x, row)[0];
                drawn += value, drawnX += value * (x + 0.5), drawnY += value * (row + 0.5);
            }
        FreeTypeGlyph glyph;
        ASSERT_TRUE(RenderWithFreeType(*character, 48, glyph)) << *character;
        double rendered = 0.0, renderedX = 0.0, renderedY = 0.0;
        for (int y = 0; y < glyph.rows; ++y)
            for (int x = 0; x < glyph.width; ++x)
                rendered += glyph.At(x, y), renderedX += glyph.At(x, y) * (x + 0.5),
                    renderedY += glyph.At(x, y) * (y + 0.5);
        ASSERT_GT(drawn, 0.0) << *character;
        EXPECT_NEAR(drawn / rendered, 1.0, 0.1) << "'" << *character << "' coverage";
        const double pen = drawnX / drawn - renderedX / rendered - glyph.left;
        const double baseline = drawnY / drawn - renderedY / rendered + glyph.top;
        if (character == kTimerText)
            firstBaseline = baseline;
        else
            EXPECT_NEAR(pen, penAfter, 0.25) << "'" << *character << "' one advance after the glyph before";
        EXPECT_NEAR(baseline, firstBaseline, 0.25) << "'" << *character << "' on the first glyph's baseline";
        penAfter = pen + glyph.advance;
    }
}

namespace
{
// ---------------------------------------------------------------------------------------------
// A red image, wider and taller than its parent, under a 100 x 100 stencil mask whose own graphic
// is hidden, on the backing.

constexpr RadirEngine::Vector2 kMaskSize {100.0f, 100.0f};
constexpr RadirEngine::Vector2 kMaskedSize {300.0f, 200.0f};
constexpr float kMaskX = -40.0f; // off the middle, so the cut is not symmetric about the screen

void AddMaskedImage()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    Radir::GameObject* canvas = AddOverlayWithBacking();
    if (canvas == nullptr)
        return;
    RadirEngine::UI::Image* maskImage = AddImage(*canvas, "Mask", {kMaskX, kBackingRow}, kMaskSize);
    if (maskImage == nullptr)
        return;
    auto* mask = static_cast<RadirEngine::UI::Mask*>(
        AddScriptComponent(ObjectOf(maskImage), managed::ClassOf<RadirEngine::UI::Mask>()));
    if (mask == nullptr)
        return;
    mask->SetShowGraphic(false);
    if (RadirEngine::UI::Image* masked = AddImage(ObjectOf(maskImage), "Masked", {0.0f, 0.0f}, kMaskedSize))
        masked->SetColor({1, 0, 0, 1});
}
} // namespace

// The image under the mask shows exactly inside the mask's rectangle, to the pixel on each of its
// four edges, and the backing stays black around it though the image's own quad reaches further.
TEST_F(PlayerScriptDrawing, AnImageUnderAStencilMaskIsCutExactlyAtTheMasksEdges)
{
    BuildData(SampleDataOptions {});
    const std::string shots = m_Bundle + "/shots-mask";
    const ChildResult run = RunPlayer({"--frames", "1", "--screenshot-every", "1", "--screenshot-dir", shots}, nullptr,
        [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddMaskedImage); });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ScenePixels image;
    ASSERT_TRUE(DecodeScreenshot(shots + "/frame-000001.png", image)) << run.output;
    const PixelBox mask = BoxOf(image, kMaskX, kBackingRow, kMaskSize);
    const PixelBox quad = BoxOf(image, kMaskX, kBackingRow, kMaskedSize);
    const float red[3] = {255, 0, 0};
    const float black[3] = {0, 0, 0};
    int wrong = 0;
    for (int row = quad.top; row < quad.bottom; ++row)
        for (int column = quad.left; column < quad.right; ++column)
        {
            const ::testing::AssertionResult shown
                = PixelAt(image, column, row, mask.Contains(column, row) ? red : black);
            if (!shown && wrong++ < 8)
                ADD_FAILURE() << shown.message() << (mask.Contains(column, row) ? " inside" : " outside")
                              << " the mask";
        }
    EXPECT_EQ(wrong, 0);
}

namespace
{
// ---------------------------------------------------------------------------------------------
// Graphics.DrawTexture after the camera has drawn, under a pixel matrix whose y runs down from
// the top of the screen as the immediate-mode GUI's does, with the built-in GUI texture material.

struct TextureDraw
{
    const char* name;
    RadirEngine::Rect screenRect;
    RadirEngine::Rect sourceRect;
    int32_t border; // on every side
    RadirEngine::Color32 color;
};
constexpr TextureDraw kTextureDraws[] = {
    {"whole", {40, 100, 160, 160}, {0, 0, 1, 1}, 0, {255, 255, 255, 255}},
    {"upper-right quarter in red", {240, 100, 160, 160}, {0.5f, 0.5f, 0.5f, 0.5f}, 0, {255, 0, 0, 255}},
    {"nine-sliced", {440, 100, 160, 160}, {0, 0, 1, 1}, 4, {255, 255, 255, 255}},
};

void DrawPatternTextures(managed::Object*, RadirEngine::Camera*)
{
    RadirEngine::Texture2D* pattern = SamplePattern();
    if (pattern == nullptr)
        return;
    GfxDevice& device = *GetGfxDevice();
    const int width = GetScreenManager().GetWidth();
    const int height = GetScreenManager().GetHeight();
    device.SetViewport(RectInt {0, 0, width, height});
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, float(width), float(height), 0.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
    for (const TextureDraw& draw : kTextureDraws)
    {
        RadirEngine::InternalDrawTextureArguments arguments {};
        arguments.screenRect = draw.screenRect;
        arguments.texture = pattern;
        arguments.sourceRect = draw.sourceRect;
        arguments.leftBorder = arguments.rightBorder = arguments.topBorder = arguments.bottomBorder = draw.border;
        arguments.color = draw.color;
        RadirEngine::Graphics::DrawTexture(&arguments);
    }
}

void DrawTexturesAfterEveryCamera()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    RadirEngine::Camera::onPostRender = RadirEngine::CameraCallback::Combine(
        RadirEngine::Camera::onPostRender, RadirEngine::CameraCallback::Create(&DrawPatternTextures, nullptr));
}

// The texel a draw shows at an offset from its rectangle's left or bottom edge.
int DrawnTexel(const TextureDraw& draw, int offset)
{
    if (draw.border == 0)
        return int(draw.sourceRect.m_XMin * kSampleTextureSize)
            + offset * int(draw.sourceRect.m_Width * kSampleTextureSize) / 160;
    // 4-pixel borders of one texel per pixel, the middle 8 texels over 152 pixels.
    if (offset < 4)
        return offset;
    if (offset < 156)
        return 4 + (offset - 4) / 19;
    return 12 + (offset - 156);
}
} // namespace

// Textures drawn by Graphics.DrawTexture with the built-in GUI texture material land in their
// pixel rectangles the right way up: the whole pattern, a quarter of it by its source rectangle
// tinted by the vertex colour, and a nine-slice whose one-pixel border cells keep one texel each.
TEST_F(PlayerScriptDrawing, GraphicsDrawTextureFillsItsPixelRectangleWithTheTexture)
{
    BuildData(SampleDataOptions {});
    const std::string shots = m_Bundle + "/shots-textures";
    const ChildResult run = RunPlayer({"--frames", "1", "--screenshot-every", "1", "--screenshot-dir", shots}, nullptr,
        [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&DrawTexturesAfterEveryCamera); });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ScenePixels image;
    ASSERT_TRUE(DecodeScreenshot(shots + "/frame-000001.png", image)) << run.output;
    for (const TextureDraw& draw : kTextureDraws)
    {
        const float tint[3] = {draw.color.r / 255.0f, draw.color.g / 255.0f, draw.color.b / 255.0f};
        const int left = int(draw.screenRect.m_XMin);
        const int bottomFromTop = int(draw.screenRect.m_YMin + draw.screenRect.m_Height) - 1;
        for (int x : kProbeOffsets)
            for (int y : kProbeOffsets)
                EXPECT_TRUE(
                    ShowsTexel(image, left + x, bottomFromTop - y, DrawnTexel(draw, x), DrawnTexel(draw, y), tint))
                    << draw.name << " at (" << x << ", " << y << ")";
    }
}

namespace
{
// ---------------------------------------------------------------------------------------------
// A GUI text without a font on the main camera's GUI layer, once the built-in default font has
// been loaded from the built-in resources and stripped of its material, as a resource file
// without the font's material would give it.

void AddTextWithoutMaterial()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    TextRenderingPrivate::Font* font = TextRenderingPrivate::GetBuiltinDefaultFont();
    RadirEngine::Camera* camera = RadirEngine::Camera::get_main();
    if (font == nullptr || camera == nullptr)
    {
        std::printf("no default font or main camera\n");
        return;
    }
    font->m_DefaultMaterial = PPtr<Radir::Material>();
    auto* nativeCamera = static_cast<Radir::Component*>(ScriptingObjectGetCachedPtr(camera));
    AddComponent(*nativeCamera->GetGameObjectPtr(), GUILayer::kClassID, nullptr, nullptr);
    Radir::GameObject* holder = CreateGameObject("text", "Transform", "GUIText", nullptr);
    holder->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    static_cast<TextRenderingPrivate::GUIText*>(holder->GetComponentByClass(TextRenderingPrivate::GUIText::kClassID))
        ->m_Text
        = "ab";
}
} // namespace

// The text asks for the default font's material once, logs that it is missing (a plain entry, not
// an error, so the run's status stays 0) and draws nothing; the player still shuts down cleanly.
TEST_F(PlayerScriptDrawing, ADefaultFontWithoutItsMaterialIsReportedOnceAndDrawsNoText)
{
    BuildData(SampleDataOptions {});
    const std::string errorLog = m_Bundle + "/errors.log";
    setenv("RADIR_ERROR_LOG", errorLog.c_str(), 1);
    const ChildResult run = RunPlayer(
        {"--frames", "3"}, nullptr, [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&AddTextWithoutMaterial); });
    unsetenv("RADIR_ERROR_LOG");
    std::ifstream file(errorLog);
    const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(run.exitCode, 0) << "the missing material is no error\n" << run.output;
    // The text's cached meshes die with every other object before the text module's clean-up,
    // which once destroyed them again.
    EXPECT_NE(run.output.find("RadirPlayer: start-up"), std::string::npos) << "shut down to the end\n" << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Couldn't load default font material!"), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Couldn't load default font!"), 0u) << run.output;
    EXPECT_EQ(logged.find("Couldn't load default font"), std::string::npos) << "not in the error log\n" << logged;
}
