#pragma once

#include "Platform/ScriptingRuntime/MetadataFlags.h"

#include <cstdint>
#include <string>
#include <vector>

namespace managed
{
class Class;
class Type;

// An instance or static field. Instance offsets count from the start of the object, header
// included; a value type's field offsets are those of its boxed form.
class Field
{
public:
    Field(Class* parent, std::string name, const Type* type, uint32_t flags, int32_t offset, void* staticAddress)
        : m_parent(parent)
        , m_name(std::move(name))
        , m_type(type)
        , m_flags(flags)
        , m_offset(offset)
        , m_staticAddress(staticAddress)
    {
    }

    const char* GetName() const { return m_name.c_str(); }
    const Type* GetType() const { return m_type; }
    Class* GetParent() const { return m_parent; }
    uint32_t GetFlags() const { return m_flags; }
    // Byte offset inside an object; -1 for static and literal fields.
    int32_t GetOffset() const { return m_offset; }
    // Storage of a static field; null for instance and literal fields.
    void* GetStaticAddress() const { return m_staticAddress; }
    bool IsStatic() const { return (m_flags & kFieldStatic) != 0; }
    bool IsLiteral() const { return (m_flags & kFieldLiteral) != 0; }
    bool HasAttribute(const Class* attributeClass) const;

    void SetFlags(uint32_t flags) { m_flags = flags; }
    void AddAttribute(Class* attributeClass) { m_attributes.push_back(attributeClass); }
    const std::vector<Class*>& GetAttributes() const { return m_attributes; }
    // Names the field was stored under before it was renamed (its former-name attributes), which
    // readers of stored data also accept.
    void AddFormerName(std::string name) { m_formerNames.push_back(std::move(name)); }
    const std::vector<std::string>& GetFormerNames() const { return m_formerNames; }

private:
    Class* m_parent;
    std::string m_name;
    const Type* m_type;
    uint32_t m_flags;
    int32_t m_offset;
    void* m_staticAddress;
    std::vector<Class*> m_attributes;
    std::vector<std::string> m_formerNames;
};

} // namespace managed
