/*
 * Moves a scroll view by integrating a speed each frame and writing the result back as a
 * normalized position. Start measures the scrollable range, and Position converts the view's 0 to
 * 1 value into canvas units with it. Update picks the end to head for, and the drag handlers
 * override that choice with the direction of the player's drag. The range is measured once, so
 * content that changes height later is not taken into account.
 */
#include "Game/Flow/Screens/AutoScrollView.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"

#include <cmath>

namespace Game
{
using RadirEngine::Mathf;

void AutoScrollView::Construct()
{
    maxSpeed = 40.0f;
    acceleration = 10.0f;
}

void AutoScrollView::Start()
{
    scrollRect = GetComponent<RadirEngine::UI::ScrollRect>();
    ownRect = GetComponent<RadirEngine::RectTransform>();
    RadirEngine::RectTransform* content = scrollRect->GetContent();
    // Content 1500 high in a view of 600 gives a range of 900; content that fits gives 0, not a
    // negative range.
    range = Mathf::MaxFloat(0.0f, content->get_rect().m_Height - ownRect->get_rect().m_Height);
}

// The first enable comes before Start: the scroll view is taken here then, instead of raising
// a null reference.
void AutoScrollView::OnEnable()
{
    // The list restarts from rest at the top, which is vertical position 1.
    speed = 0.0f;
    if (!SceneSetup::IsLive(scrollRect))
        scrollRect = GetComponent<RadirEngine::UI::ScrollRect>();
    if (SceneSetup::IsLive(scrollRect))
        scrollRect->SetNormalizedPosition({0.0f, 1.0f});
}

float AutoScrollView::Position()
{
    return scrollRect->GetVerticalNormalizedPosition() * range;
}

void AutoScrollView::HandleBeginDrag(RadirEngine::UI::PointerEventRecord* /*eventData*/)
{
    dragging = true;
    dragStartPosition = Position();
}

// It keeps going the way the player pushed it.
void AutoScrollView::HandleEndDrag(RadirEngine::UI::PointerEventRecord* /*eventData*/)
{
    dragging = false;
    // A drag that ends where it began counts as downward and heads for 0.
    targetEnd = dragStartPosition < Position() ? range : 0.0f;
}

void AutoScrollView::Update()
{
    if (dragging || std::fabs(scrollRect->GetVelocity().y) >= 0.5f)
    {
        // Zeroed on each held frame, so the drift picks up from rest instead of jumping back to
        // its old speed.
        speed = 0.0f;
        return;
    }
    const float position = Position();
    if (position >= range)
        targetEnd = 0.0f;
    else if (position <= 0.0f)
        targetEnd = range;
    const float dt = RadirEngine::Time::get_deltaTime();
    // targetEnd is either 0 or range, so comparing with the middle yields the direction. Speed
    // carries through a turn: at the default values, going from -40 to 40 takes 8 s.
    speed += targetEnd > range / 2.0f ? dt * acceleration : -dt * acceleration;
    speed = Mathf::ClampFloat(speed, -maxSpeed, maxSpeed);
    // The guard avoids dividing by a zero or tiny range; such a list is held at 0.
    scrollRect->SetNormalizedPosition({0.0f, range > 1.0f ? (position + speed * dt) / range : 0.0f});
}

RADIR_MANAGED_CLASS(AutoScrollView, RadirEngine::MonoBehaviour, kGameNamespace, "AutoScrollView")
{
    builder.AddInterface<RadirEngine::UI::BeginDragHandler>();
    builder.AddInterface<RadirEngine::UI::EndDragHandler>();
    RADIR_FIELD(maxSpeed);
    RADIR_FIELD(acceleration);
    RADIR_FIELD(scrollRect).Private();
    RADIR_FIELD(ownRect).Private();
    RADIR_FIELD(speed).Private();
    RADIR_FIELD(targetEnd).Private();
    RADIR_FIELD(range).Private();
    RADIR_FIELD(dragging).Private();
    RADIR_FIELD(dragStartPosition).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(HandleBeginDrag).Virtual();
    RADIR_METHOD(HandleEndDrag).Virtual();
    RADIR_METHOD(Position).Private();
}
} // namespace Game
