#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
// Interface operations have no body of their own: only implementations are called.
void CanvasElement::Rebuild(CanvasUpdateStage)
{
    managed::RaiseMissingMethod("Rebuild");
}
Transform* CanvasElement::GetTransform()
{
    managed::RaiseMissingMethod("GetTransform");
}
void CanvasElement::LayoutComplete()
{
    managed::RaiseMissingMethod("LayoutComplete");
}
void CanvasElement::GraphicUpdateComplete()
{
    managed::RaiseMissingMethod("GraphicUpdateComplete");
}
bool CanvasElement::IsDestroyed()
{
    managed::RaiseMissingMethod("IsDestroyed");
}

void CanvasElement::RebuildOf(CanvasElement* element, CanvasUpdateStage stage)
{
    managed::CallVirtual<&CanvasElement::Rebuild>(element, stage);
}
Transform* CanvasElement::TransformOf(CanvasElement* element)
{
    return managed::CallVirtual<&CanvasElement::GetTransform>(element);
}
void CanvasElement::LayoutCompleteOf(CanvasElement* element)
{
    managed::CallVirtual<&CanvasElement::LayoutComplete>(element);
}
void CanvasElement::GraphicUpdateCompleteOf(CanvasElement* element)
{
    managed::CallVirtual<&CanvasElement::GraphicUpdateComplete>(element);
}
bool CanvasElement::IsDestroyedOf(CanvasElement* element)
{
    return managed::CallVirtual<&CanvasElement::IsDestroyed>(element);
}

RADIR_MANAGED_ENUM(CanvasUpdateStage, kWidgetsNamespace, "CanvasUpdateStage")

RADIR_MANAGED_INTERFACE(CanvasElement, kWidgetsNamespace, "CanvasElement")
{
    RADIR_METHOD(Rebuild).Abstract();
    RADIR_METHOD(GetTransform).Abstract();
    RADIR_METHOD(LayoutComplete).Abstract();
    RADIR_METHOD(GraphicUpdateComplete).Abstract();
    RADIR_METHOD(IsDestroyed).Abstract();
}
} // namespace RadirEngine::UI
