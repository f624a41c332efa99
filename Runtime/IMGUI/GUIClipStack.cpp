/*
 * Nests clip rectangles for one display and keeps three things in step with the top one: the
 * event's mouse position, the visible rectangle and, during a repaint, the device projection.
 * BeginPass saves the absolute mouse position and starts from a single top-level entry. Push, Pop
 * and SetMatrix then change the stack or the matrix and go through Apply, which recomputes
 * everything from the saved absolute values, so errors don't build up. EndPass closes the pass.
 * The shader clip rectangle at the end is one global value shared by all displays.
 */
#include "Runtime/IMGUI/GUIClipStack.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/Player/GUIEvent.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Its local coordinates are screen coordinates.
const GUIClipEntry kTopLevelEntry {Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f),
    Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f), Vector2f(10000.0f, 10000.0f), Vector2f(0.0f, 0.0f)};

// The last rectangle given to SetGUIClipRect, whichever display's stack set it.
Rectf gGUIClipRect;

// The GUI matrix may be projective: divide by row 3, a near-zero divisor gives the origin.
Vector2f TransformProjective(const Matrix4x4f& matrix, Vector2f point)
{
    const Vector4f r = matrix.MultiplyVector4(Vector4f(point.x, point.y, 0.0f, 1.0f));
    if (std::fabs(r.w) <= 1e-7f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(r.x / r.w, r.y / r.w);
}

// An active render texture takes precedence over the screen. Without a screen manager the size is
// 1 x 1, so the caller still has something to divide by.
void RenderTargetSize(float& width, float& height)
{
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = float(active->GetWidth());
        height = float(active->GetHeight());
        return;
    }
    ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? float(screen->GetWidth()) : 1.0f;
    height = screen != nullptr ? float(screen->GetHeight()) : 1.0f;
}
} // namespace

GUIClipStack::GUIClipStack()
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

// The event must arrive with absolute coordinates, because its position and delta are saved here
// as the source for every later Apply. Entries left over from an earlier pass are dropped.
void GUIClipStack::BeginPass(GUIEvent& event)
{
    m_AbsoluteMousePosition = event.position;
    m_AbsolutePreviousMousePosition = event.position - event.delta;
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Entries.clear();
    m_Entries.push_back(kTopLevelEntry);
    Apply(event);
}

void GUIClipStack::EndPass(GUIEvent& event)
{
    // Ignored and used events skip the balance check, and an empty stack is then accepted
    // silently.
    if (event.type != kGUIIgnore && event.type != kGUIUsed)
    {
        if (m_Entries.empty())
        {
            RADIR_LOG_ERROR(
                "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        if (m_Entries.size() > 1)
            RADIR_LOG_ERROR(
                "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!m_Entries.empty())
        m_Entries.pop_back();
    // Apply has rewritten both fields in local coordinates. The difference of the saved positions
    // is the delta the event came in with.
    event.position = m_AbsoluteMousePosition;
    event.delta = m_AbsoluteMousePosition - m_AbsolutePreviousMousePosition;
}

// `rect` is in the parent's local coordinates. With `resetOffset` the entry takes its offsets from
// the GUI matrix instead, and `scroll` and the parent's render offset are not used.
void GUIClipStack::Push(GUIEvent& event, const Rectf& rect, Vector2f scroll, Vector2f renderOffset, bool resetOffset)
{
    if (m_Entries.empty())
    {
        RADIR_LOG_ERROR("GUIClip pushing empty stack not allowed.");
        return;
    }
    const GUIClipEntry parent = m_Entries.back();
    const Rectf& p = parent.physical;
    // A rectangle starting left of or above the parent's visible area: the cut part moves into the
    // scroll offset, so local coordinates stay where they were.
    float x = rect.x + p.x + parent.scrollOffset.x;
    // Example: a parent at x 100 with no scroll and a pushed x of -20 give 80. That is cut to 100
    // and the scroll becomes -20, so absolute 100 reads as local 20 and local 0 still lies at 80.
    if (x < p.x)
    {
        scroll.x += x - p.x;
        x = p.x;
    }
    float y = rect.y + p.y + parent.scrollOffset.y;
    if (y < p.y)
    {
        scroll.y += y - p.y;
        y = p.y;
    }
    // The far edges come from the uncut rectangle, so cutting the left or top side shortens the
    // entry instead of moving its right or bottom edge.
    const float right = std::min(parent.scrollOffset.x + p.x + rect.x + rect.width, p.x + p.width);
    const float bottom = std::min(parent.scrollOffset.y + p.y + rect.y + rect.height, p.y + p.height);
    // A rectangle wholly outside the parent ends up with size 0, not a negative one.
    float width = std::max(x, right) - x;
    float height = std::max(y, bottom) - y;
    GUIClipEntry entry;
    entry.pushed = rect;
    if (!resetOffset)
    {
        entry.physical = Rectf(x, y, width, height);
        entry.scrollOffset = scroll;
        entry.renderOffset = parent.renderOffset + renderOffset;
    }
    else
    {
        // Undoes the matrix scale about the rectangle's centre. At scale 2, kx is about 0.5, so a
        // width of 100 becomes 50 and x moves right by 25. The small addend keeps a scale of 0
        // from dividing by zero.
        const float kx = 1.0f / (m_Matrix.Get(0, 0) + 0.000001f);
        const float ky = 1.0f / (m_Matrix.Get(1, 1) + 0.000001f);
        x += width * (1.0f - kx) * 0.5f;
        y += height * (1.0f - ky) * 0.5f;
        entry.scrollOffset = Vector2f(kx * m_Matrix.Get(0, 3), ky * m_Matrix.Get(1, 3));
        entry.physical = Rectf(x, y, width * kx, height * ky);
        entry.renderOffset
            = Vector2f(x + entry.scrollOffset.x + renderOffset.x, y + entry.scrollOffset.y + renderOffset.y);
    }
    m_Entries.push_back(entry);
    Apply(event);
}

void GUIClipStack::Pop(GUIEvent& event)
{
    // The top-level entry can't be popped here; EndPass removes it.
    if (m_Entries.size() < 2)
    {
        RADIR_LOG_ERROR("Invalid GUIClip stack popping");
        return;
    }
    m_Entries.pop_back();
    Apply(event);
}

// A matrix without an inverse is refused and the old pair stays, because mouse positions can't be
// mapped back without the inverse. Outside a pass the matrix is stored and nothing is applied.
void GUIClipStack::SetMatrix(GUIEvent& event, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    if (!InvertMatrixGeneral(matrix, inverse))
    {
        RADIR_LOG_ERROR("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                        "scale by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Entries.empty())
        Apply(event);
}

// Undoes the GUI matrix first and then the entry's offsets, since `physical` is measured before
// the matrix. The stack must not be empty.
Vector2f GUIClipStack::UnclipAbsolute(Vector2f absolute) const
{
    const GUIClipEntry& top = m_Entries.back();
    const Vector3f local = m_InverseMatrix.MultiplyPoint3(Vector3f(absolute.x, absolute.y, 0.0f));
    return Vector2f(local.x - top.physical.x - top.scrollOffset.x, local.y - top.physical.y - top.scrollOffset.y);
}

Vector2f GUIClipStack::Unclip(Vector2f point) const
{
    return m_Entries.empty() ? Vector2f(0.0f, 0.0f) : UnclipAbsolute(point);
}

// Works from the saved absolute positions, not from the event's current ones, so calling it
// repeatedly gives the same result.
void GUIClipStack::Apply(GUIEvent& event)
{
    if (m_Entries.empty())
        return;
    const GUIClipEntry& top = m_Entries.back();
    event.position = UnclipAbsolute(m_AbsoluteMousePosition);
    const Vector3f mouse
        = m_InverseMatrix.MultiplyPoint3(Vector3f(m_AbsoluteMousePosition.x, m_AbsoluteMousePosition.y, 0.0f));
    const Rectf& r = top.physical;
    // The left and top edges count as inside, the right and bottom ones don't, so two adjoining
    // entries can't both hold the mouse.
    m_MouseInside = r.x <= mouse.x && mouse.x < r.x + r.width && r.y <= mouse.y && mouse.y < r.y + r.height;
    // A scroll wheel's delta is not a movement.
    if (event.type != kGUIScrollWheel)
        event.delta = event.position - UnclipAbsolute(m_AbsolutePreviousMousePosition);
    // The visible part in local coordinates. It must be set before SetDeviceTransform, which
    // passes it on as the shader clip rectangle.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, r.width, r.height);
    if (event.type == kGUIRepaint)
        SetDeviceTransform(top);
}

// Puts the whole placement into the projection and leaves the view as identity. Example: on an 800
// wide target the top-level entry has sx 50, so local 0 lands on -500000, the left end of the
// ortho range, and local 800 on -460000, its right end.
void GUIClipStack::SetDeviceTransform(const GUIClipEntry& top)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const float w = std::max(top.physical.width, 0.0f);
    const float h = std::max(top.physical.height, 0.0f);
    float targetWidth = 1.0f;
    float targetHeight = 1.0f;
    RenderTargetSize(targetWidth, targetHeight);
    const float sx = targetWidth > 0.0f ? w / targetWidth : 0.0f;
    const float sy = targetHeight > 0.0f ? h / targetHeight : 0.0f;
    Vector2f p = TransformProjective(
        m_Matrix, Vector2f(top.physical.x - top.renderOffset.x, top.physical.y - top.renderOffset.y));
    p = Vector2f(p.x * sx, p.y * sy);
    Matrix4x4f translation;
    translation.SetTranslate(Vector3f(p.x, p.y, 0.0f));
    Matrix4x4f scale;
    scale.SetScale(Vector3f(sx, sy, 1.0f));
    Matrix4x4f placed;
    MultiplyMatrices4x4(translation, scale, placed);
    Matrix4x4f transform;
    MultiplyMatrices4x4(placed, m_Matrix, transform);
    Vector2f q = TransformProjective(m_Matrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
    q = Vector2f(q.x * sx, q.y * sy);
    const float pixelsPerPoint = GetCurrentGUIState().pixelsPerPoint;
    Matrix4x4f ortho;
    // Bottom and top are passed swapped so that y grows downwards. Dividing by pixelsPerPoint
    // narrows the range: at 2, local 400 already reaches the right edge of an 800 pixel target.
    ortho.SetOrtho(
        q.x, q.x + top.physical.width / pixelsPerPoint, q.y + top.physical.height / pixelsPerPoint, q.y, -1.0f, 100.0f);
    if (GetGraphicsCaps().usesHalfTexelOffset && targetWidth > 0.0f && targetHeight > 0.0f)
    {
        Matrix4x4f halfTexel;
        // Clip space is 2 units wide, so 1 / targetWidth is half a pixel.
        halfTexel.SetTranslate(Vector3f(-1.0f / targetWidth, 1.0f / targetHeight, 0.0f));
        MultiplyMatrices4x4(halfTexel, ortho, ortho);
    }
    Matrix4x4f projection;
    MultiplyMatrices4x4(ortho, transform, projection);
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(Matrix4x4f::identity);
    SetGUIClipRect(m_VisibleRect);
}

// Example: x 10 and width 100 give a scale of 0.00875, so local 10 maps to 0.0625 and local 110 to
// 0.9375. A side of size 0 or less takes an infinite scale instead of a division by zero.
Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect)
{
    // The clip texture's inner 14 x 14 pixels span 0.0625 .. 0.9375.
    const float infinite = std::numeric_limits<float>::infinity();
    const float su = rect.width > 0.0f ? 0.875f / rect.width : infinite;
    const float sv = rect.height > 0.0f ? 0.875f / rect.height : infinite;
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 0) = su;
    // An infinite scale at origin 0 would make the offset 0 x infinity.
    matrix.Get(0, 3) = rect.x != 0.0f ? 0.0625f - rect.x * su : 0.0625f;
    matrix.Get(1, 1) = sv;
    matrix.Get(1, 3) = rect.y != 0.0f ? 0.0625f - rect.y * sv : 0.0625f;
    // Row 2 yields a constant 1, whatever the vertex's z.
    matrix.Get(2, 2) = 0.0f;
    matrix.Get(2, 3) = 1.0f;
    return matrix;
}

void SetGUIClipRect(const Rectf& rect)
{
    // Stored before the device check, so GetGUIClipRect answers without a device too.
    gGUIClipRect = rect;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Once found, the index is kept for later calls.
    static int index = -1;
    if (index < 0 && !FindBuiltinMatrix("_GUIClipTextureMatrix", index))
        return;
    device->GetBuiltinParams().matrices[index] = MakeGUIClipTextureMatrix(rect);
}

const Rectf& GetGUIClipRect()
{
    return gGUIClipRect;
}
