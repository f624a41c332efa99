#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"

#include <vector>

struct GUIEvent;

// One nested rectangle: its visible part in absolute coordinates (already cut by the parent), the
// rectangle as pushed, and the offsets that map local coordinates onto it.
struct GUIClipEntry
{
    Rectf physical;
    Rectf pushed;
    Vector2f scrollOffset;
    Vector2f renderOffset;
};

// The nested groups of one display's GUI pass. The top entry decides what the event's mouse
// position means (local coordinates), whether the mouse is inside, and during a repaint the
// device transform and the shader clip rectangle that cut everything drawn to its visible part.
class GUIClipStack
{
public:
    GUIClipStack();

    void BeginPass(GUIEvent& event);
    void EndPass(GUIEvent& event);
    void Push(GUIEvent& event, const Rectf& rect, Vector2f scrollOffset, Vector2f renderOffset, bool resetOffset);
    void Pop(GUIEvent& event);
    void SetMatrix(GUIEvent& event, const Matrix4x4f& matrix);
    // Empties the stack without the balance check (a pass ended by an exception).
    void Clear() { m_Entries.clear(); }

    // The point in the top entry's local coordinates; (0, 0) on an empty stack.
    Vector2f Unclip(Vector2f point) const;

    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInside() const { return m_MouseInside; }
    size_t GetCount() const { return m_Entries.size(); }
    const GUIClipEntry& GetTop() const { return m_Entries.back(); }
    const GUIClipEntry& GetEntry(size_t index) const { return m_Entries[index]; }

private:
    void Apply(GUIEvent& event);
    void SetDeviceTransform(const GUIClipEntry& top);
    Vector2f UnclipAbsolute(Vector2f absolute) const;

    std::vector<GUIClipEntry> m_Entries;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsolutePreviousMousePosition;
    Rectf m_VisibleRect;
    bool m_MouseInside = false;
};

// The shader clip rectangle: everything drawn with the GUI materials is cut to `rect` (local
// coordinates) through the built-in matrix "_GUIClipTextureMatrix" and the 16 x 16 clip texture.
void SetGUIClipRect(const Rectf& rect);
const Rectf& GetGUIClipRect();
// The matrix that maps local (x, y) onto the clip texture for `rect`.
Matrix4x4f MakeGUIClipTextureMatrix(const Rectf& rect);
