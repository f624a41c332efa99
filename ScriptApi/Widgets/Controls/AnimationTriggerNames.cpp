/*
 * Gives the four animator trigger names their default strings and registers the class with the
 * scripting runtime. Construct runs as the registered script constructor, so a new object starts
 * with usable names. The fields are private but serialized, while scripts reach them through the
 * registered get and set methods.
 */
#include "ScriptApi/Widgets/Controls/AnimationTriggerNames.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void AnimationTriggerNames::Construct()
{
    m_NormalTrigger = managed::String::NewFromUTF8("Normal");
    m_HighlightedTrigger = managed::String::NewFromUTF8("Highlighted");
    m_PressedTrigger = managed::String::NewFromUTF8("Pressed");
    m_DisabledTrigger = managed::String::NewFromUTF8("Disabled");
}

RADIR_MANAGED_CLASS(AnimationTriggerNames, managed::Object, kWidgetsNamespace, "AnimationTriggerNames")
{
    builder.Serializable();
    RADIR_FIELD(m_NormalTrigger).Private().Attribute<SerializeField>().FormerlySerializedAs("normalTrigger");
    // This field answers to two former names, so data saved under either "highlightedTrigger" or
    // "m_SelectedTrigger" still loads into it. Dropping one would lose the names stored under it.
    RADIR_FIELD(m_HighlightedTrigger)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("highlightedTrigger")
        .FormerlySerializedAs("m_SelectedTrigger");
    RADIR_FIELD(m_PressedTrigger).Private().Attribute<SerializeField>().FormerlySerializedAs("pressedTrigger");
    RADIR_FIELD(m_DisabledTrigger).Private().Attribute<SerializeField>().FormerlySerializedAs("disabledTrigger");
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_normalTrigger);
    RADIR_METHOD(set_normalTrigger);
    RADIR_METHOD(get_highlightedTrigger);
    RADIR_METHOD(set_highlightedTrigger);
    RADIR_METHOD(get_pressedTrigger);
    RADIR_METHOD(set_pressedTrigger);
    RADIR_METHOD(get_disabledTrigger);
    RADIR_METHOD(set_disabledTrigger);
}
} // namespace RadirEngine::UI
