/*
 * Ties a raycaster's enabled state to its place in the registry, and gives callers static helpers
 * that reach a derived class's overrides. The helpers go through the managed virtual slots because
 * these methods are declared without C++ virtual, so a direct call would run the base body. For
 * the two abstract operations that base body raises a missing-method error.
 */
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterRegistry.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <sstream>

namespace RadirEngine::UI
{
void RaycasterBase::Raycast(PointerEventRecord*, managed::List<RaycastHitRecord>*)
{
    managed::RaiseMissingMethod("Raycast");
}

Camera* RaycasterBase::GetEventCamera()
{
    managed::RaiseMissingMethod("GetEventCamera");
}

void RaycasterBase::OnEnable()
{
    // The base is enabled before the raycaster is listed. OnDisable mirrors this: the raycaster
    // leaves the list before the base's disable step runs.
    ComponentBase::OnEnable();
    RaycasterRegistry::Add(this);
}

void RaycasterBase::OnDisable()
{
    RaycasterRegistry::Remove(this);
    ComponentBase::OnDisable();
}

managed::String* RaycasterBase::Describe()
{
    std::ostringstream text;
    text << "Name: " << NameForText(get_gameObject()) << "\n";
    // Goes through EventCameraOf, since calling GetEventCamera directly would raise here. A
    // raycaster without a camera prints "Null".
    text << "eventCamera: " << NameForText(EventCameraOf(this)) << "\n";
    text << "sortOrderPriority: " << SortOrderPriorityOf(this) << "\n";
    text << "renderOrderPriority: " << RenderOrderPriorityOf(this);
    return managed::String::NewFromUTF8(text.str().c_str());
}

void RaycasterBase::RaycastWith(
    RaycasterBase* raycaster, PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results)
{
    managed::CallVirtual<&RaycasterBase::Raycast>(raycaster, pointer, results);
}

Camera* RaycasterBase::EventCameraOf(RaycasterBase* raycaster)
{
    return managed::CallVirtual<&RaycasterBase::GetEventCamera>(raycaster);
}

int32_t RaycasterBase::SortOrderPriorityOf(RaycasterBase* raycaster)
{
    // A direct call would return kLowestPriority whatever the derived class says.
    return managed::CallVirtual<&RaycasterBase::get_sortOrderPriority>(raycaster);
}

int32_t RaycasterBase::RenderOrderPriorityOf(RaycasterBase* raycaster)
{
    return managed::CallVirtual<&RaycasterBase::get_renderOrderPriority>(raycaster);
}

RADIR_MANAGED_CLASS(RaycasterBase, ComponentBase, kWidgetsNamespace, "RaycasterBase")
{
    builder.Abstract();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(Raycast).Abstract();
    RADIR_METHOD(GetEventCamera).Abstract();
    // Still registered so that scripts using it keep working; the attribute carries the message
    // naming the two replacements.
    RADIR_METHOD(get_priority).Virtual().Obsolete<&RaycasterBase::kPriorityObsolete>();
    RADIR_METHOD(get_sortOrderPriority).Virtual();
    RADIR_METHOD(get_renderOrderPriority).Virtual();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(Describe);
}
} // namespace RadirEngine::UI
