/*
 * Keeps a single heap table of managed class pointers behind a getter that builds it on demand.
 * The first build also registers a build and a clear callback, through which the table is later
 * replaced or dropped. Every build frees the previous table first, so a reference from the getter
 * must not be held across a rebind.
 */
#include "Runtime/Physics2D/ScriptBindings/Physics2DManagedTypes.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingClassLookup.h"

#include <new>

namespace
{
constexpr const char* kPhysics2DEngineAssembly = "RadirEngine.dll";

Physics2DManagedTypes* s_Physics2DTypes = nullptr;
bool s_Physics2DTypesRegistered = false;

void ClearPhysics2DManagedTypes()
{
    if (s_Physics2DTypes == nullptr)
        return;
    // The table was placed by hand in labelled memory, so it is destroyed and freed in two steps
    // instead of with delete.
    s_Physics2DTypes->~Physics2DManagedTypes();
    FreeLabeled(s_Physics2DTypes, kMemScriptManager);
    s_Physics2DTypes = nullptr;
}

void BuildPhysics2DManagedTypes()
{
    ClearPhysics2DManagedTypes();
    void* memory = MallocLabeled(
        sizeof(Physics2DManagedTypes), alignof(Physics2DManagedTypes), kMemScriptManager, 0, __FILE__, __LINE__);
    s_Physics2DTypes = new (memory) Physics2DManagedTypes();
    LookupPhysics2DManagedTypes(*s_Physics2DTypes);
}
} // namespace

void LookupPhysics2DManagedTypes(Physics2DManagedTypes& types)
{
    types.collision = RequireScriptingClass(kPhysics2DEngineAssembly, "RadirEngine", "Collision2D");
    types.contactPoint = FindScriptingClass(kPhysics2DEngineAssembly, "RadirEngine", "ContactPoint2D");
    types.hit = FindScriptingClass(kPhysics2DEngineAssembly, "RadirEngine", "RaycastHit2D");
}

const Physics2DManagedTypes& GetPhysics2DManagedTypes()
{
    if (s_Physics2DTypes != nullptr)
        return *s_Physics2DTypes;
    BuildPhysics2DManagedTypes();
    // The flag outlives a clear, so a later rebuild through this getter does not register the
    // callbacks twice.
    if (!s_Physics2DTypesRegistered)
    {
        s_Physics2DTypesRegistered = true;
        RegisterManagedClassTable(&BuildPhysics2DManagedTypes, &ClearPhysics2DManagedTypes);
    }
    return *s_Physics2DTypes;
}
