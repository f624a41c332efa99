#pragma once

#include "Platform/ScriptingRuntime/MetadataFlags.h"
#include "Platform/ScriptingRuntime/RootAllocator.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace managed
{
class Class;
class Type;
struct Object;
struct Exception;

// The generic entry of a method: the target (an object, or for a value type's instance method
// the address of the value; ignored for static methods) and one pointer per argument (the
// value's address for value types and by-reference arguments, the reference itself for objects).
// Returns the result as an object, boxed for value types, null for void. Managed exceptions leave
// it as ThrownException.
using Invoker = Object* (*)(void* target, void** arguments);

// Whether a method is a generic method definition or an instance of one.
enum class MethodGenericKind : uint8_t
{
    None,
    Definition,
    Instance,
};

class Method
{
public:
    Method(Class* declaringClass, std::string name, uint32_t flags, const Type* returnType,
        std::vector<const Type*> parameters, Invoker invoker, const void* direct,
        const std::type_info* directSignature);

    const char* GetName() const { return m_name.c_str(); }
    Class* GetClass() const { return m_class; }
    uint32_t GetFlags() const { return m_flags; }
    bool IsStatic() const { return (m_flags & kMethodStatic) != 0; }
    bool IsVirtual() const { return (m_flags & kMethodVirtual) != 0; }
    bool IsAbstract() const { return (m_flags & kMethodAbstract) != 0; }
    MethodGenericKind GetGenericKind() const { return m_genericKind; }
    bool IsGenericDefinition() const { return m_genericKind == MethodGenericKind::Definition; }

    int GetParameterCount() const { return static_cast<int>(m_parameters.size()); }
    // Null when the index is out of range.
    const Type* GetParameterType(int index) const;
    const Type* GetReturnType() const { return m_returnType; }
    // True when the two methods take the same parameter types and return the same type.
    bool HasSameSignature(const Method& other) const;
    // "Name(System.Int32,System.String&)", the identity of a method within its class.
    std::string GetSignatureText() const;

    bool HasAttribute(const Class* attributeClass) const;
    const std::vector<Class*>& GetAttributes() const { return m_attributes; }
    // New instances of the method's attributes that are or derive from the attribute class, in
    // declaration order: each made by its factory, or default constructed when it has none.
    using AttributeFactory = Object* (*)();
    // Held where the collector looks: the instances are referenced from nowhere else.
    RootedObjects GetCustomAttributes(const Class* attributeClass) const;

    // Slot in the method table for virtual methods, -1 otherwise.
    int GetSlot() const { return m_slot; }

    // Calls the method. The exception out argument (optional) is cleared first; a managed
    // exception comes back through it (and is dropped without it) with a null result. Never lets
    // a managed exception escape.
    Object* Invoke(void* target, void** arguments, Exception** exception) const;
    // Calls the method with its arguments given as objects (value types boxed, null for a zero
    // value), checking count and types as reflection does.
    Object* InvokeConverted(void* target, Object** arguments, int count, Exception** exception) const;
    // Calls the method and lets a managed exception propagate: for managed callers.
    Object* InvokeRaising(void* target, void** arguments) const;

    Invoker GetInvoker() const { return m_invoker; }
    // The typed entry of the method: R(Object* self, Args...) for instance methods, the function
    // itself for static ones; GetDirectSignature names that exact function type.
    const void* GetDirect() const { return m_direct; }
    const std::type_info* GetDirectSignature() const { return m_directSignature; }

    void SetFlags(uint32_t flags) { m_flags = flags; }
    void SetGenericKind(MethodGenericKind kind) { m_genericKind = kind; }
    void SetSlot(int slot) { m_slot = slot; }
    void AddAttribute(Class* attributeClass, AttributeFactory factory = nullptr)
    {
        m_attributes.push_back(attributeClass);
        m_attributeFactories.resize(m_attributes.size() - 1, nullptr);
        m_attributeFactories.push_back(factory);
    }

private:
    Class* m_class;
    std::string m_name;
    uint32_t m_flags;
    MethodGenericKind m_genericKind = MethodGenericKind::None;
    int m_slot = -1;
    const Type* m_returnType;
    std::vector<const Type*> m_parameters;
    std::vector<Class*> m_attributes;
    std::vector<AttributeFactory> m_attributeFactories; // one per attribute, null for none
    Invoker m_invoker;
    const void* m_direct;
    const std::type_info* m_directSignature;
};

} // namespace managed
