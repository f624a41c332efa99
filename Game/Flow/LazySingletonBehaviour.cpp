/*
 * Describes the open generic type that every closed LazySingletonBehaviour descriptor refers to;
 * the `1 suffix is .NET's mark for one type parameter.
 */
#include "Game/Flow/LazySingletonBehaviour.h"

namespace Game
{
const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<LazySingletonBehaviourDefinition>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<LazySingletonBehaviourDefinition, RadirEngine::MonoBehaviour>(
            kGameNamespace, "LazySingletonBehaviour`1", 1, managed::kTypeAbstract);
    return descriptor;
}
} // namespace Game
