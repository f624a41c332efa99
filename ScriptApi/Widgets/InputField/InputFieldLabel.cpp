/*
 * Turns the field's value into what the label shows, and draws the caret or selection beside it.
 * RefreshLabel builds the display string, measures all of it with the input text generator, fits
 * the range m_VisibleStart to m_VisibleEnd around the focus index and gives the label that slice.
 * It then queues a rebuild, in which RebuildCaret fills a mesh from the label's own generator. The
 * two generators count differently: fitting uses indices into the full display string, while the
 * quad builders subtract m_VisibleStart to index the slice. The blink coroutine flips
 * m_CaretVisible and queues the same rebuild.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Text/TextGenerator.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/InputField/InputFieldText.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

// The display string in the label, the shown range around the caret, the blink, and the caret and
// selection geometry in the hidden caret object.
namespace RadirEngine::UI
{
using RadirEngine::Object;
using namespace InputFieldText;

namespace
{
// Caret and selection objects: hidden, not saved, not editable.
constexpr HideFlags kCaretHideFlags = HideFlags(52);

// Signed remainder to the nearest whole number, from -0.5 up to but not including 0.5: 2.25 gives
// 0.25, 2.75 gives -0.25, and a tie such as 2.5 rounds up and gives -0.5.
float SignedDistanceToWhole(float v)
{
    return v - std::floor(v + 0.5f);
}
} // namespace

// Builds the text to show without touching m_Value, so an unfinished input method composition
// appears in the label but is not yet part of the value.
managed::String* InputField::DisplayString()
{
    std::u16string display(View(m_Value));
    const std::u16string_view composition = View(Input::get_compositionString());
    // The anchor is clamped because it may lie outside the current text. Value "abc" with anchor 1
    // and composition "x" gives "axbc"; anchor 9 would append it.
    if (!composition.empty())
        display.insert(size_t(std::clamp(m_Anchor, 0, int32_t(display.size()))), composition);
    // Masking comes after the insertion, so composed characters are hidden too: "axbc" becomes
    // four mask characters. The length stays the same, which keeps caret indices valid for the
    // masked text.
    if (m_InputKind == InputKind::Password)
        display.assign(display.size(), m_MaskCharacter);
    return Make(display);
}

// Brings label, placeholder, visible range and caret in line with the current value. It does
// nothing without a label and a font, since the text could not be measured.
void InputField::RefreshLabel()
{
    if (!Object::op_Implicit(m_TextGraphic) || !Object::op_Implicit(m_TextGraphic->GetFont()) || m_RefreshingLabel)
        return;
    // Set for the whole update, so a call that arrives while the label is being changed returns at
    // the guard above instead of recursing.
    m_RefreshingLabel = true;
    // Typed text is never markup: a tag the player types shows as typed instead of restyling it.
    if (m_TextGraphic->GetRichText())
        m_TextGraphic->SetRichText(false);
    managed::String* display = DisplayString();
    const bool empty = Length(display) == 0;
    if (Object::op_Implicit(m_Placeholder))
        m_Placeholder->set_enabled(empty);
    // Outside editing the scroll position is dropped and the range starts again from the first
    // character; the fit below may still shorten its end to the box.
    if (!m_Editing)
    {
        m_VisibleStart = 0;
        m_VisibleEnd = Length(m_Value);
    }
    if (!empty)
    {
        Rect rect = m_TextGraphic->GetRectTransform()->get_rect();
        TextSettings settings = m_TextGraphic->BuildSettings(rect.GetSizeVector());
        // Text beyond the rectangle must be generated as well, because the fit needs line and
        // character measures for parts that are scrolled out of view.
        settings.generateOutOfBounds = true;
        GetInputTextGenerator()->Populate(display, settings);
        // Must follow Populate: the fit reads its lines and widths from the generator filled just
        // above.
        FitVisibleRange(GetFocusIndex());
        const int32_t length = Length(display);
        // The range is forced into the display string before slicing, with the end never before
        // the start. For length 10, a range of 12 to 15 becomes 10 to 10 and gives an empty slice
        // rather than an invalid one.
        const int32_t start = std::clamp(m_VisibleStart, 0, length);
        const int32_t end = std::clamp(std::min(m_VisibleEnd, length), start, length);
        display = Make(View(display).substr(size_t(start), size_t(end - start)));
        ShowCaret();
    }
    m_TextGraphic->SetText(display);
    // Queued for empty text too, since the caret has to move when the last character goes.
    MarkCaretDirty();
    m_RefreshingLabel = false;
}

// Adjusts the visible range so that it holds the caret, moving it as little as the line mode
// allows. With no generated lines there is nothing to measure and the old range stays.
void InputField::FitVisibleRange(int32_t caret)
{
    TextGenerator* g = GetInputTextGenerator();
    if (g->get_lineCount() < 1)
        return;
    Rect extents = g->get_rectExtents();
    if (IsMultiLine())
        FitMultiLineRange(caret, extents.m_Height);
    else
        FitSingleLineRange(caret, extents.m_Width);
}

// Scrolls by whole lines. A caret past the range pins the bottom to the caret's line and fills
// upward; otherwise the top line is kept, or moved up to the caret, and the range fills downward.
// Line tops fall as the line index grows, so a span's height is its first top minus its last
// bottom.
void InputField::FitMultiLineRange(int32_t caret, float height)
{
    TextGenerator* g = GetInputTextGenerator();
    managed::List<UILineInfo>* lines = g->Lines();
    const int32_t count = lines->get_Count();
    const int32_t caretLine = LineOfCharacter(caret, g);
    if (caret > m_VisibleEnd)
    {
        m_VisibleEnd = LineEndIndex(g, caretLine);
        const float bottom = lines->get_Item(caretLine).topY - float(lines->get_Item(caretLine).height);
        int32_t startLine = caretLine;
        for (int32_t k = caretLine - 1; k >= 0; --k)
        {
            if (lines->get_Item(k).topY - bottom > height)
                break;
            startLine = k;
        }
        m_VisibleStart = LineStartIndex(g, startLine);
        return;
    }
    if (m_VisibleStart > caret)
        m_VisibleStart = LineStartIndex(g, caretLine);
    int32_t startLine = LineOfCharacter(m_VisibleStart, g);
    const float top = lines->get_Item(startLine).topY;
    float bottom = top - float(lines->get_Item(startLine).height);
    int32_t endLine = startLine;
    while (endLine < count - 1)
    {
        const UILineInfo next = lines->get_Item(endLine + 1);
        // bottom is updated before the test, so after a break it belongs to the first line that
        // did not fit. The upward loop below then exceeds the height at once and leaves the start
        // alone; it gains lines only when this loop ran out of text.
        bottom = next.topY - float(next.height);
        if (top - bottom > height)
            break;
        ++endLine;
    }
    m_VisibleEnd = LineEndIndex(g, endLine);
    // The range grows upward only when the text ends inside the box.
    for (int32_t k = startLine - 1; k >= 0; --k)
    {
        if (lines->get_Item(k).topY - bottom > height)
            break;
        startLine = k;
    }
    m_VisibleStart = LineStartIndex(g, startLine);
}

// A character is shown while the accumulated width stays at or below the rectangle's width.
void InputField::FitSingleLineRange(int32_t caret, float width)
{
    TextGenerator* g = GetInputTextGenerator();
    managed::List<UICharInfo>* characters = g->Characters();
    const int32_t visible = std::min(g->VisibleCharacterCount(), characters->get_Count());
    // The text may have become shorter since the last fit, and the loops below use this value as a
    // character index.
    if (m_VisibleEnd > visible)
        m_VisibleEnd = visible;
    float used = 0.0f;
    // The range is rebuilt backward from the caret when the caret lies past its end, or sits right
    // at the end of scrolled text. The second case lets deletion at the end bring earlier
    // characters back into view.
    if (m_VisibleEnd < caret || (m_VisibleEnd == caret && m_VisibleStart > 0))
    {
        m_VisibleEnd = caret;
        m_VisibleStart = caret;
        // With width 30, characters 10 wide and a caret at 5 beyond an old end of 3, characters 4,
        // 3 and 2 fit and the start becomes 2. The min keeps the index inside the measured
        // characters.
        for (int32_t i = std::min(caret, visible) - 1; i >= 0; --i)
        {
            const float w = characters->get_Item(i).charWidth;
            if (used + w > width)
                break;
            used += w;
            m_VisibleStart = i;
        }
    }
    else
    {
        // The start moves left just far enough to reach the caret; otherwise it is kept, and the
        // end is measured afresh from it.
        if (m_VisibleStart > caret)
            m_VisibleStart = caret;
        m_VisibleEnd = m_VisibleStart;
    }
    // Fills what room is left to the right. After a backward fit, used already holds the width of
    // the characters before the caret, so the total still respects the rectangle; in the other
    // branch it starts at 0.
    while (m_VisibleEnd < visible)
    {
        used += characters->get_Item(m_VisibleEnd).charWidth;
        if (used > width)
            break;
        ++m_VisibleEnd;
    }
}

// True when both ends of the selection lie within the visible range, with its two bounds included.
bool InputField::IsSelectionVisible()
{
    const int32_t caret = GetCaretIndex();
    const int32_t focus = GetFocusIndex();
    return !(m_VisibleStart > caret || m_VisibleStart > focus || m_VisibleEnd < caret || m_VisibleEnd < focus);
}

// Makes the caret solid and restarts the blink phase from now, so it stays on for the first half
// period after each refresh instead of vanishing while the player types.
void InputField::ShowCaret()
{
    if (!m_Editing)
        return;
    m_CaretVisible = true;
    m_BlinkStart = Time::get_unscaledTime();
    StartBlink();
}

// Keeps at most one blink coroutine running: m_BlinkRoutine is the marker, and BlinkStep clears it
// when blinking ends. A rate of zero or below means a caret that is constantly on.
void InputField::StartBlink()
{
    if (!m_Editing)
        return;
    if (m_BlinkRate > 0.0f)
    {
        if (m_BlinkRoutine == nullptr)
            m_BlinkRoutine = StartCoroutine(BlinkRoutine());
    }
    else
        m_CaretVisible = true;
}

bool InputField::BlinkStep()
{
    if (!m_Editing || !(m_BlinkRate > 0.0f))
    {
        // Cleared before the coroutine ends, so that a later StartBlink can start a new one.
        m_BlinkRoutine = nullptr;
        return false;
    }
    // The rate is in blinks per second. At rate 2 the period is 0.5 and the caret is on for the
    // first 0.25: 0.6 seconds after the start leaves 0.1, on; 0.8 leaves 0.3, off.
    const float period = 1.0f / m_BlinkRate;
    const bool on = std::fmod(Time::get_unscaledTime() - m_BlinkStart, period) < period * 0.5f;
    if (on != m_CaretVisible)
    {
        m_CaretVisible = on;
        // A selection is drawn without looking at m_CaretVisible, so a blink would rebuild an
        // identical mesh.
        if (!HasSelection())
            MarkCaretDirty();
    }
    return true;
}

managed::IEnumerator* InputField::BlinkRoutine()
{
    auto* routine = managed::New<InputFieldBlink>();
    routine->owner = this;
    return reinterpret_cast<managed::IEnumerator*>(routine);
}

// Defers the mesh work to the canvas rebuild, so several changes before it lead to one caret built
// from the final state.
void InputField::MarkCaretDirty()
{
    CanvasRebuildQueue::RegisterForGraphicRebuild(reinterpret_cast<CanvasElement*>(this));
}

// Other stages are ignored; the caret waits for the late pre-render stage because it reads the
// label's generated lines and characters.
void InputField::Rebuild(CanvasUpdateStage stage)
{
    if (stage == CanvasUpdateStage::LatePreRender)
        RebuildCaret();
}

// Where the system keyboard shows its own text box, the field draws no caret.
void InputField::RebuildCaret()
{
    if (!ShouldHideNativeInput())
        return;
    // The caret object is created on first need. Without a label there is no parent to put it
    // under, and the rebuild ends at the next check.
    if (!Object::op_Implicit(m_CaretRenderer) && Object::op_Implicit(m_TextGraphic))
        CreateCaretObject();
    if (!Object::op_Implicit(m_CaretRenderer))
        return;
    Mesh* mesh = GetCaretMesh();
    FillCaretMesh(mesh);
    m_CaretRenderer->SetMesh(mesh);
}

// Creates the object that carries the caret mesh as a sibling of the label. Sharing the parent
// lets SyncCaretTransform copy local values unchanged.
void InputField::CreateCaretObject()
{
    GameObject* self = get_gameObject();
    std::string name = self->get_name()->ToUTF8();
    name += kCaretSuffix;
    auto* caret = managed::New<GameObject>(&GameObject::ConstructNamed, managed::String::NewFromUTF8(name));
    caret->set_hideFlags(kCaretHideFlags);
    caret->get_transform()->SetParent(m_TextGraphic->get_transform()->get_parent());
    // Needs the parent to be set first. As first sibling the object is drawn before the label, so
    // the selection colour lies behind the glyphs.
    caret->get_transform()->SetAsFirstSibling();
    caret->set_layer(self->get_layer());
    m_CaretTransform = caret->AddComponent<RectTransform>();
    m_CaretRenderer = caret->AddComponent<CanvasRenderer>();
    // A white texture leaves the vertex colours as they are, so caret and selection show their
    // exact colour.
    m_CaretRenderer->SetMaterial(Canvas::GetDefaultCanvasMaterial(), Graphic::GetWhiteTexture());
    // Keeps a layout group on the parent from reserving a slot for the caret object.
    caret->AddComponent<LayoutElement>()->set_ignoreLayout(true);
    SyncCaretTransform();
}

// Lays the caret object exactly over the label, so that positions from the label's generator can
// be used directly as mesh positions. Nothing is written when all values already match.
void InputField::SyncCaretTransform()
{
    if (!Object::op_Implicit(m_TextGraphic) || !Object::op_Implicit(m_CaretTransform))
        return;
    RectTransform* label = m_TextGraphic->GetRectTransform();
    RectTransform* caret = m_CaretTransform;
    const bool differs = Vector3::op_Inequality(caret->get_localPosition(), label->get_localPosition())
        || Quaternion::op_Inequality(caret->get_localRotation(), label->get_localRotation())
        || Vector3::op_Inequality(caret->get_localScale(), label->get_localScale())
        || Vector2::op_Inequality(caret->get_anchorMin(), label->get_anchorMin())
        || Vector2::op_Inequality(caret->get_anchorMax(), label->get_anchorMax())
        || Vector2::op_Inequality(caret->get_anchoredPosition(), label->get_anchoredPosition())
        || Vector2::op_Inequality(caret->get_sizeDelta(), label->get_sizeDelta())
        || Vector2::op_Inequality(caret->get_pivot(), label->get_pivot());
    if (!differs)
        return;
    caret->set_localPosition(label->get_localPosition());
    caret->set_localRotation(label->get_localRotation());
    caret->set_localScale(label->get_localScale());
    caret->set_anchorMin(label->get_anchorMin());
    caret->set_anchorMax(label->get_anchorMax());
    caret->set_anchoredPosition(label->get_anchoredPosition());
    caret->set_sizeDelta(label->get_sizeDelta());
    caret->set_pivot(label->get_pivot());
}

// Fills the mesh with a caret when both selection ends coincide, and with selection quads
// otherwise. Outside editing the builder stays empty, which clears what was drawn before.
void InputField::FillCaretMesh(Mesh* mesh)
{
    VertexHelper* builder = VertexHelper::New();
    // Gives the builder back on every way out of the function, including an exception.
    struct Release
    {
        VertexHelper* builder;
        ~Release() { builder->Release(); }
    } release {builder};
    if (m_Editing && Object::op_Implicit(m_TextGraphic))
    {
        Rect r = m_TextGraphic->GetRectTransform()->get_rect();
        const Vector2 extents = r.GetSizeVector();
        const Vector2 pivot = Text::AnchorPivot(m_TextGraphic->GetAlignment());
        const Vector2 reference {
            Mathf::Interpolate(r.m_XMin, r.GetMaxX(), pivot.x), Mathf::Interpolate(r.m_YMin, r.GetMaxY(), pivot.y)};
        const Vector2 adjusted = m_TextGraphic->SnapPointToPixels(reference);
        // The fraction left after snapping the label's alignment point to pixels. Both quad
        // builders add it to every corner, so caret and selection get the same shift.
        const Vector2 offset {SignedDistanceToWhole(adjusted.x - reference.x + extents.x * pivot.x),
            SignedDistanceToWhole(adjusted.y - reference.y + extents.y * pivot.y)};
        if (GetCaretIndex() == GetFocusIndex())
            BuildCaretQuad(builder, offset);
        else
            BuildSelectionQuads(builder, offset);
    }
    builder->FillMesh(mesh);
}

void InputField::BuildCaretQuad(VertexHelper* builder, Vector2 offset)
{
    if (!m_CaretVisible)
        return;
    if (m_CaretVertices == nullptr)
        CreateCaretVertices();
    const auto thickness = float(m_CaretThickness);
    // Converts to an index into the slice the label shows: caret 12 with a visible start of 10 is
    // character 2. A caret before the slice counts as 0.
    const int32_t i = std::max(0, GetCaretIndex() - m_VisibleStart);
    TextGenerator* g = m_TextGraphic->GetGenerator();
    if (g == nullptr || g->get_lineCount() == 0)
        return;
    const float ppu = LabelPixelsPerUnit();
    managed::List<UICharInfo>* characters = g->Characters();
    float x = i < characters->get_Count() ? characters->get_Item(i).cursorPos.x : 0.0f;
    // Generator values are in pixels and the mesh is in label units, so positions and heights are
    // divided by pixels per unit: cursor 120 at 2 pixels per unit gives 60. The clamp that follows
    // keeps the caret from starting beyond the right edge.
    x /= ppu;
    Rect r = m_TextGraphic->GetRectTransform()->get_rect();
    x = std::min(x, r.GetMaxX());
    const UILineInfo line = g->Lines()->get_Item(LineOfCharacter(i, g));
    const float top = line.topY / ppu;
    const float bottom = top - float(line.height) / ppu;
    const Color32 colour = Color32::FromColor(GetCaretColor());
    const Vector2 corners[4] = {{x, bottom}, {x + thickness, bottom}, {x + thickness, top}, {x, top}};
    UIVertex* vertices = m_CaretVertices->Data();
    // Colour and position change with each build; the other vertex data stays as
    // CreateCaretVertices set it.
    for (int32_t k = 0; k < 4; ++k)
    {
        vertices[k].color = colour;
        vertices[k].position = {corners[k].x + offset.x, corners[k].y + offset.y, 0.0f};
    }
    builder->AddQuad(m_CaretVertices);
    Input::set_compositionCursorPos({x, float(Screen::get_height()) - top});
}

// Prepares the four vertices that every later caret quad reuses, which avoids a new managed array
// at each blink.
void InputField::CreateCaretVertices()
{
    m_CaretVertices = managed::ArrayOf<UIVertex>::New(4);
    for (int32_t k = 0; k < 4; ++k)
    {
        UIVertex vertex = UIVertex::simpleVert;
        vertex.uv0 = {0.0f, 0.0f};
        m_CaretVertices->Data()[k] = vertex;
    }
}

// Emits one quad for each line the selection touches. The caret may lie on either side of the
// focus, so the indices are ordered first; end is exclusive and last is the final selected
// character.
void InputField::BuildSelectionQuads(VertexHelper* builder, Vector2 offset)
{
    const int32_t a = std::max(0, GetCaretIndex() - m_VisibleStart);
    const int32_t b = std::max(0, GetFocusIndex() - m_VisibleStart);
    int32_t start = std::min(a, b);
    const int32_t end = std::max(a, b);
    const int32_t last = end - 1;
    TextGenerator* g = m_TextGraphic->GetGenerator();
    if (g == nullptr || g->get_lineCount() == 0)
        return;
    managed::List<UILineInfo>* lines = g->Lines();
    managed::List<UICharInfo>* characters = g->Characters();
    const float ppu = LabelPixelsPerUnit();
    Rect r = m_TextGraphic->GetRectTransform()->get_rect();
    int32_t line = LineOfCharacter(start, g);
    int32_t lineEnd = LineEndIndex(g, line);
    const Color32 colour = Color32::FromColor(m_SelectionColor);
    for (int32_t i = start; i < end && i < characters->get_Count(); ++i)
    {
        // A quad closes at the end of a line or of the selection. For 3 to 12 with line ends at 7
        // and 15, it closes at 7, covering 3 to 7, and at 11, covering 8 to 11.
        if (i != last && i != lineEnd)
            continue;
        const UILineInfo info = lines->get_Item(std::clamp(line, 0, lines->get_Count() - 1));
        const float left = characters->get_Item(start).cursorPos.x / ppu;
        const float top = info.topY / ppu;
        float right = (characters->get_Item(i).cursorPos.x + characters->get_Item(i).charWidth) / ppu;
        const float bottom = top - float(info.height) / ppu;
        // A right edge outside the box on either side is replaced by the box's right edge.
        if (right > r.GetMaxX() || right < r.m_XMin)
            right = r.GetMaxX();
        // Taken before the corners are added, so the triangle indices refer to this quad's own
        // four vertices.
        const int32_t n = builder->get_currentVertCount();
        const Vector2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        for (const Vector2& corner : corners)
            builder->AddVert({corner.x + offset.x, corner.y + offset.y, 0.0f}, colour, {0.0f, 0.0f});
        builder->AddTriangle(n, n + 1, n + 2);
        builder->AddTriangle(n + 2, n + 3, n);
        start = i + 1;
        ++line;
        lineEnd = LineEndIndex(g, line);
    }
}

// The first step turns the caret on and yields; later steps hand over to BlinkStep. Once that
// reports the end, owner is dropped and all further calls return false.
bool InputFieldBlink::MoveNext()
{
    if (owner == nullptr)
        return false;
    if (!started)
    {
        started = true;
        owner->m_CaretVisible = true;
        return true;
    }
    if (!owner->BlinkStep())
    {
        owner = nullptr;
        return false;
    }
    return true;
}

// The blink cannot be rewound; StartBlink makes a new routine instead.
void InputFieldBlink::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "Specified method is not supported.");
}
} // namespace RadirEngine::UI
