#include "ScriptApi/Widgets/Controls/SpriteState.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
bool SpriteState::Equals(SpriteState other)
{
    return RadirEngine::Object::SameEngineObject(m_HighlightedSprite, other.m_HighlightedSprite)
        && RadirEngine::Object::SameEngineObject(m_PressedSprite, other.m_PressedSprite)
        && RadirEngine::Object::SameEngineObject(m_DisabledSprite, other.m_DisabledSprite);
}

RADIR_MANAGED_STRUCT(SpriteState, kWidgetsNamespace, "SpriteState")
{
    RADIR_FIELD(m_HighlightedSprite)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("m_SelectedSprite")
        .FormerlySerializedAs("highlightedSprite");
    RADIR_FIELD(m_PressedSprite).Private().Attribute<SerializeField>().FormerlySerializedAs("pressedSprite");
    RADIR_FIELD(m_DisabledSprite).Private().Attribute<SerializeField>().FormerlySerializedAs("disabledSprite");
    RADIR_METHOD(GetHighlightedSprite);
    RADIR_METHOD(SetHighlightedSprite);
    RADIR_METHOD(GetPressedSprite);
    RADIR_METHOD(SetPressedSprite);
    RADIR_METHOD(GetDisabledSprite);
    RADIR_METHOD(SetDisabledSprite);
    RADIR_METHOD(Equals);
}
} // namespace RadirEngine::UI
