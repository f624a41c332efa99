/*
 * Builds the blank form and the text form of a ray cast hit, and registers the record's fields
 * with the scripting runtime. Validity gates the text: DescribeText asks IsValid first and reads
 * names, camera and priorities from a record whose raycaster and object are both alive. Describe
 * turns the same text into a managed string.
 */
#include "ScriptApi/Widgets/EventSystem/RaycastHitRecord.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <sstream>

namespace RadirEngine::UI
{
std::string NameForText(managed::Object* object)
{
    auto* engineObject = static_cast<RadirEngine::Object*>(object);
    // Tested before the name is read, so a destroyed object behind a non-null reference gives
    // "Null" as well.
    if (!RadirEngine::Object::op_Implicit(engineObject))
        return "Null";
    managed::String* name = engineObject->get_name();
    // A live object with a null name string gives empty text, not "Null".
    return name != nullptr ? name->ToUTF8() : "";
}

bool RaycastHitRecord::IsValid()
{
    return RadirEngine::Object::op_Implicit(module) && RadirEngine::Object::op_Implicit(m_GameObject);
}

void RaycastHitRecord::Clear()
{
    *this = Cleared();
}

RaycastHitRecord RaycastHitRecord::Cleared()
{
    // The empty braces zero every field, so the normal is the one value left to set.
    RaycastHitRecord record {};
    record.worldNormal = Vector3::UpVector();
    return record;
}

std::string RaycastHitRecord::DescribeText()
{
    // This also guards the module-> call below, which needs a live raycaster.
    if (!IsValid())
        return "";
    std::ostringstream text;
    text << "Name: " << NameForText(m_GameObject) << "\n";
    text << "module: " << NameForText(module) << "\n";
    text << "module camera: " << NameForText(module->get_gameObject()->GetComponent<Camera>()) << "\n";
    text << "distance: " << distance << "\n";
    text << "index: " << index << "\n";
    text << "depth: " << depth << "\n";
    text << "worldNormal: (" << worldNormal.x << ", " << worldNormal.y << ", " << worldNormal.z << ")\n";
    text << "worldPosition: (" << worldPosition.x << ", " << worldPosition.y << ", " << worldPosition.z << ")\n";
    text << "screenPosition: (" << screenPosition.x << ", " << screenPosition.y << ")\n";
    // Read through the virtual slots, so a derived raycaster's own priorities are printed; the
    // plain getters would give kLowestPriority.
    text << "module.sortOrderPriority: " << RaycasterBase::SortOrderPriorityOf(module) << "\n";
    text << "module.renderOrderPriority: " << RaycasterBase::RenderOrderPriorityOf(module) << "\n";
    text << "sortingLayer: " << sortingLayer << "\n";
    text << "sortingOrder: " << sortingOrder;
    return text.str();
}

managed::String* RaycastHitRecord::Describe()
{
    return managed::String::NewFromUTF8(DescribeText().c_str());
}

RADIR_MANAGED_STRUCT(RaycastHitRecord, kWidgetsNamespace, "RaycastHitRecord")
{
    RADIR_FIELD(m_GameObject).Private();
    RADIR_FIELD(module);
    RADIR_FIELD(distance);
    RADIR_FIELD(index);
    RADIR_FIELD(depth);
    RADIR_FIELD(sortingLayer);
    RADIR_FIELD(sortingOrder);
    RADIR_FIELD(worldPosition);
    RADIR_FIELD(worldNormal);
    RADIR_FIELD(screenPosition);
    RADIR_METHOD(GetGameObject);
    RADIR_METHOD(SetGameObject);
    RADIR_METHOD(IsValid);
    RADIR_METHOD(Clear);
    RADIR_METHOD(Describe);
}
} // namespace RadirEngine::UI
