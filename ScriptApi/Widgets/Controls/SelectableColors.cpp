#include "ScriptApi/Widgets/Controls/SelectableColors.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Math/ValueHash.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

namespace RadirEngine::UI
{
namespace
{
constexpr Color FromBytes(int r, int g, int b, int a)
{
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}
} // namespace

SelectableColors SelectableColors::GetDefault()
{
    return {FromBytes(255, 255, 255, 255), FromBytes(245, 245, 245, 255), FromBytes(200, 200, 200, 255),
        FromBytes(200, 200, 200, 128), 1.0f, 0.1f};
}

bool SelectableColors::Equals(SelectableColors other)
{
    return Color::op_Equality(m_NormalColor, other.m_NormalColor)
        && Color::op_Equality(m_HighlightedColor, other.m_HighlightedColor)
        && Color::op_Equality(m_PressedColor, other.m_PressedColor)
        && Color::op_Equality(m_DisabledColor, other.m_DisabledColor) && m_ColorScale == other.m_ColorScale
        && m_FadeDuration == other.m_FadeDuration;
}

bool SelectableColors::EqualsObject(managed::Object* other)
{
    SelectableColors value;
    return UnboxExactly(other, value) && Equals(value);
}

int32_t SelectableColors::GetHashCode()
{
    // The runtime's default value hash, which is that of the first field: the normal colour.
    return FloatHash(m_NormalColor.r) ^ FloatHash(m_NormalColor.g) << 2 ^ FloatHash(m_NormalColor.b) >> 2
        ^ FloatHash(m_NormalColor.a) >> 1;
}

RADIR_MANAGED_STRUCT(SelectableColors, "RadirEngine.UI", "SelectableColors")
{
    RADIR_FIELD(m_NormalColor).Private().Attribute<SerializeField>().FormerlySerializedAs("normalColor");
    RADIR_FIELD(m_HighlightedColor)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("highlightedColor")
        .FormerlySerializedAs("m_SelectedColor");
    RADIR_FIELD(m_PressedColor).Private().Attribute<SerializeField>().FormerlySerializedAs("pressedColor");
    RADIR_FIELD(m_DisabledColor).Private().Attribute<SerializeField>().FormerlySerializedAs("disabledColor");
    RADIR_FIELD(m_ColorScale).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FadeDuration).Private().Attribute<SerializeField>().FormerlySerializedAs("fadeDuration");
    RADIR_METHOD(GetNormal);
    RADIR_METHOD(SetNormal);
    RADIR_METHOD(GetHighlighted);
    RADIR_METHOD(SetHighlighted);
    RADIR_METHOD(GetPressed);
    RADIR_METHOD(SetPressed);
    RADIR_METHOD(GetDisabled);
    RADIR_METHOD(SetDisabled);
    RADIR_METHOD(GetColorScale);
    RADIR_METHOD(SetColorScale);
    RADIR_METHOD(GetFadeDuration);
    RADIR_METHOD(SetFadeDuration);
    RADIR_METHOD(GetDefault);
    RADIR_METHOD(Equals);
    RADIR_METHOD_AS("Equals", &SelectableColors::EqualsObject);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
}
} // namespace RadirEngine::UI
