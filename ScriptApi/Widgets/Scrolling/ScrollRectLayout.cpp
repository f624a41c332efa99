// The scroll view's boxes, its scroll bars and the viewport layout.
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Widgets/Controls/Scrollbar.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"

#include <cmath>
#include <limits>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// The box gets depth 0 and sits at z 0, so comparing it with other boxes is meaningful in x and y
// only.
Bounds BoundsOfRect(Rect rect)
{
    Bounds bounds;
    const Vector2 centre = rect.GetCenter();
    bounds.Construct({centre.x, centre.y, 0.0f}, {rect.m_Width, rect.m_Height, 0.0f});
    return bounds;
}

// A bar that fails the object test yields nullptr, so the result can be stored as it is and tested
// later.
RectTransform* RectOf(Scrollbar* bar)
{
    return Object::op_Implicit(bar) ? static_cast<RectTransform*>(bar->GetComponent<RectTransform>()) : nullptr;
}

// A bar missing, or one whose rect hangs under the scroll view itself.
bool IsChildOrAbsent(RectTransform* rect, Transform* own)
{
    return !Object::op_Implicit(rect) || Object::op_Equality(rect->get_transform()->get_parent(), own);
}
} // namespace

// The two handled stages sit on either side of the layout: the first prepares what
// SetLayoutHorizontal and SetLayoutVertical read, the second works from their result. The order
// within the second matters, because UpdateScrollbars divides the boxes that UpdateBounds stores
// and UpdatePrevData copies them last.
void ScrollRect::Rebuild(CanvasUpdateStage stage)
{
    if (stage == CanvasUpdateStage::Prelayout)
        UpdateCachedData();
    if (stage != CanvasUpdateStage::PostLayout)
        return;
    UpdateBounds();
    // With no overshoot, each bar's size is the plain ratio of view to content.
    UpdateScrollbars({0.0f, 0.0f});
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

// Asks for a layout only. Changes that affect the cached bar rects, expand flags or bar sizes must
// go through SetDirtyCaching instead.
void ScrollRect::SetDirty()
{
    if (IsActiveComponent(this))
        LayoutRebuildEntry::MarkForRebuild(GetRectTransform());
}

// The pre-layout stage refreshes the expand flags and bar sizes that the layout step reads.
void ScrollRect::SetDirtyCaching()
{
    if (!IsActiveComponent(this))
        return;
    CanvasRebuildQueue::RegisterForLayoutRebuild(reinterpret_cast<CanvasElement*>(this));
    LayoutRebuildEntry::MarkForRebuild(GetRectTransform());
}

void ScrollRect::UpdateCachedData()
{
    Transform* own = get_transform();
    m_HorizontalScrollbarRect = RectOf(m_HorizontalScrollbar);
    m_VerticalScrollbarRect = RectOf(m_VerticalScrollbar);
    // Expansion works by anchoring the viewport and the bars to the scroll view's own rect, so it
    // is allowed only if the viewport and each bar present are direct children of it. One bar
    // parented elsewhere turns off expansion for both axes.
    const bool viewIsChild = Object::op_Equality(GetViewRect()->get_transform()->get_parent(), own);
    const bool allChildren = viewIsChild && IsChildOrAbsent(m_HorizontalScrollbarRect, own)
        && IsChildOrAbsent(m_VerticalScrollbarRect, own);
    m_HorizontalExpand = allChildren && Object::op_Implicit(m_HorizontalScrollbarRect)
        && m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_VerticalExpand = allChildren && Object::op_Implicit(m_VerticalScrollbarRect)
        && m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    // The sizes are cached even when the bar does not expand; a missing bar counts as 0.
    m_HorizontalBarHeight
        = Object::op_Implicit(m_HorizontalScrollbarRect) ? m_HorizontalScrollbarRect->get_rect().m_Height : 0.0f;
    m_VerticalBarWidth
        = Object::op_Implicit(m_VerticalScrollbarRect) ? m_VerticalScrollbarRect->get_rect().m_Width : 0.0f;
}

// The content's four world corners in the view rect's space.
Bounds ScrollRect::GetBounds()
{
    if (!Object::op_Implicit(m_Content))
        return Bounds {};
    constexpr float kMax = std::numeric_limits<float>::max();
    // Starting from an inverted box makes the first corner replace both limits, whatever its sign.
    Vector3 minimum {kMax, kMax, kMax};
    Vector3 maximum {-kMax, -kMax, -kMax};
    // The view box is built from the view's own rect, so the world corners must be brought into
    // that same space before the two boxes can be compared.
    Matrix4x4 toLocal = GetViewRect()->get_worldToLocalMatrix();
    m_Content->GetWorldCorners(m_Corners);
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 point = toLocal.MultiplyPoint3x4((*m_Corners)[i]);
        minimum = Vector3::ComponentMin(point, minimum);
        maximum = Vector3::ComponentMax(point, maximum);
    }
    Bounds bounds;
    // A zero-sized box at the minimum, grown to take in the maximum, spans exactly from one to the
    // other.
    bounds.Construct(minimum, Vector3::ZeroVector());
    bounds.Encapsulate(maximum);
    return bounds;
}

// Content smaller than the view counts as a box of the view's size placed around it by its
// pivot, so a short list rests where its pivot puts it.
void ScrollRect::UpdateBounds()
{
    m_ViewBounds = BoundsOfRect(GetViewRect()->get_rect());
    m_ContentBounds = GetBounds();
    if (!Object::op_Implicit(m_Content))
        return;
    Vector3 size = m_ContentBounds.get_size();
    Vector3 centre = m_ContentBounds.get_center();
    const Vector3 viewSize = m_ViewBounds.get_size();
    const Vector2 pivot = m_Content->get_pivot();
    // For a view 100 high spanning -50 to 50 and content 40 high with pivot y 1 and centre y 30,
    // the excess is 60. The centre moves to 30 - 60 * 0.5 = 0 and the height becomes 100, so the
    // top edge stays at 50 and the box grows downwards. A pivot of 0.5 leaves the centre alone. An
    // axis on which the content is larger is not touched.
    const float excessX = viewSize.x - size.x;
    const float excessY = viewSize.y - size.y;
    if (excessX > 0.0f)
    {
        centre.x -= excessX * (pivot.x - 0.5f);
        size.x = viewSize.x;
    }
    if (excessY > 0.0f)
    {
        centre.y -= excessY * (pivot.y - 0.5f);
        size.y = viewSize.y;
    }
    m_ContentBounds.set_size(size);
    m_ContentBounds.set_center(centre);
}

// 0: the content's lower (left) edge on the view's; 1: the upper (right) edges.
float ScrollRect::NormalizedPositionOn(int32_t axis)
{
    // Asking for a position therefore overwrites both stored boxes, with small content already
    // padded to the view's size.
    UpdateBounds();
    const Vector3 contentSize = m_ContentBounds.get_size();
    const Vector3 viewSize = m_ViewBounds.get_size();
    const float content = axis == 0 ? contentSize.x : contentSize.y;
    const float view = axis == 0 ? viewSize.x : viewSize.y;
    const float viewMin = axis == 0 ? m_ViewBounds.get_min().x : m_ViewBounds.get_min().y;
    const float contentMin = axis == 0 ? m_ContentBounds.get_min().x : m_ContentBounds.get_min().y;
    // Content no larger than the view has no range to scroll through, and dividing by the
    // difference would divide by zero when the sizes are equal. The answer is then one end or the
    // other.
    if (content <= view)
        return viewMin > contentMin ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -50 to 250, this is (0 + 50) / (300 - 100) =
    // 0.25. The result is not clamped, so content pulled past a limit gives a value below 0 or
    // above 1.
    return (viewMin - contentMin) / (content - view);
}

float ScrollRect::GetHorizontalNormalizedPosition()
{
    return NormalizedPositionOn(0);
}

float ScrollRect::GetVerticalNormalizedPosition()
{
    return NormalizedPositionOn(1);
}

// Works on the stored boxes without refreshing them, so callers must measure first. Outside play
// mode the answer is always true.
bool ScrollRect::HorizontalScrollingNeeded()
{
    if (!Application::get_isPlaying())
        return true;
    // The 0.01 of slack absorbs rounding: content 100.005 wide in a view of 100 does not ask for a
    // bar.
    return m_ContentBounds.get_size().x > m_ViewBounds.get_size().x + 0.01f;
}

bool ScrollRect::VerticalScrollingNeeded()
{
    if (!Application::get_isPlaying())
        return true;
    return m_ContentBounds.get_size().y > m_ViewBounds.get_size().y + 0.01f;
}

void ScrollRect::UpdatePrevData()
{
    m_PrevPosition = Object::op_Implicit(m_Content) ? m_Content->get_anchoredPosition() : Vector2 {0.0f, 0.0f};
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// While the content is pulled past a limit the bar shrinks by the overshoot.
void ScrollRect::UpdateScrollbars(Vector2 offset)
{
    // Both sizes are copied before the position getters below run UpdateBounds, so the two bars
    // are sized from the same measurement.
    const Vector3 contentSize = m_ContentBounds.get_size();
    const Vector3 viewSize = m_ViewBounds.get_size();
    if (Object::op_Implicit(m_HorizontalScrollbar))
    {
        // With a view of 100, content of 400 and an offset of 20 in either direction, the size is
        // (100 - 20) / 400 = 0.2 instead of 0.25. Content without width gets a full bar rather
        // than a division by zero.
        m_HorizontalScrollbar->SetSize(
            contentSize.x > 0.0f ? Mathf::ClampUnit((viewSize.x - std::fabs(offset.x)) / contentSize.x) : 1.0f);
        Scrollbar::SetOf(m_HorizontalScrollbar, GetHorizontalNormalizedPosition(), true);
    }
    if (Object::op_Implicit(m_VerticalScrollbar))
    {
        m_VerticalScrollbar->SetSize(
            contentSize.y > 0.0f ? Mathf::ClampUnit((viewSize.y - std::fabs(offset.y)) / contentSize.y) : 1.0f);
        Scrollbar::SetOf(m_VerticalScrollbar, GetVerticalNormalizedPosition(), true);
    }
}

// Permanent bars are left as they are. The others are switched only when their own active flag
// differs from what is needed, so repeated calls with unchanged boxes do not call SetActive again.
void ScrollRect::UpdateScrollbarVisibility()
{
    if (Object::op_Implicit(m_VerticalScrollbar) && m_VerticalScrollbarVisibility != ScrollbarVisibility::Permanent)
    {
        GameObject* bar = m_VerticalScrollbar->get_gameObject();
        const bool needed = VerticalScrollingNeeded();
        if (bar->get_activeSelf() != needed)
            bar->SetActive(needed);
    }
    if (Object::op_Implicit(m_HorizontalScrollbar) && m_HorizontalScrollbarVisibility != ScrollbarVisibility::Permanent)
    {
        GameObject* bar = m_HorizontalScrollbar->get_gameObject();
        const bool needed = HorizontalScrollingNeeded();
        if (bar->get_activeSelf() != needed)
            bar->SetActive(needed);
    }
}

// Unlike UpdateBounds, this keeps the content's real size and does not pad it to the view.
void ScrollRect::MeasureViewAndContent()
{
    m_ViewBounds = BoundsOfRect(m_ViewRect->get_rect());
    m_ContentBounds = GetBounds();
}

// The viewport fills the scroll view, then gives up the room of each expanding bar that is
// needed; the content is laid out again whenever the viewport's width changed.
void ScrollRect::SetLayoutHorizontal()
{
    // Cleared before the early return, so the entries of the previous pass go even when neither
    // bar expands any more.
    m_Tracker.Clear();
    if (!m_HorizontalExpand && !m_VerticalExpand)
        return;
    RectTransform* view = GetViewRect();
    m_Tracker.Add(this, view, kDrivenViewRect);
    // Anchors at the parent's two corners with no size delta and no offset make the viewport match
    // the scroll view's rect, which is the starting point for the subtractions below.
    view->set_anchorMin({0.0f, 0.0f});
    view->set_anchorMax({1.0f, 1.0f});
    view->set_sizeDelta({0.0f, 0.0f});
    view->set_anchoredPosition({0.0f, 0.0f});
    LayoutRebuildEntry::ForceRebuildNow(m_Content);
    MeasureViewAndContent();
    // The vertical bar goes first because it takes width, and a narrower viewport can change the
    // content's height. A bar 20 wide with a spacing of 2 gives a size delta of -22.
    if (m_VerticalExpand && VerticalScrollingNeeded())
    {
        view->set_sizeDelta({-(m_VerticalBarWidth + m_VerticalScrollbarSpacing), view->get_sizeDelta().y});
        LayoutRebuildEntry::ForceRebuildNow(m_Content);
        MeasureViewAndContent();
    }
    if (m_HorizontalExpand && HorizontalScrollingNeeded())
    {
        // Only the height shrinks here, so the content is measured again without a new layout.
        view->set_sizeDelta({view->get_sizeDelta().x, -(m_HorizontalBarHeight + m_HorizontalScrollbarSpacing)});
        MeasureViewAndContent();
    }
    // The horizontal bar took room and now the content needs vertical scrolling as well.
    const Vector2 sizeDelta = view->get_sizeDelta();
    // A zero x means the vertical bar has not taken its room yet, and a negative y means the
    // horizontal one has. Take a view of 200 by 100, content of 250 by 95 and a horizontal bar 10
    // high without spacing: 95 fits in 100 at first, but not in the remaining 90.
    if (m_VerticalExpand && VerticalScrollingNeeded() && sizeDelta.x == 0.0f && sizeDelta.y < 0.0f)
        view->set_sizeDelta({-(m_VerticalBarWidth + m_VerticalScrollbarSpacing), sizeDelta.y});
}

void ScrollRect::SetLayoutVertical()
{
    // The bars are placed from the boxes measured last. The boxes are read again afterwards
    // because the final step of SetLayoutHorizontal can narrow the viewport without measuring it.
    UpdateScrollbarLayout();
    m_ViewBounds = BoundsOfRect(GetViewRect()->get_rect());
    m_ContentBounds = GetBounds();
}

// Each bar spans its whole side and stops short of the other only while both are shown.
void ScrollRect::UpdateScrollbarLayout()
{
    // The flags are crossed on purpose: the horizontal bar's length depends on whether the
    // vertical bar takes room, and the other way round. Only the x parts are driven here, and the
    // y parts are written back as read.
    if (m_VerticalExpand && Object::op_Implicit(m_HorizontalScrollbar))
    {
        RectTransform* bar = m_HorizontalScrollbarRect;
        m_Tracker.Add(this, bar, kDrivenBarX);
        bar->set_anchorMin({0.0f, bar->get_anchorMin().y});
        bar->set_anchorMax({1.0f, bar->get_anchorMax().y});
        bar->set_anchoredPosition({0.0f, bar->get_anchoredPosition().y});
        const float width = VerticalScrollingNeeded() ? -(m_VerticalBarWidth + m_VerticalScrollbarSpacing) : 0.0f;
        bar->set_sizeDelta({width, bar->get_sizeDelta().y});
    }
    // The mirror case, driving only the y parts of the vertical bar.
    if (m_HorizontalExpand && Object::op_Implicit(m_VerticalScrollbar))
    {
        RectTransform* bar = m_VerticalScrollbarRect;
        m_Tracker.Add(this, bar, kDrivenBarY);
        bar->set_anchorMin({bar->get_anchorMin().x, 0.0f});
        bar->set_anchorMax({bar->get_anchorMax().x, 1.0f});
        bar->set_anchoredPosition({bar->get_anchoredPosition().x, 0.0f});
        const float height
            = HorizontalScrollingNeeded() ? -(m_HorizontalBarHeight + m_HorizontalScrollbarSpacing) : 0.0f;
        bar->set_sizeDelta({bar->get_sizeDelta().x, height});
    }
}
} // namespace RadirEngine::UI
