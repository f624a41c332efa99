/*
 * Collects the event system's script classes into one definition and adds them to the engine's
 * script image. Argument-free classes are listed as complete types, while those with one to four
 * arguments appear as generic definitions. The list is a function-local static, built on the first
 * call and reused afterwards.
 */
#include "ScriptApi/Events/EventsRegistration.h"

#include "Runtime/Mono/EngineScriptImage.h"
#include "ScriptApi/Events/EventCallList.h"
#include "ScriptApi/Events/PersistentEventCallGroup.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Events/StoredArgumentEventCall.h"

namespace RadirEngine::Events
{
// Declares one type parameter and derives from the one-argument runtime call definition. The
// static descriptor gives every caller the same reference, so the class keeps a single identity.
const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<StoredArgumentEventCallDefinition>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<StoredArgumentEventCallDefinition, RuntimeEventCallDefinition<1>>(
            kEventsNamespace, "StoredArgumentEventCall`1", 1);
    return descriptor;
}

void AddEventScriptClasses()
{
    static const managed::ImageDefinition classes = managed::MakeImageDefinition<EventAction<>,
        EventActionDefinition<1>, EventActionDefinition<2>, EventActionDefinition<3>, EventActionDefinition<4>,
        PersistentCallMode, EventCallState, PersistentCallArguments, PersistentEventCall, PersistentEventCallGroup,
        EventCallBase, RuntimeEventCall<>, RuntimeEventCallDefinition<1>, RuntimeEventCallDefinition<2>,
        RuntimeEventCallDefinition<3>, RuntimeEventCallDefinition<4>, StoredArgumentEventCallDefinition, EventCallList,
        SerializableEventBase, SerializableEvent<>, SerializableEventDefinition<1>, SerializableEventDefinition<2>,
        SerializableEventDefinition<3>, SerializableEventDefinition<4>>(kEngineScriptImageName);
    AddEngineScriptClasses(classes.classes, classes.classCount);
}
} // namespace RadirEngine::Events
