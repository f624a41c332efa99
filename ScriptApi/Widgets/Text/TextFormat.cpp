/*
 * Fills in the settings a new text starts from, brings loaded sizes back into range and describes
 * the record to the script runtime. GetDefault makes a record with usable values, while a loaded
 * record gets its fields from saved data and then passes through AfterLoad. The plain setters
 * check nothing, so a size set from code stays as given until a load runs the clamps.
 */
#include "ScriptApi/Widgets/Text/TextFormat.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
namespace
{
// The lower bound wins when the bounds cross.
int32_t ClampLowFirst(int32_t value, int32_t low, int32_t high)
{
    // The low test returns before the high bound is looked at, so (5, 10, 3) gives 10. std::clamp
    // has undefined behaviour for such crossed bounds.
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
} // namespace

TextFormat* TextFormat::GetDefault()
{
    // Fields not assigned below keep their zero state: no font, auto-size off, and 0 for the
    // style, alignment and wrap values.
    auto* format = managed::New<TextFormat>();
    format->m_FontSize = 14;
    format->m_AutoSizeMin = 10;
    format->m_AutoSizeMax = 40;
    format->m_RichText = true;
    format->m_LineSpacing = 1.0f;
    return format;
}

void TextFormat::AfterLoad()
{
    // The font size must be clamped first because it bounds both limits below. A loaded size of
    // 500 with limits 400 and 20 becomes 300, then the minimum drops to 300 and the maximum rises
    // to 300.
    m_FontSize = ClampLowFirst(m_FontSize, 0, kMaxFontSize);
    m_AutoSizeMin = ClampLowFirst(m_AutoSizeMin, 0, m_FontSize);
    m_AutoSizeMax = ClampLowFirst(m_AutoSizeMax, m_FontSize, kMaxFontSize);
}

RADIR_MANAGED_CLASS(TextFormat, managed::Object, kWidgetsNamespace, "TextFormat")
{
    builder.Serializable();
    builder.AddInterface<ISerializationCallbackReceiver>();
    // FormerlySerializedAs lets data saved under the other key still load into the field. Without
    // it such a value would be skipped and the field left as it was.
    RADIR_FIELD(m_Font).Private().Attribute<SerializeField>().FormerlySerializedAs("font");
    RADIR_FIELD(m_FontSize).Private().Attribute<SerializeField>().FormerlySerializedAs("fontSize");
    RADIR_FIELD(m_FontStyle).Private().Attribute<SerializeField>().FormerlySerializedAs("fontStyle");
    RADIR_FIELD(m_AutoSize).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_AutoSizeMin).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_AutoSizeMax).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Alignment).Private().Attribute<SerializeField>().FormerlySerializedAs("alignment");
    RADIR_FIELD(m_GeometryAlign).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_RichText).Private().Attribute<SerializeField>().FormerlySerializedAs("richText");
    RADIR_FIELD(m_HorizontalWrap).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_VerticalWrap).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_LineSpacing).Private().Attribute<SerializeField>();
    RADIR_METHOD(GetDefault);
    RADIR_METHOD(get_font);
    RADIR_METHOD(set_font);
    RADIR_METHOD(get_fontSize);
    RADIR_METHOD(set_fontSize);
    RADIR_METHOD(get_fontStyle);
    RADIR_METHOD(set_fontStyle);
    RADIR_METHOD(get_autoSize);
    RADIR_METHOD(set_autoSize);
    RADIR_METHOD(get_autoSizeMin);
    RADIR_METHOD(set_autoSizeMin);
    RADIR_METHOD(get_autoSizeMax);
    RADIR_METHOD(set_autoSizeMax);
    RADIR_METHOD(get_alignment);
    RADIR_METHOD(set_alignment);
    RADIR_METHOD(get_geometryAlign);
    RADIR_METHOD(set_geometryAlign);
    RADIR_METHOD(get_richText);
    RADIR_METHOD(set_richText);
    RADIR_METHOD(get_horizontalWrap);
    RADIR_METHOD(set_horizontalWrap);
    RADIR_METHOD(get_verticalWrap);
    RADIR_METHOD(set_verticalWrap);
    RADIR_METHOD(get_lineSpacing);
    RADIR_METHOD(set_lineSpacing);
    // The script-side names are those of the callback interface added above, so they must stay as
    // they are even if the C++ methods are renamed.
    RADIR_METHOD_AS("OnBeforeSerialize", &TextFormat::BeforeSave);
    RADIR_METHOD_AS("OnAfterDeserialize", &TextFormat::AfterLoad);
}
} // namespace RadirEngine::UI
