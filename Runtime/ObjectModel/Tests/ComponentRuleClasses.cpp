#include "Runtime/ObjectModel/Tests/ComponentRuleClasses.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/ComponentRequirements.h"

RADIR_IMPLEMENT_OBJECT_CLASS(rule_stand_in::MeshFilter)
RADIR_IMPLEMENT_OBJECT_CLASS(rule_stand_in::SpringJoint2D)
RADIR_IMPLEMENT_OBJECT_CLASS(rule_stand_in::Camera)

namespace
{
// Skips an id that already has a record, since a second callback for it would be reported and
// replace the first.
template<class T> void RegisterIfMissing()
{
    if (Object::GetClassInfo(T::kClassID) == nullptr)
        RegisterClassCallbacks(T::kClassID, &T::RegisterClass);
}
} // namespace

void RegisterComponentRuleClasses()
{
    // Callbacks survive a registry rebuild, so they are added once per process, while the rebuild
    // below runs on every call.
    static bool registered = false;
    if (!registered)
    {
        RegisterIfMissing<rule_stand_in::MeshFilter>();
        RegisterIfMissing<rule_stand_in::SpringJoint2D>();
        RegisterIfMissing<rule_stand_in::Camera>();
        registered = true;
    }
    Object::BuildClassRegistry();
    InitializeComponentRequirements();
}
