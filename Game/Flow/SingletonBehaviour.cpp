/*
 * Holds the parts of the singleton base that don't depend on its type argument: the two log texts,
 * which take the class as a parameter, and the descriptor of the open generic type that the closed
 * types' descriptors refer to.
 */
#include "Game/Flow/SingletonBehaviour.h"

#include "ScriptApi/Logging/ScriptLog.h"

#include <string>

namespace Game
{
void ReportSingletonShutDown(const managed::Class* type)
{
    const std::string text = "The singleton " + type->GetFullName()
        + " was already destroyed while the game shut down; no new instance is made and null is returned.";
    RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(text.c_str()));
}

void ReportSingletonDuplicates(const managed::Class* type, int32_t count)
{
    const std::string text = "There are " + std::to_string(count) + " instances of the singleton " + type->GetFullName()
        + "; the first one found is used. Reopening the scene might fix it.";
    RadirEngine::ScriptLog::Error(managed::String::NewFromUTF8(text.c_str()));
}

const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<SingletonBehaviourDefinition>)
{
    // Built on the first call and shared afterwards. The name's suffix and the argument 1 both
    // give the number of type parameters, so they have to agree.
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<SingletonBehaviourDefinition, RadirEngine::MonoBehaviour>(
            kGameNamespace, "SingletonBehaviour`1", 1, managed::kTypeAbstract);
    return descriptor;
}
} // namespace Game
