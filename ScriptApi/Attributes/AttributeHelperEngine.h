#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Attributes/ScriptAttributes.h"

#include <cstdint>

namespace RadirEngine
{
// A script class that allows one instance of itself on a game object.
struct UniqueComponentAttribute : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(UniqueComponentAttribute);

// Up to three component types a script class needs on its game object.
struct RequiredComponentsAttribute : managed::Attribute
{
    managed::SystemType* m_Type0;
    managed::SystemType* m_Type1;
    managed::SystemType* m_Type2;

    void Construct(managed::SystemType* type) { m_Type0 = type; }
    void Construct2(managed::SystemType* type, managed::SystemType* type2)
    {
        m_Type0 = type;
        m_Type1 = type2;
    }
    void Construct3(managed::SystemType* type, managed::SystemType* type2, managed::SystemType* type3)
    {
        m_Type0 = type;
        m_Type1 = type2;
        m_Type2 = type3;
    }
};
RADIR_MANAGED_TYPE(RequiredComponentsAttribute);

// The menu entry a component class is listed under (the UI library's classes carry them).
struct ComponentMenuEntryAttribute : managed::Attribute
{
    managed::String* m_MenuPath;
    int32_t m_Order;

    void Construct(managed::String* menuPath)
    {
        m_MenuPath = menuPath;
        m_Order = 0;
    }
    void ConstructWithOrder(managed::String* menuPath, int32_t order)
    {
        m_MenuPath = menuPath;
        m_Order = order;
    }
};
RADIR_MANAGED_TYPE(ComponentMenuEntryAttribute);

// Marks an assembly that only the editor loads.
struct AssemblyIsEditorAssembly : managed::Attribute
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(AssemblyIsEditorAssembly);

// What the engine asks of a script class's attributes when a component is added. Each member
// walks the class and its bases up to, not including, RadirEngine.MonoBehaviour, and reads only
// the attributes each class declares itself.
struct AttributeHelperEngine : managed::Object
{
    static inline managed::ArrayOf<UniqueComponentAttribute*>* s_UniqueComponent = nullptr;
    static inline managed::ArrayOf<EditModeExecutionAttribute*>* s_EditModeExecution = nullptr;
    static inline managed::ArrayOf<RequiredComponentsAttribute*>* s_RequiredComponents = nullptr;

    static void StaticConstruct();
    static managed::SystemType* GetParentTypeDisallowingMultipleInclusion(managed::SystemType* type);
    static managed::ArrayOf<managed::SystemType*>* GetRequiredComponents(managed::SystemType* type);
    static bool CheckIsEditorScript(managed::SystemType* type);
};
RADIR_MANAGED_TYPE(AttributeHelperEngine);
} // namespace RadirEngine
