#include "ScriptApi/Widgets/Controls/Selectable.h"

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"

#include <cmath>
#include <limits>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
RectTransform* RectOf(Transform* transform)
{
    if (managed::IsInstanceOf(transform, managed::ClassOf<RectTransform>()))
        return static_cast<RectTransform*>(transform);
    return nullptr;
}

bool SearchesHorizontally(NavigationMode mode)
{
    return (static_cast<int32_t>(mode) & 1) != 0;
}

bool SearchesVertically(NavigationMode mode)
{
    return (static_cast<int32_t>(mode) & 2) != 0;
}
} // namespace

Selectable* Selectable::NeighbourLeft()
{
    if (m_Navigation.m_Mode == NavigationMode::Explicit)
        return m_Navigation.m_SelectOnLeft;
    if (!SearchesHorizontally(m_Navigation.m_Mode))
        return nullptr;
    return SearchNeighbour(Quaternion::op_MultiplyVector(get_transform()->get_rotation(), Vector3::LeftVector()));
}

Selectable* Selectable::NeighbourRight()
{
    if (m_Navigation.m_Mode == NavigationMode::Explicit)
        return m_Navigation.m_SelectOnRight;
    if (!SearchesHorizontally(m_Navigation.m_Mode))
        return nullptr;
    return SearchNeighbour(Quaternion::op_MultiplyVector(get_transform()->get_rotation(), Vector3::RightVector()));
}

Selectable* Selectable::NeighbourUp()
{
    if (m_Navigation.m_Mode == NavigationMode::Explicit)
        return m_Navigation.m_SelectOnUp;
    if (!SearchesVertically(m_Navigation.m_Mode))
        return nullptr;
    return SearchNeighbour(Quaternion::op_MultiplyVector(get_transform()->get_rotation(), Vector3::UpVector()));
}

Selectable* Selectable::NeighbourDown()
{
    if (m_Navigation.m_Mode == NavigationMode::Explicit)
        return m_Navigation.m_SelectOnDown;
    if (!SearchesVertically(m_Navigation.m_Mode))
        return nullptr;
    return SearchNeighbour(Quaternion::op_MultiplyVector(get_transform()->get_rotation(), Vector3::DownVector()));
}

// Every enabled control in front of this one's edge scores cos(angle) / distance: the nearest one
// most in line with the direction wins; the first in the registry keeps a tie.
Selectable* Selectable::SearchNeighbour(Vector3 direction)
{
    const Vector3 d = Vector3::UnitVectorOf(direction);
    Transform* own = get_transform();
    const Vector3 local = Quaternion::op_MultiplyVector(Quaternion::Inverse(own->get_rotation()), d);
    const Vector3 origin = own->TransformPoint(RectEdgePoint(RectOf(own), {local.x, local.y}));
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    // The count is read again each time round: a handler may enable or disable controls.
    managed::List<Selectable*>* all = GetAll();
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        Selectable* candidate = all->get_Item(i);
        if (Object::SameEngineObject(candidate, this) || Object::SameEngineObject(candidate, nullptr))
            continue;
        if (!CanInteractOf(candidate) || candidate->m_Navigation.m_Mode == NavigationMode::None)
            continue;
        Transform* transform = candidate->get_transform();
        Vector3 centre = Vector3::ZeroVector();
        if (RectTransform* rect = RectOf(transform))
        {
            const Rect r = rect->get_rect();
            centre = {r.m_XMin + r.m_Width / 2.0f, r.m_YMin + r.m_Height / 2.0f, 0.0f};
        }
        const Vector3 v = Vector3::op_Subtraction(transform->TransformPoint(centre), origin);
        const float dot = Vector3::DotProduct(d, v);
        if (dot <= 0.0f)
            continue;
        const float score = dot / Vector3::SquaredLengthOf(v);
        if (score > bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

Vector3 Selectable::RectEdgePoint(RectTransform* rect, Vector2 direction)
{
    if (rect == nullptr)
        return Vector3::ZeroVector();
    if (direction.x * direction.x + direction.y * direction.y >= 9.9999994e-11f)
    {
        const float larger = std::fmax(std::fabs(direction.x), std::fabs(direction.y));
        direction = {direction.x / larger, direction.y / larger};
    }
    const Rect r = rect->get_rect();
    return {r.m_XMin + r.m_Width / 2.0f + r.m_Width * direction.x * 0.5f,
        r.m_YMin + r.m_Height / 2.0f + r.m_Height * direction.y * 0.5f, 0.0f};
}

void Selectable::HandleMove(NavigationEventData* eventData)
{
    Selectable* target = nullptr;
    switch (eventData->GetMoveDirection())
    {
    case MoveDirection::Left:
        target = NeighbourLeftOf(this);
        break;
    case MoveDirection::Up:
        target = NeighbourUpOf(this);
        break;
    case MoveDirection::Right:
        target = NeighbourRightOf(this);
        break;
    case MoveDirection::Down:
        target = NeighbourDownOf(this);
        break;
    default:
        return;
    }
    MoveSelectionTo(eventData, target);
}

void Selectable::MoveSelectionTo(EventData* eventData, Selectable* target)
{
    if (!Object::op_Implicit(target) || !IsActiveComponent(target))
        return;
    eventData->SetSelectedObject(target->get_gameObject());
}
} // namespace RadirEngine::UI
