#include "Game/Flow/Screens/SnapScroller.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"

namespace Game
{
using RadirEngine::Mathf;
using RadirEngine::Vector2;

namespace
{
constexpr float kSamePositionSquared = 0.00001f;
} // namespace

void SnapScroller::Construct()
{
    snapSpeed = 8.0f;
}

Vector2 SnapScroller::ViewportSize()
{
    auto* rect = GetComponent<RadirEngine::RectTransform>();
    if (!SceneSetup::IsLive(rect))
        return Vector2::ZeroVector();
    const RadirEngine::Rect r = rect->get_rect();
    return {r.m_Width, r.m_Height};
}

float SnapScroller::ContentWidth()
{
    if (!SceneSetup::IsLive(scrollRect))
        return 0.0f;
    RadirEngine::RectTransform* content = scrollRect->GetContent();
    return SceneSetup::IsLive(content) ? content->get_rect().m_Width : 0.0f;
}

float SnapScroller::ContentOffset()
{
    if (!SceneSetup::IsLive(scrollRect))
        return 0.0f;
    return (ContentWidth() - ViewportSize().x) * scrollRect->GetHorizontalNormalizedPosition();
}

// Content no wider than the view cannot scroll: every page sits at 0 (and nothing divides by 0).
float SnapScroller::PagePosition(int32_t page, float pageWidth)
{
    const float range = ContentWidth() - ViewportSize().x;
    if (range <= 0.0f)
        return 0.0f;
    return static_cast<float>(page) * pageWidth / range;
}

void SnapScroller::SetPosition(float x, float y)
{
    SceneSetup::Present(scrollRect)->SetNormalizedPosition({x, y});
}

Vector2 SnapScroller::Position()
{
    return SceneSetup::Present(scrollRect)->GetNormalizedPosition();
}

void SnapScroller::SetTarget(float x)
{
    target = x;
    snapping = true;
}

void SnapScroller::HandleBeginDrag(RadirEngine::UI::PointerEventRecord*)
{
    dragging = true;
}

void SnapScroller::HandleEndDrag(RadirEngine::UI::PointerEventRecord*)
{
    dragging = false;
}

void SnapScroller::AnimateTo(Continuation* then, float x, float y, float duration)
{
    snapping = false;
    StopAllCoroutines();
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(SnapScrollEase::New(this, then, {x, y}, duration)));
}

void SnapScroller::Update()
{
    if (!snapping || dragging || !SceneSetup::IsLive(scrollRect))
        return;
    const float k = RadirEngine::Time::get_deltaTime() * snapSpeed;
    const Vector2 now = scrollRect->GetNormalizedPosition();
    scrollRect->SetNormalizedPosition({Mathf::Interpolate(now.x, target, k), Mathf::Interpolate(now.y, 0.0f, k)});
}

Vector2 SnapScroller::Ease(float t, Vector2 b, Vector2 c, float d)
{
    float s = t / (d / 2.0f);
    if (s < 1.0f)
        return Vector2::op_Addition(Vector2::op_Multiply(c, 0.5f * s * s * s), b);
    s -= 2.0f;
    return Vector2::op_Addition(Vector2::op_Multiply(c, 0.5f * (s * s * s + 2.0f)), b);
}

SnapScrollEase* SnapScrollEase::New(
    SnapScroller* scroller, SnapScroller::Continuation* then, Vector2 end, float duration)
{
    auto* ease = managed::New<SnapScrollEase>();
    ease->scroller = scroller;
    ease->then = then;
    ease->end = end;
    ease->duration = duration;
    return ease;
}

bool SnapScrollEase::Finish(bool setEnd)
{
    if (setEnd)
        scroller->SetPosition(end.x, end.y);
    state = 2;
    current_ = nullptr;
    if (then != nullptr)
        then->Invoke();
    return false;
}

bool SnapScrollEase::MoveNext()
{
    if (state == 2)
        return false;
    if (state == 0)
    {
        start = scroller->Position();
        if (Vector2::SquaredLengthOf(Vector2::op_Subtraction(end, start)) < kSamePositionSquared)
            return Finish(false);
        change = Vector2::op_Subtraction(end, start);
        elapsed = 0.0f;
        state = 1;
    }
    if (elapsed >= duration)
        return Finish(true);
    // A drag end or a page button took over: the chain goes on from where the strip is.
    if (scroller->snapping)
        return Finish(false);
    const Vector2 at = SnapScroller::Ease(elapsed, start, change, duration);
    scroller->SetPosition(at.x, at.y);
    elapsed += RadirEngine::Time::get_deltaTime();
    current_ = managed::New<RadirEngine::WaitForEndOfFrame>();
    return true;
}

RADIR_MANAGED_CLASS(SnapScroller, RadirEngine::MonoBehaviour, kGameNamespace, "SnapScroller")
{
    builder.AddInterface<RadirEngine::UI::BeginDragHandler>();
    builder.AddInterface<RadirEngine::UI::EndDragHandler>();
    RADIR_FIELD(scrollRect);
    RADIR_FIELD(snapSpeed);
    RADIR_FIELD(target).Private();
    RADIR_FIELD(dragging).Private();
    RADIR_FIELD(snapping).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(ViewportSize);
    RADIR_METHOD(ContentOffset);
    RADIR_METHOD(PagePosition);
    RADIR_METHOD(SetPosition);
    RADIR_METHOD(get_Target);
    RADIR_METHOD(SetTarget);
    RADIR_METHOD(HandleBeginDrag).Virtual();
    RADIR_METHOD(HandleEndDrag).Virtual();
    RADIR_METHOD(AnimateTo);
}

RADIR_MANAGED_CLASS(SnapScrollEase, managed::Object, kGameNamespace, "SnapScrollEase")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(scroller).Private();
    RADIR_FIELD(then).Private();
    RADIR_FIELD(start).Private();
    RADIR_FIELD(change).Private();
    RADIR_FIELD(end).Private();
    RADIR_FIELD(duration).Private();
    RADIR_FIELD(elapsed).Private();
    RADIR_FIELD(state).Private();
    RADIR_FIELD(current_).Private();
}
} // namespace Game
