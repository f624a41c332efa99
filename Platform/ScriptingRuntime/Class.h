#pragma once

#include "Platform/ScriptingRuntime/MetadataFlags.h"
#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "Platform/ScriptingRuntime/Type.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managed
{
class Field;
class Image;
class Method;
class Registry;
struct RegistryAccess;
struct ClassDescriptor;
struct Object;
struct Exception;

enum class ClassCategory : uint8_t
{
    Reference,
    ValueType,
    Enum,
    Interface,
    Array,
};

// A managed class: its identity, layout, fields, methods, method table and interface map.
// Classes are built from their compiled-in registrations (see ClassBuilder.h) and live for the
// whole process. After registration a class is read-only, so every query is lock-free.
class Class
{
public:
    Class(const ClassDescriptor* descriptor, std::string namespaze, std::string name, ClassCategory category,
        TypeKind kind);
    ~Class();
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const char* GetName() const { return m_name.c_str(); }
    const char* GetNamespace() const { return m_namespace.c_str(); }
    // "Namespace.Outer+Inner", as reflection names the class.
    std::string GetFullName() const;
    // The name that image lookups use: "Inner" or for a nested class "Outer/Inner".
    std::string GetNestedName() const;
    // The namespace that image lookups use: a nested class's outermost class's namespace.
    const char* GetLookupNamespace() const;
    // The image that lists the class; for an array or generic instance, that of its element or
    // definition.
    Image* GetImage() const;
    Class* GetParent() const { return m_parent; }
    Class* GetDeclaringType() const { return m_declaringType; }
    uint32_t GetFlags() const { return m_flags; }
    ClassCategory GetCategory() const { return m_category; }
    TypeKind GetKind() const { return m_byValue.GetKind(); }
    const ClassDescriptor* GetDescriptor() const { return m_descriptor; }

    bool IsValueType() const { return m_category == ClassCategory::ValueType || m_category == ClassCategory::Enum; }
    bool IsEnum() const { return m_category == ClassCategory::Enum; }
    bool IsAbstract() const { return (m_flags & kTypeAbstract) != 0; }
    bool IsInterface() const { return (m_flags & kTypeInterface) != 0; }
    bool IsArray() const { return m_category == ClassCategory::Array; }
    bool IsGenericDefinition() const { return m_genericParameterCount > 0; }
    bool IsGenericInstance() const { return m_genericDefinition != nullptr; }
    // True when objects of the class can be made (not abstract, interface or generic definition).
    bool IsInstantiable() const;

    // Object size including the header; for a value type the size of its boxed form.
    int32_t GetInstanceSize() const { return m_instanceSize; }
    // Bytes a value of the class takes in a field or array element: the value size for value
    // types, a pointer for reference types.
    int32_t GetValueSize() const { return m_valueSize; }
    int32_t GetValueAlignment() const { return m_valueAlignment; }

    const Type* GetType() const { return &m_byValue; }
    const Type* GetByRefType() const { return &m_byRef; }

    Class* GetElementClass() const { return m_elementClass; }
    int GetRank() const { return m_rank; }
    // Underlying type of an enum, element type of an array, null otherwise.
    const Type* GetEnumBaseType() const;
    Class* GetGenericDefinition() const { return m_genericDefinition; }
    const std::vector<const Type*>& GetGenericArguments() const { return m_genericArguments; }
    int GetGenericParameterCount() const { return m_genericParameterCount; }

    // Members the class itself declares, in declaration order.
    const std::vector<Field*>& GetFields() const { return m_fieldList; }
    const std::vector<Method*>& GetMethods() const { return m_methodList; }
    // Interfaces the class declares it implements (not those of its bases).
    const std::vector<Class*>& GetInterfaces() const { return m_interfaces; }
    const std::vector<Class*>& GetAttributes() const { return m_attributes; }

    // Field lookup through the class and its bases.
    Field* FindField(const char* name) const;
    // First method of the class (then of its bases unless kSearchDeclaredOnly) with that name and
    // parameter count (-1 for any) that passes the flags; open generic definitions never match.
    Method* FindMethod(const char* name, int parameterCount, uint32_t flags) const;
    // Reflection's lookup of a method by name and parameter types under BindingFlags: the class's
    // own methods first, then (without kBindingDeclaredOnly) its bases' non-private ones. Instance
    // or static and public or not must each pass one of the given flags. A method taking exactly
    // those types wins; with `acceptConversions`, the first one whose parameters take values of
    // those types (a base class, an implemented interface, a value boxed as System.Object,
    // System.ValueType or System.Enum) answers when none does.
    Method* FindMethodWithParameters(const char* name, const std::vector<const Type*>& parameterTypes,
        uint32_t bindingFlags, bool acceptConversions = false) const;

    // True when the class is, derives from or (with interfaces) implements the other.
    bool IsSubclassOf(const Class* other, bool checkInterfaces) const;
    // True when the other class is in this class's base chain, this class included.
    bool HasParent(const Class* other) const;
    // True when the class, a base or (checkInterfaces) an implemented interface is the other.
    bool Implements(const Class* interfaceClass) const;
    // True when the class or one of its bases carries the attribute class (or a subclass).
    bool HasAttribute(const Class* attributeClass) const;
    // New instances of the attributes the class itself carries (not its bases') that are or derive
    // from the attribute class, in declaration order: each made by its factory, or default
    // constructed when it has none.
    using AttributeFactory = Object* (*)();
    // Held where the collector looks: the instances are referenced from nowhere else.
    RootedObjects GetCustomAttributes(const Class* attributeClass) const;

    // The method that an object of this class runs for the given method: the override of a
    // virtual method, the implementation of an interface method, the method itself otherwise;
    // null when the class neither derives from the method's class nor implements its interface.
    const Method* GetVirtualImplementation(const Method* method) const;
    const std::vector<const Method*>& GetMethodTable() const { return m_vtable; }

    // Runs the static constructor once. A managed exception it throws comes back through the
    // out argument (and the class counts as initialised afterwards).
    void RunStaticConstructor(Exception** exception);
    bool IsStaticConstructorDone() const { return m_staticConstructorState.load(std::memory_order_acquire) == 2; }

    // True when instances (or values) hold managed references; offsets are from the object
    // start (header included) and cover inherited fields and fields of embedded value types.
    bool HasReferences() const { return !m_referenceOffsets.empty(); }
    const std::vector<uint32_t>& GetReferenceOffsets() const { return m_referenceOffsets; }
    const Method* GetFinalizer() const { return m_finalizer; }
    // The parameterless instance constructor objects of the class run: the class's own, else (as
    // the implicit constructor would) the nearest base's.
    const Method* GetDefaultConstructor() const { return m_defaultConstructor; }

    // The System.Type object of the class, made on first use and kept for the process.
    Object* GetSystemType();

private:
    friend class Registry;
    friend struct RegistryAccess;
    friend class ClassBuilderBase;

    void Complete(std::vector<std::string>& errors);
    void BuildMethodTable(std::vector<std::string>& errors);
    void BuildInterfaceMap();
    void BuildReferenceOffsets();
    const Method* FindInterfaceImplementation(const Method* interfaceMethod) const;

    const ClassDescriptor* m_descriptor;
    std::string m_namespace;
    std::string m_name;
    ClassCategory m_category;
    Type m_byValue;
    Type m_byRef;
    Image* m_image = nullptr;
    Class* m_parent = nullptr;
    Class* m_declaringType = nullptr;
    uint32_t m_flags = kTypePublic;
    int32_t m_instanceSize = 0;
    int32_t m_valueSize = 0;
    int32_t m_valueAlignment = 1;

    Class* m_elementClass = nullptr;
    int m_rank = 0;
    const Type* m_enumBaseType = nullptr;
    Class* m_genericDefinition = nullptr;
    std::vector<const Type*> m_genericArguments;
    int m_genericParameterCount = 0;

    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<Field*> m_fieldList;
    std::vector<std::unique_ptr<Method>> m_methods;
    std::vector<Method*> m_methodList;
    std::vector<Class*> m_interfaces;
    std::vector<Class*> m_attributes;
    std::vector<AttributeFactory> m_attributeFactories; // one per attribute, null for none

    // Filled by Complete.
    bool m_completed = false;
    std::vector<const Class*> m_supertypes; // root first, this class last
    std::vector<const Method*> m_vtable;
    struct InterfaceEntry
    {
        const Class* interfaceClass;
        std::vector<const Method*> implementations; // parallel to the interface's methods
    };
    std::vector<InterfaceEntry> m_interfaceMap;
    std::vector<uint32_t> m_referenceOffsets;
    const Method* m_finalizer = nullptr;
    const Method* m_staticConstructor = nullptr;
    const Method* m_defaultConstructor = nullptr;

    std::atomic<int> m_staticConstructorState {0}; // 0 not run, 1 running, 2 done
    std::atomic<Class*> m_arrayClass {nullptr}; // rank-1 array of this element class
    std::vector<std::pair<int, Class*>> m_rankedArrayClasses;
    std::atomic<Object*> m_systemType {nullptr};
};

} // namespace managed
