/*
 * Classifies a signature type from its kind code and class, and builds its reflection name by
 * recursing through element classes and generic arguments.
 */
#include "Platform/ScriptingRuntime/Type.h"

#include "Platform/ScriptingRuntime/Class.h"

namespace managed
{
Class* Type::GetClassOrElementClass() const
{
    if (m_class != nullptr && m_class->IsArray())
        return m_class->GetElementClass();
    return m_class;
}

bool Type::IsReference() const
{
    // The flag decides before the kind: a by-reference string is the address of a reference, not a
    // reference itself.
    if (m_byRef)
        return false;
    switch (m_kind)
    {
    case TypeKind::String:
    case TypeKind::Class:
    case TypeKind::Object:
    case TypeKind::SzArray:
    case TypeKind::Array:
        return true;
    case TypeKind::GenericInst:
        // A generic instance may be a struct or a class, so the kind alone cannot tell.
        return !m_class->IsValueType();
    default:
        return false;
    }
}

std::string ArrayRankSuffix(int rank)
{
    std::string suffix = "[";
    // Rank 3 gives two commas, "[,,]"; rank 1 and anything lower give "[]".
    suffix.append(static_cast<size_t>(rank > 1 ? rank - 1 : 0), ',');
    suffix += ']';
    return suffix;
}

std::string Type::GetFullName() const
{
    std::string name;
    if (m_class->IsArray())
    {
        name = m_class->GetElementClass()->GetType()->GetFullName();
        name += ArrayRankSuffix(m_class->GetRank());
    }
    else if (m_class->IsGenericInstance())
    {
        name = m_class->GetGenericDefinition()->GetFullName() + "<";
        const auto& arguments = m_class->GetGenericArguments();
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            if (i > 0)
                name += ",";
            name += arguments[i]->GetFullName();
        }
        name += ">";
    }
    else
    {
        name = m_class->GetFullName();
    }
    // Comes last, after the array suffix or the closing ">", as in "System.Byte[]&".
    if (m_byRef)
        name += "&";
    return name;
}

} // namespace managed
