/*
 * Supplies the default navigation settings, compares two settings and registers the enum and
 * struct with the scripting runtime. Comparison checks the mode first and then the four targets,
 * each through one helper that asks whether the engine objects still exist before it compares
 * identity.
 */
#include "ScriptApi/Widgets/Controls/Navigation.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
namespace
{
// Absent and destroyed targets are all alike: none of them can be moved to.
bool SameTarget(Selectable* a, Selectable* b)
{
    // A pointer can be non-null after its engine object is destroyed, so the engine's own test is
    // used instead of a null check.
    const bool aGone = !RadirEngine::Object::op_Implicit(a);
    const bool bGone = !RadirEngine::Object::op_Implicit(b);
    // One gone and one live target differ; two gone targets match, whatever their pointers hold.
    if (aGone || bGone)
        return aGone && bGone;
    return RadirEngine::Object::SameEngineObject(a, b);
}
} // namespace

Navigation Navigation::GetDefault()
{
    return {NavigationMode::Automatic, nullptr, nullptr, nullptr, nullptr};
}

bool Navigation::Equals(Navigation other)
{
    return m_Mode == other.m_Mode && SameTarget(m_SelectOnUp, other.m_SelectOnUp)
        && SameTarget(m_SelectOnDown, other.m_SelectOnDown) && SameTarget(m_SelectOnLeft, other.m_SelectOnLeft)
        && SameTarget(m_SelectOnRight, other.m_SelectOnRight);
}

RADIR_MANAGED_ENUM(NavigationMode, kWidgetsNamespace, "NavigationMode")

RADIR_MANAGED_STRUCT(Navigation, kWidgetsNamespace, "Navigation")
{
    // The second name lets data saved under it load into this field; without it such a setting
    // would fall back to its default.
    RADIR_FIELD(m_Mode).Private().Attribute<SerializeField>().FormerlySerializedAs("mode");
    RADIR_FIELD(m_SelectOnUp).Private().Attribute<SerializeField>().FormerlySerializedAs("selectOnUp");
    RADIR_FIELD(m_SelectOnDown).Private().Attribute<SerializeField>().FormerlySerializedAs("selectOnDown");
    RADIR_FIELD(m_SelectOnLeft).Private().Attribute<SerializeField>().FormerlySerializedAs("selectOnLeft");
    RADIR_FIELD(m_SelectOnRight).Private().Attribute<SerializeField>().FormerlySerializedAs("selectOnRight");
    RADIR_METHOD(GetMode);
    RADIR_METHOD(SetMode);
    RADIR_METHOD(GetSelectOnUp);
    RADIR_METHOD(SetSelectOnUp);
    RADIR_METHOD(GetSelectOnDown);
    RADIR_METHOD(SetSelectOnDown);
    RADIR_METHOD(GetSelectOnLeft);
    RADIR_METHOD(SetSelectOnLeft);
    RADIR_METHOD(GetSelectOnRight);
    RADIR_METHOD(SetSelectOnRight);
    RADIR_METHOD(GetDefault);
    RADIR_METHOD(Equals);
}
} // namespace RadirEngine::UI
