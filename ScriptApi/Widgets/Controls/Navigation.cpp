#include "ScriptApi/Widgets/Controls/Navigation.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
Navigation Navigation::GetDefault()
{
    return {NavigationMode::Automatic, nullptr, nullptr, nullptr, nullptr};
}

bool Navigation::Equals(Navigation other)
{
    return m_Mode == other.m_Mode && RadirEngine::Object::SameEngineObject(m_SelectOnUp, other.m_SelectOnUp)
        && RadirEngine::Object::SameEngineObject(m_SelectOnDown, other.m_SelectOnDown)
        && RadirEngine::Object::SameEngineObject(m_SelectOnLeft, other.m_SelectOnLeft)
        && RadirEngine::Object::SameEngineObject(m_SelectOnRight, other.m_SelectOnRight);
}

RADIR_MANAGED_ENUM(NavigationMode, kWidgetsNamespace, "NavigationMode")

RADIR_MANAGED_STRUCT(Navigation, kWidgetsNamespace, "Navigation")
{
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
