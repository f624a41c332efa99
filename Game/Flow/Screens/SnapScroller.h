#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"

#include <cstdint>

namespace Game
{
// Drives a horizontal scroll view's normalized position: a jump, a glide toward a target, or an
// eased scroll with a continuation. One eased scroll at a time: a new one drops the old one and
// its continuation; a glide target set meanwhile ends it early (the continuation still runs).
struct SnapScroller : RadirEngine::MonoBehaviour
{
    using Continuation = RadirEngine::Events::EventAction<>;

    RadirEngine::UI::ScrollRect* scrollRect;
    float snapSpeed;
    float target;
    bool dragging;
    bool snapping;

    void Construct();
    void Update();

    RadirEngine::Vector2 ViewportSize();
    float ContentOffset();
    float PagePosition(int32_t page, float pageWidth);
    void SetPosition(float x, float y);
    RadirEngine::Vector2 Position();
    float get_Target() const { return target; }
    void SetTarget(float x);
    void HandleBeginDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void HandleEndDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void AnimateTo(Continuation* then, float x, float y, float duration);

    // Cubic ease-in-out of b by c over d at t.
    static RadirEngine::Vector2 Ease(float t, RadirEngine::Vector2 b, RadirEngine::Vector2 c, float d);

private:
    float ContentWidth();
};
RADIR_MANAGED_TYPE(SnapScroller);

// The eased scroll, one frame a step.
struct SnapScrollEase : managed::Object
{
    SnapScroller* scroller;
    SnapScroller::Continuation* then;
    RadirEngine::Vector2 start;
    RadirEngine::Vector2 change;
    RadirEngine::Vector2 end;
    float duration;
    float elapsed;
    int32_t state;
    managed::Object* current_;

    static SnapScrollEase* New(
        SnapScroller* scroller, SnapScroller::Continuation* then, RadirEngine::Vector2 end, float duration);
    bool MoveNext();
    managed::Object* get_Current() { return current_; }
    void Reset() { state = 0; }

private:
    bool Finish(bool setEnd);
};
RADIR_MANAGED_TYPE(SnapScrollEase);
} // namespace Game
