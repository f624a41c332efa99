#pragma once

#include "Platform/ScriptingRuntime/MetadataFlags.h"

#include <string>

namespace managed
{
class Class;

// A type as it appears in a signature: a kind code, the class it names and whether it is passed
// by reference. Every class owns its two types (by value and by reference); types are never freed.
class Type
{
public:
    Type(TypeKind kind, Class* klass, bool byRef)
        : m_kind(kind)
        , m_byRef(byRef)
        , m_class(klass)
    {
    }

    TypeKind GetKind() const { return m_kind; }
    bool IsByRef() const { return m_byRef; }
    // The class of the type; for an array type the array class.
    Class* GetClass() const { return m_class; }
    // The class, or for an array type its element class.
    Class* GetClassOrElementClass() const;
    // True when a value of the type is a reference to a managed object.
    bool IsReference() const;
    // Full name as reflection writes it: "System.Int32", "Outer+Inner", "System.Byte[]",
    // "System.Collections.Generic.List`1<System.Int32>", with "&" for by-reference types.
    std::string GetFullName() const;

private:
    TypeKind m_kind;
    bool m_byRef;
    Class* m_class;
};

// "[]" for rank 1, "[,]" for rank 2 and so on.
std::string ArrayRankSuffix(int rank);

} // namespace managed
