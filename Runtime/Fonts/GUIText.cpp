/*
 * Draws one string at a viewport position and measures the screen rectangle it covers. Drawing and
 * measuring take the same path: resolve a font, request the cached text mesh with its layout
 * origin, then place that origin either in whole pixels or in scaled viewport units. Both methods
 * spell out the two placements, so a change to a formula in one has to be matched in the other.
 * The mesh belongs to the text-mesh cache and is requested anew on each call.
 */
#include "Runtime/Fonts/GUIText.h"

#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Fonts/FallbackFonts.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/Layout/CachedTextMesh.h"
#include "Runtime/Fonts/Layout/TextMeshCache.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <cmath>

namespace TextRenderingPrivate
{
RADIR_IMPLEMENT_OBJECT_CLASS(GUIText)
RADIR_IMPLEMENT_RUN_TRANSFER(GUIText)

namespace
{
// GUI text's own hold on the built-in font; looked up again while it is missing.
PPtr<Font> gGUITextDefaultFont;

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2, so the rounding step
// stays even across zero, unlike std::round.
float Round(float value)
{
    return std::floor(value + 0.5f);
}

// Without a game object or transform the text sits at the viewport's origin.
Vector3f TransformPosition(const GUIText& text)
{
    const Radir::GameObject* gameObject = text.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// The fallback is one, not zero, so text without a transform keeps its size.
Vector3f TransformScale(const GUIText& text)
{
    const Radir::GameObject* gameObject = text.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLossyScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

// Restores the device's matrices however the draw leaves.
class SavedDeviceMatrices
{
public:
    // The members are values, so the matrices set during the draw do not alter the saved ones.
    explicit SavedDeviceMatrices(GfxDevice& device)
        : m_Device(device)
        , m_World(device.GetWorldMatrix())
        , m_View(device.GetViewMatrix())
        , m_Projection(device.GetProjectionMatrix())
    {
    }
    ~SavedDeviceMatrices()
    {
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrix(m_World);
    }

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
} // namespace

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode)
    : GUIElement(label, mode)
{
}

// Text, font, material, colour, size, style and the rich-text switch are not touched here.
void GUIText::Reset()
{
    Super::Reset();
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelCorrect = true;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

void GUIText::ResolveGUITextFontAndMaterial(Font*& font, Radir::Material*& material)
{
    font = DereferencePPtr(m_Font);
    material = DereferencePPtr(m_Material);
    if (font != nullptr && material == nullptr)
        material = DereferencePPtr(font->m_DefaultMaterial);
    // The default font is looked up only when the text's own settings leave a gap.
    if (font != nullptr && material != nullptr)
        return;
    Font* defaultFont = DereferencePPtr(gGUITextDefaultFont);
    if (defaultFont == nullptr)
    {
        defaultFont = GetBuiltinDefaultFont();
        if (defaultFont == nullptr)
        {
            RADIR_LOG("Couldn't load default font!");
            font = nullptr;
            material = nullptr;
            return;
        }
        gGUITextDefaultFont = PPtr<Font>(defaultFont);
        if (DereferencePPtr(defaultFont->m_DefaultMaterial) == nullptr)
        {
            RADIR_LOG("Couldn't load default font material!");
            font = nullptr;
            material = nullptr;
            return;
        }
    }
    // Each gap is filled on its own: a set material without a font keeps that material and takes
    // only the default font.
    if (font == nullptr)
        font = defaultFont;
    if (material == nullptr)
        material = DereferencePPtr(defaultFont->m_DefaultMaterial);
}

// The entry of the text and the layout origin inside a box of the text's size drawn leftward and
// downward from the anchor.
CachedTextMesh* GUIText::RequestTextMesh(Font* font, Vector2f& origin)
{
    const UTF16String text(std::string_view(m_Text.c_str(), m_Text.size()));
    // The literal arguments are a wrap width of 0 and 1 pixel per unit. The cache owns the
    // returned entry, so it must not be freed or held across frames.
    CachedTextMesh* entry = GetCachedTextMesh(text, font, m_Anchor, m_Alignment, m_RichText, m_PixelCorrect, m_Color,
        m_FontSize, 0.0f, m_TabSize, m_LineSpacing, 1.0f, m_FontStyle);
    if (entry == nullptr)
        return nullptr;
    const float w = entry->rectangle.width;
    const float h = entry->rectangle.height;
    // The negative width and doubled height turn the anchor into an offset. For a text 100 by 20,
    // anchor 0 gives (0, 0), anchor 4 gives (-50, 10) and anchor 8 gives (-100, 20).
    origin = GetTextMeshAnchorPosition(*entry, Rectf(0.0f, 0.0f, -w, 2.0f * h));
    return entry;
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    Font* font = nullptr;
    Radir::Material* material = nullptr;
    ResolveGUITextFontAndMaterial(font, material);
    if (font == nullptr || material == nullptr)
        return;
    Vector2f origin;
    CachedTextMesh* entry = RequestTextMesh(font, origin);
    // The mesh is null when the layout found no font, and the first submesh is empty when the
    // layout made no quads for it.
    if (entry == nullptr || entry->mesh == nullptr || entry->mesh->GetSubMeshCount() == 0
        || entry->mesh->GetSubMesh(0).indexCount == 0)
        return;

    GfxDevice& device = *GetGfxDevice();
    // Declared after the early returns, so the matrices are read and restored only when something
    // is drawn.
    SavedDeviceMatrices saved(device);
    const float w = entry->rectangle.width;
    // The origin moves right by half the width for alignment 1 and by the full width for alignment
    // 2. With anchor 4 and a width of 100, alignment 1 cancels the -50 from the anchor and leaves
    // 0.
    if (m_Alignment == 1)
        origin.x += m_PixelCorrect ? Round(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == 2)
        origin.x += w;

    const Vector3f position = TransformPosition(*this);
    Matrix4x4f projection;
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        projection.SetOrtho(0.0f, cameraRect.width, 0.0f, cameraRect.height, -1.0f, 100.0f);
        // Rounding after the offset is added keeps the text on whole pixels: position 0.5 on a
        // width of 801 with offset 10 is 410.5 and becomes 411.
        const float x = Round(position.x * cameraRect.width + m_PixelOffset.x);
        const float y = Round(position.y * cameraRect.height + m_PixelOffset.y);
        view.SetTranslate(Vector3f(x, y, 0.0f));
        // Layout y runs downward and the projection's y upward, hence the flip. A mesh point p
        // lands at (x + origin.x + p.x, y + origin.y - p.y).
        view.Scale(Vector3f(1.0f, -1.0f, 1.0f));
        view.Translate(Vector3f(origin.x, -origin.y, 0.0f));
    }
    else
    {
        // Here the whole view is one unit wide and high, and the pixel offset plays no part.
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        const Vector3f scale = TransformScale(*this);
        // With a scale of 1 and a pixel scale of 0.1 the factor is 0.005, so a text 100 wide
        // covers half the view. The minus sign in the vertical factor does the flip.
        const float kx = scale.x * font->m_PixelScale * 0.05f;
        const float ky = scale.y * font->m_PixelScale * -0.05f;
        view.SetTranslate(Vector3f(position.x + origin.x * kx, position.y - origin.y * ky, 0.0f));
        view.Scale(Vector3f(kx, ky, 1.0f));
    }
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    Matrix4x4f world;
    world.SetIdentity();
    device.SetWorldMatrix(world);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        // A pass that yields no channels is skipped, and the later passes still run.
        const VertexChannelBinding* channels = SetMaterialPass(*material, pass, GetDefaultPassContext());
        if (channels != nullptr)
            DrawMeshSubMesh(*channels, *entry->mesh, 0);
    }
}

// Measures against the screen manager's size and ignores the rectangle passed in. Only the font is
// tested, since no material is needed to measure.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return Rectf();
    Font* font = nullptr;
    Radir::Material* material = nullptr;
    ResolveGUITextFontAndMaterial(font, material);
    if (font == nullptr)
        return Rectf();
    Vector2f origin;
    CachedTextMesh* entry = RequestTextMesh(font, origin);
    if (entry == nullptr)
        return Rectf();
    const float w = entry->rectangle.width;
    const float h = entry->rectangle.height;
    const ScreenManager& screen = GetScreenManager();
    const float screenWidth = float(screen.GetWidth());
    const float screenHeight = float(screen.GetHeight());
    const Vector3f position = TransformPosition(*this);
    if (m_PixelCorrect)
    {
        const float x = Round(screenWidth * position.x + m_PixelOffset.x);
        const float y = Round(screenHeight * position.y + m_PixelOffset.y);
        // The text hangs down from its origin, so the height is subtracted to reach the bottom
        // edge. On an 800 by 600 screen, a 100 by 20 text with anchor 4 at (0.5, 0.5) gives x 350
        // and y 290, centred on (400, 300).
        return Rectf(x + origin.x, y + origin.y - h, w, h);
    }
    const Vector3f scale = TransformScale(*this);
    const float kx = scale.x * font->m_PixelScale * 0.05f;
    const float ky = scale.y * font->m_PixelScale * -0.05f;
    Rectf rect(screenWidth * (position.x + origin.x * kx), screenHeight * (position.y - origin.y * ky),
        screenWidth * w * kx, screenHeight * h * ky);
    // The vertical factor is negative for a positive scale, so the rectangle is turned over: y 300
    // with height -20 becomes y 280 with height 20.
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}
} // namespace TextRenderingPrivate
