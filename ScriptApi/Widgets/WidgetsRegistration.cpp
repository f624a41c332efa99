#include "ScriptApi/Widgets/WidgetsRegistration.h"

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Widgets/Controls/SelectableColors.h"
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"
#include "ScriptApi/Widgets/Pools/IndexedList.h"
#include "ScriptApi/Widgets/Pools/RecyclePool.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/Tweens/ColourTweenRecord.h"
#include "ScriptApi/Widgets/Tweens/TweenDriver.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"

namespace RadirEngine::UI
{
#define RADIR_WIDGETS_GENERIC_DEFINITION(Type, Name, Count)                                                            \
    const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<Type>)                                        \
    {                                                                                                                  \
        static const managed::ClassDescriptor descriptor                                                               \
            = managed::MakeGenericDefinitionDescriptor<Type, managed::Object>(kWidgetsNamespace, Name, Count);         \
        return descriptor;                                                                                             \
    }

RADIR_WIDGETS_GENERIC_DEFINITION(RecyclePoolDefinition, "RecyclePool`1", 1)
RADIR_WIDGETS_GENERIC_DEFINITION(SharedListPoolDefinition, "SharedListPool`1", 1)
RADIR_WIDGETS_GENERIC_DEFINITION(IndexedListDefinition, "IndexedList`1", 1)
RADIR_WIDGETS_GENERIC_DEFINITION(TweenRoutineDefinition, "TweenRoutine`1", 1)
RADIR_WIDGETS_GENERIC_DEFINITION(TweenDriverDefinition, "TweenDriver`1", 1)
#undef RADIR_WIDGETS_GENERIC_DEFINITION

const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<EventFunctionDefinition>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<EventFunctionDefinition, managed::MulticastDelegate>(
            kWidgetsNamespace, "EventFunction`1", 1, managed::kTypeSealed);
    return descriptor;
}

void ReportRepeatRelease()
{
    ScriptLog::Error(
        managed::String::NewFromUTF8("Internal error. Trying to destroy object that is already released to pool."));
}

void ReportTweenWithoutHost()
{
    ScriptLog::Warning(managed::String::NewFromUTF8("The tween driver has no host to run the tween on."));
}
} // namespace RadirEngine::UI

void RegisterWidgets()
{
    using namespace RadirEngine::UI;
    static const managed::ImageDefinition image = managed::MakeImageDefinition<IEventHandler, EventFunctionDefinition,
        EventDispatch, RecyclePoolDefinition, SharedListPoolDefinition, IndexedListDefinition, SelectableColors,
        ColourTweenMode, ColourTweenRecord, FloatTweenRecord, ColourTweenEvent, FloatTweenEvent, TweenRoutineDefinition,
        TweenDriverDefinition, PropertyChangeHelper>(kWidgetsImageName);
    if (managed::Registry::FindImage(kWidgetsImageName) == nullptr)
        managed::Registry::RegisterImage(image);
}
