/*
 * Makes the objects that stand for types, maps them back to classes, and converts between classes
 * and their assembly-qualified names. NewRuntimeType stores the Type pointer that
 * ClassFromSystemType later follows. FindClassByTypeName splits a name into assembly, namespace
 * and class path, and leaves the search itself to the image.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/Type.h"

#include <cstring>

namespace managed
{
RADIR_MANAGED_CLASS(SystemType, Object, "System", "Type")
{
    builder.Abstract();
}

RADIR_MANAGED_CLASS(RuntimeType, SystemType, "System", "RuntimeType")
{
    builder.Sealed();
}

Object* NewRuntimeType(const Type* type)
{
    auto* object = static_cast<RuntimeType*>(Heap::AllocateRoot(sizeof(RuntimeType)));
    // Clears the whole object before klass and type are set, so no header or field keeps leftover
    // memory.
    std::memset(static_cast<void*>(object), 0, sizeof(RuntimeType));
    object->klass = ClassOf<RuntimeType>();
    object->type = type;
    return object;
}

void FreeRuntimeType(Object* typeObject)
{
    Heap::FreeRoot(typeObject);
}

Class* ClassFromSystemType(Object* typeObject)
{
    // The exact class is compared because the cast below is valid only for a RuntimeType.
    if (typeObject == nullptr || typeObject->klass != ClassOf<RuntimeType>())
        return nullptr;
    return static_cast<RuntimeType*>(typeObject)->type->GetClass();
}

namespace
{
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}
} // namespace

Class* FindClassByTypeName(std::string_view typeName)
{
    // Turns away array, pointer and by-ref names, and generic arguments in brackets, whose inner
    // commas would mislead the split below.
    if (typeName.find_first_of("[]*&") != std::string_view::npos)
        return nullptr;
    const size_t comma = typeName.find(',');
    const std::string_view fullName = Trim(typeName.substr(0, comma));
    Image* image = nullptr;
    if (comma == std::string_view::npos)
    {
        image = Registry::GetCorlib();
    }
    else
    {
        std::string_view assembly = typeName.substr(comma + 1);
        assembly = Trim(assembly.substr(0, assembly.find(',')));
        if (assembly.empty())
            return nullptr;
        image = Registry::FindImage((std::string(assembly) + ".dll").c_str());
    }
    if (image == nullptr || fullName.empty())
        return nullptr;
    // Nested classes are "Outer+Inner" in full names and "Outer/Inner" in image lookups; the
    // namespace ends at the last dot of the outermost class's name.
    const std::string_view outermost = fullName.substr(0, fullName.find('+'));
    // For "Game.Outer+Inner" the outermost part is "Game.Outer" and the dot is at 4, which gives
    // namespace "Game" and name "Outer+Inner", then "Outer/Inner". Without a dot the namespace is
    // empty.
    const size_t dot = outermost.rfind('.');
    std::string namespaze = dot == std::string_view::npos ? std::string() : std::string(outermost.substr(0, dot));
    std::string name(fullName.substr(dot == std::string_view::npos ? 0 : dot + 1));
    for (char& c : name)
    {
        if (c == '+')
            c = '/';
    }
    return image->FindClass(namespaze.c_str(), name.c_str());
}

std::string GetAssemblyQualifiedName(const Class* klass)
{
    const Image* image = klass->GetImage();
    std::string name = klass->GetType()->GetFullName();
    // A class without an image keeps its bare full name.
    if (image != nullptr)
        name = name + ", " + image->GetAssemblyName() + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    return name;
}

} // namespace managed
