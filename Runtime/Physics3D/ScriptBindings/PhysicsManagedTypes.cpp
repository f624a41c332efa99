/*
 * Keeps one lazily built table of the managed classes that 3D physics uses. The first
 * GetPhysicsManagedTypes call builds it and registers the build and clear functions as callbacks,
 * so the table can be replaced later; a reference to it is therefore good only until the next
 * clear or build.
 */
#include "Runtime/Physics3D/ScriptBindings/PhysicsManagedTypes.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingClassLookup.h"

#include <new>

namespace
{
constexpr const char* kPhysicsEngineAssembly = "RadirEngine.dll";

PhysicsManagedTypes* s_PhysicsTypes = nullptr;
bool s_PhysicsTypesRegistered = false;

void BuildPhysicsManagedTypes()
{
    ClearPhysicsManagedTypes();
    void* memory = MallocLabeled(
        sizeof(PhysicsManagedTypes), alignof(PhysicsManagedTypes), kMemScriptManager, 0, __FILE__, __LINE__);
    s_PhysicsTypes = new (memory) PhysicsManagedTypes();
    LookupPhysicsManagedTypes(*s_PhysicsTypes);
}
} // namespace

void ClearPhysicsManagedTypes()
{
    if (s_PhysicsTypes == nullptr)
        return;
    // The table was made with placement new, so its destructor is called by hand before the memory
    // goes back under the same label.
    s_PhysicsTypes->~PhysicsManagedTypes();
    FreeLabeled(s_PhysicsTypes, kMemScriptManager);
    s_PhysicsTypes = nullptr;
}

void LookupPhysicsManagedTypes(PhysicsManagedTypes& types)
{
    types.clothSphereColliderPair
        = FindScriptingClass(kPhysicsEngineAssembly, "RadirEngine", "ClothSphereColliderPair");
    types.collision = RequireScriptingClass(kPhysicsEngineAssembly, "RadirEngine", "Collision");
    types.contactPoint = FindScriptingClass(kPhysicsEngineAssembly, "RadirEngine", "ContactPoint");
    types.controllerColliderHit = RequireScriptingClass(kPhysicsEngineAssembly, "RadirEngine", "ControllerColliderHit");
    types.raycastHit = FindScriptingClass(kPhysicsEngineAssembly, "RadirEngine", "RaycastHit");
}

const PhysicsManagedTypes& GetPhysicsManagedTypes()
{
    if (s_PhysicsTypes != nullptr)
        return *s_PhysicsTypes;
    BuildPhysicsManagedTypes();
    if (!s_PhysicsTypesRegistered)
    {
        // A clear doesn't reset this flag, so a later rebuild on demand doesn't register the
        // callbacks twice.
        s_PhysicsTypesRegistered = true;
        RegisterManagedClassTable(&BuildPhysicsManagedTypes, &ClearPhysicsManagedTypes);
    }
    return *s_PhysicsTypes;
}
