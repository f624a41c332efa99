/*
 * Collects the areas among its object's direct children on waking, then answers position lookups
 * by walking that list in order.
 */
#include "Game/Play/Areas/AreaList.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
void AreaList::Awake()
{
    areas = managed::List<AreaZone*>::New();
    RadirEngine::Transform* own = get_transform();
    const int32_t count = own->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        AreaZone* area = own->GetChild(i)->GetComponent<AreaZone>();
        // Children without an AreaZone are skipped, so list indices can differ from child indices.
        if (RadirEngine::Object::op_Implicit(area))
            areas->Add(area);
    }
}

AreaZone* AreaList::FindArea(RadirEngine::Vector3 point)
{
    // The list is null until Awake has run.
    if (areas == nullptr)
        return nullptr;
    for (int32_t i = 0; i < areas->get_Count(); ++i)
    {
        AreaZone* area = areas->get_Item(i);
        const float start = area->get_transform()->get_position().x;
        // Both ends are excluded: an area at x 10 with width 5 holds 12, but neither 10 nor 15.
        if (point.x > start && point.x < start + area->width)
            return area;
    }
    return nullptr;
}

RADIR_MANAGED_CLASS(AreaList, RadirEngine::MonoBehaviour, kGameNamespace, "AreaList")
{
    RADIR_FIELD(areas).Private();
    RADIR_METHOD(FindArea);
    RADIR_METHOD(Awake).Private();
}
} // namespace Game
