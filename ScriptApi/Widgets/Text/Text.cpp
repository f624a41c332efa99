/*
 * Draws a string as textured quads and reports its preferred size to the layout system. Setters
 * store a value and mark the vertices, and usually the layout, dirty; a later rebuild calls
 * OnPopulateMesh, which runs the text generator with BuildSettings and copies its vertices into
 * the helper. PixelsPerUnit links the generator's scale to canvas units, so what the generator
 * returns is divided by it. While enabled, the text is tracked by FontRebuildTracker, which calls
 * back when the font's texture is rebuilt and the cached glyph positions no longer hold.
 */
#include "ScriptApi/Widgets/Text/Text.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Text/FontRebuildTracker.h"
#include "ScriptApi/Widgets/Text/TextFormat.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
bool IsEmpty(managed::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

TextGenerator* NewGenerator(int32_t capacity)
{
    auto* generator = static_cast<TextGenerator*>(managed::NewObject(managed::ClassOf<TextGenerator>()));
    generator->ConstructWithCapacity(capacity);
    return generator;
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
} // namespace

void Text::Construct()
{
    m_FontData = TextFormat::GetDefault();
    m_Text = managed::String::NewFromUTF8("");
    m_TempVerts = managed::ArrayOf<UIVertex>::New(4);
    ClippedGraphic::Construct();
    // Set after the base constructor, so that this value is the one that stands.
    m_UseLegacyMesh = false;
}

TextGenerator* Text::GetGenerator()
{
    // The capacity is chosen once, at first use: a text of 120 characters gives 120, an empty one
    // 50. Later texts reuse the same generator.
    if (m_TextCache == nullptr)
        m_TextCache = NewGenerator(IsEmpty(m_Text) ? kDefaultGeneratorCapacity : m_Text->GetLength());
    return m_TextCache;
}

// Measuring has its own generator because its extents differ from the drawn ones, and the drawn
// layout should stay cached meanwhile.
TextGenerator* Text::GetLayoutGenerator()
{
    if (m_TextCacheForLayout == nullptr)
        m_TextCacheForLayout = NewGenerator(kDefaultGeneratorCapacity);
    return m_TextCacheForLayout;
}

// The font's own texture wins, since the glyph coordinates refer to it. Without a usable one, the
// text's material is asked, and then the plain white texture is used.
Texture* Text::GetMainTexture()
{
    Font* font = GetFont();
    if (Object::op_Implicit(font))
    {
        Material* fontMaterial = font->get_material();
        if (Object::op_Implicit(fontMaterial))
        {
            Texture* texture = fontMaterial->GetMainTexture();
            if (Object::op_Implicit(texture))
                return texture;
        }
    }
    if (Object::op_Implicit(m_Material))
        return m_Material->GetMainTexture();
    return GetWhiteTexture();
}

Font* Text::GetFont()
{
    return m_FontData->m_Font;
}

void Text::SetFont(Font* value)
{
    if (Object::SameEngineObject(m_FontData->m_Font, value))
        return;
    // UntrackText finds the list through the current font, so it must run before the assignment.
    // Afterwards it would search the new font's list and leave this text in the old one.
    FontRebuildTracker::UntrackText(this);
    m_FontData->m_Font = value;
    FontRebuildTracker::TrackText(this);
    MarkAllDirtyOf(this);
}

managed::String* Text::GetText()
{
    return m_Text;
}

void Text::SetText(managed::String* value)
{
    managed::CallVirtual<&Text::StoreText>(this, value);
}

// Null and empty are treated alike and stored as "", so m_Text does not become null here. Going
// from "abc" to empty marks the vertices alone, while a new non-empty text marks the layout as
// well.
void Text::StoreText(managed::String* value)
{
    if (IsEmpty(value))
    {
        if (IsEmpty(m_Text))
            return;
        m_Text = managed::String::NewFromUTF8("");
        MarkVerticesDirtyOf(this);
        return;
    }
    // Contents are compared, not pointers: a different string object with equal characters causes
    // no rebuild, and the old object is kept.
    if (m_Text != nullptr && m_Text->View() == value->View())
        return;
    m_Text = value;
    MarkVerticesDirtyOf(this);
    MarkLayoutDirtyOf(this);
}

// The field is taken by reference, so the setters below can share this for values inside
// m_FontData. Values are stored as given, without range checks, and setting an equal value costs
// no rebuild.
template<class T> void Text::StoreSetting(T& field, T value, bool layoutToo)
{
    if (field == value)
        return;
    field = value;
    MarkVerticesDirtyOf(this);
    if (layoutToo)
        MarkLayoutDirtyOf(this);
}

// clang-format off
bool Text::GetRichText() { return m_FontData->m_RichText; }
void Text::SetRichText(bool value) { StoreSetting(m_FontData->m_RichText, value); }
bool Text::GetAutoSize() { return m_FontData->m_AutoSize; }
void Text::SetAutoSize(bool value) { StoreSetting(m_FontData->m_AutoSize, value); }
int32_t Text::GetAutoSizeMin() { return m_FontData->m_AutoSizeMin; }
void Text::SetAutoSizeMin(int32_t value) { StoreSetting(m_FontData->m_AutoSizeMin, value); }
int32_t Text::GetAutoSizeMax() { return m_FontData->m_AutoSizeMax; }
void Text::SetAutoSizeMax(int32_t value) { StoreSetting(m_FontData->m_AutoSizeMax, value); }
int32_t Text::GetAlignment() { return m_FontData->m_Alignment; }
void Text::SetAlignment(int32_t value) { StoreSetting(m_FontData->m_Alignment, value); }
bool Text::GetGeometryAlign() { return m_FontData->m_GeometryAlign; }
// Passes false because this moves the glyphs inside the rect without changing the preferred size.
void Text::SetGeometryAlign(bool value) { StoreSetting(m_FontData->m_GeometryAlign, value, false); }
int32_t Text::GetFontSize() { return m_FontData->m_FontSize; }
void Text::SetFontSize(int32_t value) { StoreSetting(m_FontData->m_FontSize, value); }
int32_t Text::GetHorizontalWrap() { return m_FontData->m_HorizontalWrap; }
void Text::SetHorizontalWrap(int32_t value) { StoreSetting(m_FontData->m_HorizontalWrap, value); }
int32_t Text::GetVerticalWrap() { return m_FontData->m_VerticalWrap; }
void Text::SetVerticalWrap(int32_t value) { StoreSetting(m_FontData->m_VerticalWrap, value); }
float Text::GetLineSpacing() { return m_FontData->m_LineSpacing; }
void Text::SetLineSpacing(float value) { StoreSetting(m_FontData->m_LineSpacing, value); }
int32_t Text::GetFontStyle() { return m_FontData->m_FontStyle; }
void Text::SetFontStyle(int32_t value) { StoreSetting(m_FontData->m_FontStyle, value); }
// clang-format on

float Text::PixelsPerUnit()
{
    Canvas* canvas = GetCanvas();
    // Without a canvas there is no scale to apply, so pixels and units are taken as equal.
    if (!Object::op_Implicit(canvas))
        return 1.0f;
    Font* font = GetFont();
    // Dynamic fonts rasterize glyphs at the size asked for, so the canvas scale is enough.
    if (!Object::op_Implicit(font) || font->get_dynamic())
        return canvas->get_scaleFactor();
    // Callers divide by the result, so sizes of zero or less must not reach the ratio below.
    if (m_FontData->m_FontSize <= 0 || font->get_fontSize() <= 0)
        return 1.0f;
    // A fixed font of size 32 shown at size 16 gives 2, and dividing the vertices by 2 draws the
    // glyphs at half their size.
    return float(font->get_fontSize()) / float(m_FontData->m_FontSize);
}

// The extents tell the uses apart: drawing passes the rect's size, the preferred width passes
// zero, and the preferred height passes the width alone.
TextSettings Text::BuildSettings(Vector2 extents)
{
    // Zeroed first, so the three size fields stay 0 when the font is fixed or absent.
    TextSettings settings {};
    settings.generationExtents = extents;
    Font* font = GetFont();
    // Fonts of fixed glyphs have one size: they are scaled through the pixels per unit instead.
    if (Object::op_Implicit(font) && font->get_dynamic())
    {
        settings.fontSize = m_FontData->m_FontSize;
        settings.resizeTextMinSize = m_FontData->m_AutoSizeMin;
        settings.resizeTextMaxSize = m_FontData->m_AutoSizeMax;
    }
    settings.textAnchor = m_FontData->m_Alignment;
    settings.alignByGeometry = m_FontData->m_GeometryAlign;
    settings.scaleFactor = PixelsPerUnit();
    settings.color = m_Color;
    settings.font = font;
    settings.pivot = GetRectTransform()->get_pivot();
    settings.richText = m_FontData->m_RichText;
    settings.lineSpacing = m_FontData->m_LineSpacing;
    settings.fontStyle = m_FontData->m_FontStyle;
    settings.resizeTextForBestFit = m_FontData->m_AutoSize;
    settings.updateBounds = false;
    settings.horizontalOverflow = m_FontData->m_HorizontalWrap;
    settings.verticalOverflow = m_FontData->m_VerticalWrap;
    return settings;
}

// Maps the nine alignments, row by row from the top left, to a point in the unit square: 0 is (0,
// 1), 4 is the centre (0.5, 0.5) and 8 is (1, 0). Values outside 0 to 8 give the bottom left
// corner.
Vector2 Text::AnchorPivot(int32_t alignment)
{
    static const Vector2 kPivots[9] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f},
        {1.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
    return alignment >= 0 && alignment < 9 ? kPivots[alignment] : Vector2 {0.0f, 0.0f};
}

void Text::HandleFontRebuilt()
{
    // A destroyed text can still be listed, so it takes itself off the list instead of touching
    // its generator.
    if (IsDestroyed())
    {
        FontRebuildTracker::UntrackText(this);
        return;
    }
    if (m_DisableFontTextureRebuiltCallback)
        return;
    // Done before the active check, so an inactive text does not keep a layout with outdated glyph
    // coordinates.
    GetGenerator()->Invalidate();
    if (!IsActiveComponent(this))
        return;
    // During a canvas rebuild the mesh is made again at once. Otherwise marking the text dirty
    // leaves the work to the next rebuild.
    if (CanvasRebuildQueue::IsRebuildingLayout() || CanvasRebuildQueue::IsRebuildingGraphics())
        managed::CallVirtual<&Graphic::UpdateGeometry>(this);
    else
        MarkAllDirtyOf(this);
}

void Text::HandleFontRebuiltOf(Text* text)
{
    // The tracker enters here so that a derived class's override of HandleFontRebuilt is reached.
    managed::CallVirtual<&Text::HandleFontRebuilt>(text);
}

void Text::UpdateGeometry()
{
    // Without a font the base step is skipped, and the mesh made last is left as it is.
    if (Object::op_Implicit(GetFont()))
        Graphic::UpdateGeometry();
}

void Text::OnPopulateMesh(VertexHelper* helper)
{
    if (!Object::op_Implicit(GetFont()))
        return;
    // Must be set before Populate, which can add glyphs and so rebuild the font texture. Without
    // the flag, HandleFontRebuilt would invalidate the generator in use here and could start
    // UpdateGeometry again from within this call.
    m_DisableFontTextureRebuiltCallback = true;
    const Vector2 extents = GetRectTransform()->get_rect().GetSizeVector();
    TextGenerator* generator = GetGenerator();
    // The text is read through the virtual getter, so a derived class can draw something other
    // than m_Text.
    generator->Populate(managed::CallVirtual<&Text::GetText>(this), BuildSettings(extents));

    Rect rect = GetRectTransform()->get_rect();
    const Vector2 pivot = AnchorPivot(m_FontData->m_Alignment);
    // This is the rect's point that matches the alignment. For x from -50 to 50, y from -10 to 10
    // and alignment 0, it is (-50, 10).
    const Vector2 reference {
        Lerp(rect.GetMinX(), rect.GetMaxX(), pivot.x), Lerp(rect.GetMinY(), rect.GetMaxY(), pivot.y)};
    const Vector2 snapped = SnapPointToPixels(reference);
    // One offset is used for the whole text, so snapping does not change the spacing between
    // glyphs.
    const Vector2 offset {snapped.x - reference.x, snapped.y - reference.y};
    // The squared length is compared, so shifts shorter than about 0.00001 units count as none.
    const bool moved = offset.x * offset.x + offset.y * offset.y >= 9.9999994e-11f;

    managed::List<UIVertex>* verts = generator->Vertices();
    const float unitsPerPixel = 1.0f / PixelsPerUnit();
    // The generator's last four vertices are never drawn.
    const int32_t count = verts->get_Count() - 4;
    // Cleared even when there is nothing to draw: with four generated vertices or fewer, the loop
    // does not run and the helper stays empty.
    helper->Clear();
    UIVertex* quad = m_TempVerts->Data();
    for (int32_t i = 0; i < count; ++i)
    {
        // The low two bits pick the slot in the four-vertex buffer, so vertex 5 goes to slot 1 of
        // the second quad. Scaling is done on this copy, which leaves the generator's cached
        // vertices unchanged for the next call.
        UIVertex& vertex = quad[i & 3];
        vertex = verts->get_Item(i);
        vertex.position.x *= unitsPerPixel;
        vertex.position.y *= unitsPerPixel;
        vertex.position.z *= unitsPerPixel;
        if (moved)
        {
            // Added after scaling, because the offset was measured in the rect's units and not in
            // the generator's.
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
        }
        // A quad is passed on at i = 3, 7, 11 and so on, after which the buffer is filled again. A
        // trailing group of fewer than four vertices is not added.
        if ((i & 3) == 3)
            helper->AddQuad(m_TempVerts);
    }
    m_DisableFontTextureRebuiltCallback = false;
}

float Text::GetPreferredWidth()
{
    const TextSettings settings = BuildSettings({0.0f, 0.0f});
    // The generator measures at the scale given in the settings, so a width of 200 at 2 pixels per
    // unit is reported as 100.
    return GetLayoutGenerator()->PreferredWidth(m_Text, settings) / PixelsPerUnit();
}

float Text::GetPreferredHeight()
{
    // The height depends on where lines wrap, so the rect's current width is passed in; the width
    // must therefore be settled before this is asked.
    const TextSettings settings = BuildSettings({GetRectTransform()->get_rect().GetWidth(), 0.0f});
    return GetLayoutGenerator()->PreferredHeight(m_Text, settings) / PixelsPerUnit();
}

void Text::OnEnable()
{
    ClippedGraphic::OnEnable();
    // While disabled the text was untracked and missed rebuilt notices, so its cached layout may
    // hold old glyph coordinates.
    GetGenerator()->Invalidate();
    FontRebuildTracker::TrackText(this);
}

void Text::OnDisable()
{
    // Undoes OnEnable in reverse order: the text stops listening before the base class disables
    // it.
    FontRebuildTracker::UntrackText(this);
    ClippedGraphic::OnDisable();
}

RADIR_MANAGED_CLASS(Text, ClippedGraphic, kWidgetsNamespace, "Text")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Text", 10>);
    builder.AddInterface<ILayoutSizeSource>();
    RADIR_FIELD(m_FontData).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Text).Family().Attribute<SerializeField>();
    // The generators are not serialized because GetGenerator and GetLayoutGenerator make them
    // again on demand.
    RADIR_FIELD(m_TextCache).Private().NotSerialized();
    RADIR_FIELD(m_TextCacheForLayout).Private().NotSerialized();
    RADIR_FIELD(m_DisableFontTextureRebuiltCallback).Family().NotSerialized();
    RADIR_FIELD(m_TempVerts).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetGenerator);
    RADIR_METHOD(GetLayoutGenerator);
    RADIR_METHOD(GetMainTexture).Override();
    RADIR_METHOD(GetFont);
    RADIR_METHOD(SetFont);
    RADIR_METHOD(GetText).Virtual();
    // The virtual slot named "SetText" holds StoreText, which is why SetText calls through
    // &Text::StoreText. Registering SetText itself here would make it call itself through the
    // slot.
    RADIR_METHOD_AS("SetText", &Text::StoreText).Virtual();
    RADIR_METHOD(GetRichText);
    RADIR_METHOD(SetRichText);
    RADIR_METHOD(GetAutoSize);
    RADIR_METHOD(SetAutoSize);
    RADIR_METHOD(GetAutoSizeMin);
    RADIR_METHOD(SetAutoSizeMin);
    RADIR_METHOD(GetAutoSizeMax);
    RADIR_METHOD(SetAutoSizeMax);
    RADIR_METHOD(GetAlignment);
    RADIR_METHOD(SetAlignment);
    RADIR_METHOD(GetGeometryAlign);
    RADIR_METHOD(SetGeometryAlign);
    RADIR_METHOD(GetFontSize);
    RADIR_METHOD(SetFontSize);
    RADIR_METHOD(GetHorizontalWrap);
    RADIR_METHOD(SetHorizontalWrap);
    RADIR_METHOD(GetVerticalWrap);
    RADIR_METHOD(SetVerticalWrap);
    RADIR_METHOD(GetLineSpacing);
    RADIR_METHOD(SetLineSpacing);
    RADIR_METHOD(GetFontStyle);
    RADIR_METHOD(SetFontStyle);
    RADIR_METHOD(PixelsPerUnit);
    RADIR_METHOD(BuildSettings);
    RADIR_METHOD(AnchorPivot);
    RADIR_METHOD(HandleFontRebuilt).Virtual();
    RADIR_METHOD(UpdateGeometry).Family().Override();
    RADIR_METHOD(OnPopulateMesh).Family().Override();
    // The layout methods are registered under names that differ from their C++ names, so renaming
    // a C++ method must leave these strings alone.
    RADIR_METHOD_AS("CalculateInputHorizontal", &Text::CalculateLayoutInputHorizontal).Virtual();
    RADIR_METHOD_AS("CalculateInputVertical", &Text::CalculateLayoutInputVertical).Virtual();
    RADIR_METHOD_AS("MinWidth", &Text::GetMinWidth).Virtual();
    RADIR_METHOD_AS("PreferredWidth", &Text::GetPreferredWidth).Virtual();
    RADIR_METHOD_AS("FlexibleWidth", &Text::GetFlexibleWidth).Virtual();
    RADIR_METHOD_AS("MinHeight", &Text::GetMinHeight).Virtual();
    RADIR_METHOD_AS("PreferredHeight", &Text::GetPreferredHeight).Virtual();
    RADIR_METHOD_AS("FlexibleHeight", &Text::GetFlexibleHeight).Virtual();
    RADIR_METHOD_AS("Priority", &Text::GetLayoutPriority).Virtual();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
}
} // namespace RadirEngine::UI
