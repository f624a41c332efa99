/*
 * Builds a box from centre and size or from two corners, grows it to take in a point, and gives
 * scripts equality and text. Centre and half-size are the stored state, so corners are derived on
 * request and SetMinMax turns them back into that pair.
 */
#include "ScriptApi/Math/Bounds.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/ValueHash.h"

namespace RadirEngine
{
void Bounds::Construct(Vector3 center, Vector3 size)
{
    m_Center = center;
    m_Extents = Vector3::op_Multiply(size, 0.5f);
}

void Bounds::SetMinMax(Vector3 min, Vector3 max)
{
    // The extents come first because the centre is min plus them: min 2 and max 6 give extents 2,
    // then centre 4. Corners are not sorted, so a min above max leaves negative extents.
    m_Extents = Vector3::op_Multiply(Vector3::op_Subtraction(max, min), 0.5f);
    m_Center = Vector3::op_Addition(min, m_Extents);
}

void Bounds::Encapsulate(Vector3 point)
{
    // Both corners are read from the old box before SetMinMax overwrites it. A side from 2 to 6
    // given 9 becomes 2 to 9, centre 5.5.
    SetMinMax(Vector3::ComponentMin(get_min(), point), Vector3::ComponentMax(get_max(), point));
}

bool Bounds::Equals(managed::Object* other)
{
    Bounds value;
    if (!UnboxExactly(other, value))
        return false;
    const auto same = [](Vector3 a, Vector3 b)
    { return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z); };
    return same(m_Center, value.m_Center) && same(m_Extents, value.m_Extents);
}

managed::String* Bounds::ToString()
{
    return ScriptText::Format("Bounds(centre {0}, extents {1})", BoxArguments(m_Center, m_Extents));
}

bool Bounds::op_Equality(Bounds lhs, Bounds rhs)
{
    return Vector3::op_Equality(lhs.m_Center, rhs.m_Center) && Vector3::op_Equality(lhs.m_Extents, rhs.m_Extents);
}

RADIR_MANAGED_STRUCT(Bounds, "RadirEngine", "Bounds")
{
    RADIR_FIELD(m_Center).Private();
    RADIR_FIELD(m_Extents).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_center);
    RADIR_METHOD(set_center);
    RADIR_METHOD(get_extents);
    RADIR_METHOD(set_extents);
    RADIR_METHOD(get_size);
    RADIR_METHOD(set_size);
    RADIR_METHOD(get_min);
    RADIR_METHOD(get_max);
    RADIR_METHOD(SetMinMax);
    RADIR_METHOD(Encapsulate);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(ToString);
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
}
} // namespace RadirEngine
