/*
 * Holds an image's state, sizes and pointer hit test, and registers the class with the scripting
 * runtime. The setters here store a value only when it differs and then mark the graphic dirty, so
 * the mesh builders read the new state at the next rebuild. Sizes and the hit test work from the
 * displayed sprite, scaled by the ratio that GetPixelsPerUnit returns. The hit test undoes the
 * layout of the current draw mode through MapToSprite before it samples the texture, so the two
 * must agree on how borders and tiles are placed.
 */
#include "ScriptApi/Widgets/Graphics/Image.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RadirException.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Graphics/HitFilter.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <cmath>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
float SpriteLerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Gives where value lies between a and b, held to [0, 1]: 100 between 10 and 190 gives 0.5. An
// empty range gives 0 instead of a division by zero.
float SpriteInverseLerp(float a, float b, float value)
{
    return a != b ? std::clamp((value - a) / (b - a), 0.0f, 1.0f) : 0.0f;
}

// The floating-point remainder into [0, length).
float RepeatInto(float t, float length)
{
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Returns a reference, so MapToSprite can rewrite one axis of its point in place.
float& AxisOf(Vector2& v, int32_t i)
{
    return i == 0 ? v.x : v.y;
}

// Borders are ordered left, bottom, right, top, so for axis i the low side is index i and the high
// side is i + 2.
float SideOf(const Vector4& v, int32_t i)
{
    return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
}
} // namespace

void Image::Construct()
{
    m_Type = ImageDrawMode::Simple;
    m_FillCenter = true;
    m_FillMethod = ImageFillShape::FullCircle;
    m_FillAmount = 1.0f;
    m_FillClockwise = true;
    m_EventAlphaThreshold = 1.0f;
    ClippedGraphic::Construct();
    // Set after the base has been constructed, so this value stands whatever the base stored.
    m_UseLegacyMesh = false;
}

void Image::StaticConstruct()
{
    EnsureScratch();
}

void Image::EnsureScratch()
{
    // The four arrays are created together, so testing the first covers them all. BuildSliced and
    // BuildFilled call this too, and so do not depend on the static constructor having run.
    if (s_VertScratch != nullptr)
        return;
    s_VertScratch = managed::ArrayOf<Vector2>::New(4);
    s_UVScratch = managed::ArrayOf<Vector2>::New(4);
    s_Xy = managed::ArrayOf<Vector3>::New(4);
    s_Uv = managed::ArrayOf<Vector3>::New(4);
}

void Image::SetSprite(Sprite* value)
{
    // A new sprite can change the texture and the preferred size as well as the vertices, so
    // everything is marked dirty, unlike in the setters that touch only the mesh.
    if (PropertyChangeHelper::StoreReferenceIfChanged(m_Sprite, value))
        MarkAllDirtyOf(this);
}

Sprite* Image::GetDisplayedSprite()
{
    // The substitute wins while it is a live object; otherwise the image falls back to its own
    // sprite.
    return Object::op_Implicit(m_OverrideSprite) ? m_OverrideSprite : m_Sprite;
}

void Image::SetSubstituteSprite(Sprite* value)
{
    if (PropertyChangeHelper::StoreReferenceIfChanged(m_OverrideSprite, value))
        MarkAllDirtyOf(this);
}

void Image::SetDrawMode(ImageDrawMode value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_Type, value))
        MarkVerticesDirtyOf(this);
}

void Image::SetKeepAspect(bool value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_PreserveAspect, value))
        MarkVerticesDirtyOf(this);
}

void Image::SetDrawCentre(bool value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_FillCenter, value))
        MarkVerticesDirtyOf(this);
}

void Image::SetFillShape(ImageFillShape value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_FillMethod, value))
    {
        MarkVerticesDirtyOf(this);
        // The origin's meaning and range depend on the shape: 3 is a valid corner for a quarter
        // circle but no edge of a horizontal fill. Each change of shape therefore starts again
        // from 0.
        m_FillOrigin = 0;
    }
}

void Image::SetFillFraction(float value)
{
    // NaN is not in [0, 1] either: it would reach every vertex of a fill.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // The comparison uses the clamped value, so setting 1.5 on a full image changes nothing and
    // causes no rebuild.
    if (PropertyChangeHelper::StoreValueIfChanged(m_FillAmount, clamped))
        MarkVerticesDirtyOf(this);
}

void Image::SetClockwise(bool value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_FillClockwise, value))
        MarkVerticesDirtyOf(this);
}

void Image::SetFillStart(int32_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_FillOrigin, value))
        MarkVerticesDirtyOf(this);
}

Texture* Image::GetMainTexture()
{
    // The sprite's texture comes first, then the material's, then plain white, so there is a
    // texture to draw with even when neither is set.
    Sprite* sprite = GetDisplayedSprite();
    if (Object::op_Implicit(sprite))
        return sprite->get_texture();
    Material* material = MaterialOf(this);
    if (Object::op_Implicit(material))
    {
        Texture* texture = material->GetMainTexture();
        if (Object::op_Implicit(texture))
            return texture;
    }
    return GetWhiteTexture();
}

bool Image::HasBorder()
{
    Sprite* sprite = GetDisplayedSprite();
    if (!Object::op_Implicit(sprite))
        return false;
    const Vector4 border = sprite->get_border();
    // The sum of squares is positive as soon as one side is non-zero. A NaN side makes the
    // comparison false, so such a sprite counts as having no border.
    return Vector4::DotProduct(border, border) > 0.0f;
}

// Returns sprite pixels per canvas unit, with 100 standing in for a missing sprite or canvas. A
// sprite at 200 on a canvas at 100 gives 2, so 64 pixels become 32 units.
float Image::GetPixelsPerUnit()
{
    float spritePixelsPerUnit = 100.0f;
    if (Object::op_Implicit(m_Sprite))
        spritePixelsPerUnit = m_Sprite->get_pixelsPerUnit();
    float referencePixelsPerUnit = 100.0f;
    Canvas* canvas = GetCanvas();
    if (Object::op_Implicit(canvas))
        referencePixelsPerUnit = canvas->get_referencePixelsPerUnit();
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

void Image::SetNativeSize()
{
    Sprite* sprite = GetDisplayedSprite();
    if (!Object::op_Implicit(sprite))
        return;
    Rect spriteRect = sprite->get_rect();
    const float pixelsPerUnit = GetPixelsPerUnit();
    RectTransform* rect = GetRectTransform();
    // With both anchors at one point, sizeDelta is the whole size and not a difference from a
    // stretched span, so this must accompany the size set next.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta({spriteRect.GetWidth() / pixelsPerUnit, spriteRect.GetHeight() / pixelsPerUnit});
    MarkAllDirtyOf(this);
}

void Image::AfterLoad()
{
    // Loaded fields bypass the setters, so their ranges are restored here: origins 0 to 1 for the
    // two straight fills, 0 to 3 for the round ones, and an amount in [0, 1] with NaN as 0.
    if (m_FillOrigin < 0)
        m_FillOrigin = 0;
    else if (m_FillMethod == ImageFillShape::Horizontal && m_FillOrigin > 1)
        m_FillOrigin = 0;
    else if (m_FillMethod == ImageFillShape::Vertical && m_FillOrigin > 1)
        m_FillOrigin = 0;
    else if (m_FillOrigin > 3)
        m_FillOrigin = 0;
    m_FillAmount = std::isnan(m_FillAmount) ? 0.0f : std::clamp(m_FillAmount, 0.0f, 1.0f);
}

float Image::PreferredSize(int32_t axis)
{
    Sprite* sprite = GetDisplayedSprite();
    if (!Object::op_Implicit(sprite))
        return 0.0f;
    // Sliced and tiled images can shrink their middle, so they ask only for the sprite's minimum
    // size; the other modes ask for its full size.
    if (m_Type == ImageDrawMode::Sliced || m_Type == ImageDrawMode::Tiled)
    {
        Vector2 minSize = Sprites::DataUtility::GetMinSize(sprite);
        return AxisOf(minSize, axis) / GetPixelsPerUnit();
    }
    Rect spriteRect = sprite->get_rect();
    return (axis == 0 ? spriteRect.GetWidth() : spriteRect.GetHeight()) / GetPixelsPerUnit();
}

float Image::GetPreferredWidth()
{
    return PreferredSize(0);
}

float Image::GetPreferredHeight()
{
    return PreferredSize(1);
}

bool Image::IsHitValid(Vector2 screenPoint, Camera* eventCamera)
{
    // The default threshold of 1 switches the alpha test off, so images that do not ask for it
    // never have their texture read here.
    if (m_EventAlphaThreshold >= 1.0f)
        return true;
    Sprite* sprite = GetDisplayedSprite();
    if (!Object::op_Implicit(sprite))
        return true;
    RectTransform* rectTransform = GetRectTransform();
    Vector2 local {};
    RectTransformUtility::ScreenPointToLocalPoint(rectTransform, screenPoint, eventCamera, &local);
    Rect r = GetPixelSnappedRect();
    const Vector2 pivot = rectTransform->get_pivot();
    // The local point is measured from the pivot; this moves its origin to the lower-left corner.
    // With a pivot of 0.5 and a width of 100, x from -50 to 50 becomes 0 to 100.
    local.x += pivot.x * r.GetWidth();
    local.y += pivot.y * r.GetHeight();
    local = MapToSprite(local, r);
    Rect t = sprite->get_textureRect();
    // The sprite-space point becomes a fraction of the texture rectangle, then a texel position,
    // then a UV. SpriteLerp clamps the fraction, so a point outside samples the rectangle's edge,
    // not a neighbour in an atlas.
    const Vector2 n {local.x / t.GetWidth(), local.y / t.GetHeight()};
    Texture2D* texture = sprite->get_texture();
    const float u = SpriteLerp(t.GetMinX(), t.GetMaxX(), n.x) / float(texture->get_width());
    const float v = SpriteLerp(t.GetMinY(), t.GetMaxY(), n.y) / float(texture->get_height());
    try
    {
        return texture->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    }
    catch (const managed::ThrownException& thrown)
    {
        managed::Exception* exception = thrown.GetException();
        // Only the engine's own exception type is turned into a logged hit; anything else goes on
        // to the caller unchanged.
        if (!managed::IsInstanceOf(exception, managed::ClassOf<RadirException>()))
            throw;
        std::string text = "An image's alpha hit test needs a readable sprite texture. ";
        if (exception->message != nullptr)
            text += exception->message->ToUTF8();
        text += " The point counts as a hit.";
        ScriptLog::ErrorWithContext(managed::String::NewFromUTF8(text), this);
        return true;
    }
}

// Takes a point measured from the rectangle's lower-left corner and returns the matching point on
// the sprite. It needs a displayed sprite, which IsHitValid has checked before calling.
Vector2 Image::MapToSprite(Vector2 local, Rect rect)
{
    Sprite* sprite = GetDisplayedSprite();
    Rect s = sprite->get_rect();
    if (m_Type == ImageDrawMode::Simple || m_Type == ImageDrawMode::Filled)
        return {local.x * s.GetWidth() / rect.GetWidth(), local.y * s.GetHeight() / rect.GetHeight()};
    const Vector4 border = sprite->get_border();
    const float pixelsPerUnit = GetPixelsPerUnit();
    const Vector4 fitted = FitBorders(
        {border.x / pixelsPerUnit, border.y / pixelsPerUnit, border.z / pixelsPerUnit, border.w / pixelsPerUnit}, rect);
    for (int32_t i = 0; i < 2; ++i)
    {
        const float rectSize = i == 0 ? rect.GetWidth() : rect.GetHeight();
        const float spriteSize = i == 0 ? s.GetWidth() : s.GetHeight();
        float& value = AxisOf(local, i);
        if (value <= SideOf(fitted, i))
            continue;
        // The far border keeps its distance from the far edge. With a ratio of 1, a width of 200,
        // a sprite of 50 and borders of 10, x = 195 maps to 195 - 150 = 45.
        if (rectSize - value <= SideOf(fitted, i + 2))
            value -= rectSize - spriteSize;
        else if (m_Type == ImageDrawMode::Sliced)
        {
            // The stretched middle maps linearly: with the same sizes, x = 100 is halfway between
            // 10 and 190, so it lands halfway between 10 and 40, at 25.
            const float t = SpriteInverseLerp(SideOf(fitted, i), rectSize - SideOf(fitted, i + 2), value);
            value = SpriteLerp(SideOf(border, i), spriteSize - SideOf(border, i + 2), t);
        }
        else
        {
            // Tiles repeat the sprite's middle: with the same sizes it is 30 wide, so x = 115
            // gives 105, which wraps to 15 and lands at 25.
            const float middle = spriteSize - SideOf(border, i) - SideOf(border, i + 2);
            value = RepeatInto(value - SideOf(fitted, i), middle) + SideOf(border, i);
        }
    }
    return local;
}

RADIR_MANAGED_ENUM(ImageDrawMode, kWidgetsNamespace, "ImageDrawMode")
RADIR_MANAGED_ENUM(ImageFillShape, kWidgetsNamespace, "ImageFillShape")

RADIR_MANAGED_CLASS(Image, ClippedGraphic, kWidgetsNamespace, "Image")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Image", 11>);
    builder.AddInterface<ISerializationCallbackReceiver>();
    builder.AddInterface<ILayoutSizeSource>();
    builder.AddInterface<HitFilter>();
    // Data saved under the field's former name still loads into it.
    RADIR_FIELD(m_Sprite).Private().Attribute<SerializeField>().FormerlySerializedAs("m_Frame");
    RADIR_FIELD(m_OverrideSprite).Private().NotSerialized();
    RADIR_FIELD(m_Type).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_PreserveAspect).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FillCenter).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FillMethod).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FillAmount).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FillClockwise).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FillOrigin).Private().Attribute<SerializeField>();
    // Not saved with the component, so scripts have to set the threshold again after a load.
    RADIR_FIELD(m_EventAlphaThreshold).Private().NotSerialized();
    RADIR_STATIC_FIELD(s_VertScratch).Private();
    RADIR_STATIC_FIELD(s_UVScratch).Private();
    RADIR_STATIC_FIELD(s_Xy).Private();
    RADIR_STATIC_FIELD(s_Uv).Private();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(GetSprite);
    RADIR_METHOD(SetSprite);
    RADIR_METHOD(GetDisplayedSprite);
    RADIR_METHOD(SetSubstituteSprite);
    RADIR_METHOD(GetDrawMode);
    RADIR_METHOD(SetDrawMode);
    RADIR_METHOD(GetKeepAspect);
    RADIR_METHOD(SetKeepAspect);
    RADIR_METHOD(GetDrawCentre);
    RADIR_METHOD(SetDrawCentre);
    RADIR_METHOD(GetFillShape);
    RADIR_METHOD(SetFillShape);
    RADIR_METHOD(GetFillFraction);
    RADIR_METHOD(SetFillFraction);
    RADIR_METHOD(GetClockwise);
    RADIR_METHOD(SetClockwise);
    RADIR_METHOD(GetFillStart);
    RADIR_METHOD(SetFillStart);
    RADIR_METHOD(GetHitAlphaThreshold);
    RADIR_METHOD(SetHitAlphaThreshold);
    RADIR_METHOD(GetMainTexture).Override();
    RADIR_METHOD(HasBorder);
    RADIR_METHOD(GetPixelsPerUnit);
    RADIR_METHOD(SetNativeSize).Override();
    // The two serialization callbacks are registered under the names the runtime looks for, which
    // differ from the native ones.
    RADIR_METHOD_AS("OnBeforeSerialize", &Image::BeforeSave);
    RADIR_METHOD_AS("OnAfterDeserialize", &Image::AfterLoad);
    // The layout-element operations under the names the layout system calls.
    RADIR_METHOD_AS("CalculateInputHorizontal", &Image::CalculateLayoutInputHorizontal).Virtual();
    RADIR_METHOD_AS("CalculateInputVertical", &Image::CalculateLayoutInputVertical).Virtual();
    RADIR_METHOD_AS("MinWidth", &Image::GetMinWidth).Virtual();
    RADIR_METHOD_AS("PreferredWidth", &Image::GetPreferredWidth).Virtual();
    RADIR_METHOD_AS("FlexibleWidth", &Image::GetFlexibleWidth).Virtual();
    RADIR_METHOD_AS("MinHeight", &Image::GetMinHeight).Virtual();
    RADIR_METHOD_AS("PreferredHeight", &Image::GetPreferredHeight).Virtual();
    RADIR_METHOD_AS("FlexibleHeight", &Image::GetFlexibleHeight).Virtual();
    RADIR_METHOD_AS("Priority", &Image::GetLayoutPriority).Virtual();
    RADIR_METHOD(IsHitValid).Virtual();
    RADIR_METHOD(MapToSprite).Private();
    RADIR_METHOD(OnPopulateMesh).Family().Override();
    RADIR_METHOD(GetDrawingRect).Private();
    RADIR_METHOD(BuildSimple).Private();
    RADIR_METHOD(BuildSliced).Private();
    RADIR_METHOD(BuildTiled).Private();
    RADIR_METHOD(BuildFilled).Private();
    RADIR_METHOD(FitBorders).Private();
    // AddQuad is overloaded, so the cast picks which version this entry registers; the next entry
    // does the same for the array version.
    RADIR_METHOD_AS(
        "AddQuad", static_cast<void (*)(VertexHelper*, Vector2, Vector2, Color32, Vector2, Vector2)>(&Image::AddQuad))
        .Private();
    RADIR_METHOD_AS("AddQuad",
        static_cast<void (*)(VertexHelper*, managed::ArrayOf<Vector3>*, Color32, managed::ArrayOf<Vector3>*)>(
            &Image::AddQuad))
        .Private();
    RADIR_METHOD(CutRadial).Private();
    RADIR_METHOD(CutRadialCorner).Private();
}
} // namespace RadirEngine::UI
