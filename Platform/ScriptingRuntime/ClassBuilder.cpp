/*
 * Fills a Class with the members, interfaces, attributes and flags that its describe function
 * registers. The ClassBuilder templates work out types, offsets and invokers, then call these
 * untyped base methods, which write into the Class's private members as a friend. CreateField and
 * CreateMethod return the new member, and the settings objects wrapped around it adjust it in
 * place. No lock is taken, so registration must finish before other threads read the class.
 */
#include "Platform/ScriptingRuntime/ClassBuilder.h"

#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/Registry.h"

#include <memory>

namespace managed
{
FieldSettings& FieldSettings::AddFlags(uint32_t flags)
{
    m_field.SetFlags(m_field.GetFlags() | flags);
    return *this;
}

FieldSettings& FieldSettings::Access(uint32_t access)
{
    // Access is one value under a mask, not independent bits. Fields start out public, so the old
    // value must be cleared or the two would mix.
    m_field.SetFlags((m_field.GetFlags() & ~uint32_t(kFieldAccessMask)) | access);
    return *this;
}

MethodSettings& MethodSettings::AddFlags(uint32_t flags)
{
    m_method.SetFlags(m_method.GetFlags() | flags);
    return *this;
}

MethodSettings& MethodSettings::Access(uint32_t access)
{
    m_method.SetFlags((m_method.GetFlags() & ~uint32_t(kMethodAccessMask)) | access);
    return *this;
}

MethodSettings& MethodSettings::GenericDefinition()
{
    m_method.SetGenericKind(MethodGenericKind::Definition);
    return *this;
}

MethodSettings& MethodSettings::GenericInstance()
{
    m_method.SetGenericKind(MethodGenericKind::Instance);
    return *this;
}

Field& ClassBuilderBase::CreateField(
    const char* name, const Type* type, uint32_t flags, int32_t offset, void* staticAddress)
{
    // Static and literal fields pass -1 and skip this check. Instance offsets count the object
    // header, even for value types.
    if (offset >= 0 && (offset < static_cast<int32_t>(sizeof(Object)) || offset >= m_class->m_instanceSize))
        Fail(std::string("field '") + name + "' lies outside the object");
    // Each Field has its own heap allocation, so pointers to it survive growth of the vector.
    m_class->m_fields.push_back(std::make_unique<Field>(m_class, name, type, flags, offset, staticAddress));
    m_class->m_fieldList.push_back(m_class->m_fields.back().get());
    return *m_class->m_fields.back();
}

Method& ClassBuilderBase::CreateMethod(const char* name, uint32_t flags, const Type* returnType,
    std::vector<const Type*> parameters, Invoker invoker, const void* direct, const std::type_info* directSignature)
{
    m_class->m_methods.push_back(std::make_unique<Method>(
        m_class, name, flags, returnType, std::move(parameters), invoker, direct, directSignature));
    m_class->m_methodList.push_back(m_class->m_methods.back().get());
    return *m_class->m_methods.back();
}

void ClassBuilderBase::AddInterfaceClass(Class* interfaceClass)
{
    if (!interfaceClass->IsInterface())
    {
        std::string message = "'";
        message += interfaceClass->GetFullName();
        message += "' is not an interface";
        Fail(message);
        return;
    }
    m_class->m_interfaces.push_back(interfaceClass);
}

void ClassBuilderBase::AddAttributeClass(Class* attributeClass, Class::AttributeFactory factory)
{
    m_class->m_attributes.push_back(attributeClass);
    // Keeps factories parallel to attributes: for the third attribute this sizes the list to 2,
    // and the push makes it 3.
    m_class->m_attributeFactories.resize(m_class->m_attributes.size() - 1, nullptr);
    m_class->m_attributeFactories.push_back(factory);
}

void ClassBuilderBase::SetDeclaringType(Class* outer)
{
    m_class->m_declaringType = outer;
    m_class->m_flags = (m_class->m_flags & ~uint32_t(kTypeVisibilityMask)) | kTypeNestedPublic;
}

void ClassBuilderBase::AddTypeFlags(uint32_t flags)
{
    m_class->m_flags |= flags;
}

void ClassBuilderBase::SetGenericArguments(std::vector<const Type*> arguments)
{
    // Replaces the whole list, so a second call discards the first.
    m_class->m_genericArguments = std::move(arguments);
}

void ClassBuilderBase::SetEnumBaseType(const Type* type)
{
    m_class->m_enumBaseType = type;
    // The enum's value sits directly after the header of its boxed form.
    CreateField(
        "value__", type, kFieldPublic | kFieldSpecialName | 0x400, static_cast<int32_t>(sizeof(Object)), nullptr);
}

void ClassBuilderBase::Fail(const std::string& message)
{
    Registry::ReportError("Class '" + m_class->GetFullName() + "': " + message);
}

} // namespace managed
