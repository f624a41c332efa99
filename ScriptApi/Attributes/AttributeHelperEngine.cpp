/*
 * Answers questions about the attributes on a script class: which base forbids a second copy,
 * which components it requires and whether it runs in edit mode. Each query walks the same chain
 * of classes, from the given one up to just below MonoBehaviour, and looks for one attribute type.
 * The attribute classes themselves are registered at the end.
 */
#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "ScriptApi/Attributes/AttributeHelperEngine.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <vector>

namespace RadirEngine
{
namespace
{
// The walk: the class, then its bases, ending before RadirEngine.MonoBehaviour or at the root.
std::vector<managed::Class*> AttributeWalk(managed::SystemType* type)
{
    std::vector<managed::Class*> walk;
    // MonoBehaviour itself is left out of the walk. For a type that does not derive from it the
    // stop is never met, and the loop ends when GetParent returns null.
    const managed::Class* stop = managed::ClassOf<MonoBehaviour>();
    for (managed::Class* klass = managed::ClassFromSystemType(type); klass != nullptr && klass != stop;
         klass = klass->GetParent())
        walk.push_back(klass);
    return walk;
}

managed::SystemType* TypeOfClass(managed::Class* klass)
{
    return static_cast<managed::SystemType*>(klass->GetSystemType());
}
} // namespace

// Registered below as the managed static constructor; it gives each of the three static fields an
// array of length one.
void AttributeHelperEngine::StaticConstruct()
{
    s_UniqueComponent = managed::ArrayOf<UniqueComponentAttribute*>::New(1);
    s_EditModeExecution = managed::ArrayOf<EditModeExecutionAttribute*>::New(1);
    s_RequiredComponents = managed::ArrayOf<RequiredComponentsAttribute*>::New(1);
}

// Returns the marked class itself, not the one asked about, or null when no class in the walk is
// marked. With C derived from B, B from A and A from MonoBehaviour, the walk is C, B, A and is
// read backwards; if A and C are both marked, the result is A.
managed::SystemType* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(managed::SystemType* type)
{
    const std::vector<managed::Class*> walk = AttributeWalk(type);
    // Nearest to MonoBehaviour first.
    for (auto klass = walk.rbegin(); klass != walk.rend(); ++klass)
    {
        if (!(*klass)->GetCustomAttributes(managed::ClassOf<UniqueComponentAttribute>()).empty())
            return TypeOfClass(*klass);
    }
    return nullptr;
}

// Returns null when no class in the walk has the attribute, otherwise the required types, the most
// derived class's first. Duplicates are kept, so a type required by both a class and its base
// appears twice.
managed::ArrayOf<managed::SystemType*>* AttributeHelperEngine::GetRequiredComponents(managed::SystemType* type)
{
    std::vector<managed::SystemType*> types;
    // Records that an attribute was met, which an empty list cannot show: an attribute with three
    // null types yields an empty array, not null.
    bool listed = false;
    for (managed::Class* klass : AttributeWalk(type))
    {
        const managed::RootedObjects attributes
            = klass->GetCustomAttributes(managed::ClassOf<RequiredComponentsAttribute>());
        managed::Class* parent = klass->GetParent();
        for (managed::Object* object : attributes)
        {
            auto* attribute = static_cast<RequiredComponentsAttribute*>(object);
            // One attribute on a class right below MonoBehaviour: its three fields as they are.
            if (!listed && attributes.size() == 1 && parent == managed::ClassOf<MonoBehaviour>())
            {
                // This array always has three elements and may hold nulls, so callers must check
                // each one. A lone attribute naming only X gives [X, null, null]. If a derived
                // class had already listed Y, this branch is skipped and the result is the compact
                // [Y, X].
                auto* result = managed::ArrayOf<managed::SystemType*>::New(3);
                result->Data()[0] = attribute->m_Type0;
                result->Data()[1] = attribute->m_Type1;
                result->Data()[2] = attribute->m_Type2;
                return result;
            }
            // Set before the types are looked at, so that from here on the short form is ruled
            // out, even for a second attribute on the same class.
            listed = true;
            for (managed::SystemType* required : {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2})
            {
                // Unused slots are dropped here, unlike in the three-element form above.
                if (required != nullptr)
                    types.push_back(required);
            }
        }
    }
    if (!listed)
        return nullptr;
    // The length is known only after the whole walk, so the types are gathered in a vector and
    // copied once.
    auto* result = managed::ArrayOf<managed::SystemType*>::New(int64_t(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        result->Data()[i] = types[i];
    return result;
}

// True as soon as one class in the walk has the attribute, so a script class also counts when only
// its base is marked.
bool AttributeHelperEngine::CheckIsEditorScript(managed::SystemType* type)
{
    for (managed::Class* klass : AttributeWalk(type))
    {
        if (!klass->GetCustomAttributes(managed::ClassOf<EditModeExecutionAttribute>()).empty())
            return true;
    }
    return false;
}

RADIR_MANAGED_CLASS(UniqueComponentAttribute, managed::Attribute, "RadirEngine", "UniqueComponentAttribute")
{
    builder.Sealed();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(RequiredComponentsAttribute, managed::Attribute, "RadirEngine", "RequiredComponentsAttribute")
{
    builder.Sealed();
    // GetRequiredComponents reads these three fields directly, in this order, so the order decides
    // how the types are listed.
    RADIR_FIELD(m_Type0).Internal();
    RADIR_FIELD(m_Type1).Internal();
    RADIR_FIELD(m_Type2).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(Construct2);
    RADIR_CONSTRUCTOR(Construct3);
}

RADIR_MANAGED_CLASS(ComponentMenuEntryAttribute, managed::Attribute, "RadirEngine", "ComponentMenuEntryAttribute")
{
    builder.Sealed();
    // The menu path and its order are private: scripts can set them through the two constructors,
    // but no getter is registered.
    RADIR_FIELD(m_MenuPath).Private();
    RADIR_FIELD(m_Order).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithOrder);
}

// A marker without fields; its presence is all it can tell.
RADIR_MANAGED_CLASS(AssemblyIsEditorAssembly, managed::Attribute, "RadirEngine", "AssemblyIsEditorAssembly")
{
    builder.Sealed();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(AttributeHelperEngine, managed::Object, "RadirEngine", "AttributeHelperEngine")
{
    builder.Sealed();
    // Static fields belong to the class and not to an instance; StaticConstruct, registered below
    // them, fills them in.
    RADIR_STATIC_FIELD(s_UniqueComponent).Private();
    RADIR_STATIC_FIELD(s_EditModeExecution).Private();
    RADIR_STATIC_FIELD(s_RequiredComponents).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(GetParentTypeDisallowingMultipleInclusion);
    RADIR_METHOD(GetRequiredComponents);
    RADIR_METHOD(CheckIsEditorScript);
}
} // namespace RadirEngine
