/*
 * Keeps a skin's twenty built-in styles and its custom styles reachable by name, and hands out a
 * shared error style when a lookup fails. The fields are the source: the setters write one and
 * call Refresh, which builds a new name table from them. LookupStyle goes through TryFindStyle,
 * which builds the table first if there is none. One index from 0 to 19 ties a field, its key and
 * its managed property together, so the lists must keep the same order. MakeActive publishes the
 * skin in a static that GUIStyle reads for named styles and caret colours.
 */
#include "ScriptApi/ImmediateGUI/GUISkin.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUISettings.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIStyleState.h"
#include "ScriptApi/ImmediateGUI/GUIStyleTable.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

#include <string>

namespace RadirEngine
{
namespace
{
using Suffix = GUIScrollbarSuffixes;

// Turns a null managed string into an empty one, so messages can be joined without a check at each
// part.
std::string Text(managed::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The fixed keys, in the table's order (not the fields' order).
const std::string kBuiltInKeys[GUISkin::kBuiltInStyleCount]
    = {"box", "button", "toggle", "label", "window", "textfield", "textarea", "horizontalslider",
        "horizontalsliderthumb", "verticalslider", "verticalsliderthumb", "horizontalscrollbar",
        std::string("horizontalscrollbar") + Suffix::kThumb, std::string("horizontalscrollbar") + Suffix::kLeftButton,
        std::string("horizontalscrollbar") + Suffix::kRightButton, "verticalscrollbar",
        std::string("verticalscrollbar") + Suffix::kThumb, std::string("verticalscrollbar") + Suffix::kUpButton,
        std::string("verticalscrollbar") + Suffix::kDownButton, "scrollview"};
} // namespace

// The custom array starts with one entry rather than as null, so Refresh does not log a new skin
// as missing its custom styles. An entry that is still null is skipped when the table is built.
void GUISkin::Construct()
{
    m_Settings = managed::New<GUISettings>();
    ScriptableObject::Construct();
    m_CustomStyles = managed::ArrayOf<GUIStyle*>::New(1);
}

// Returns the field itself by reference, so callers can fill or replace a style through it. The
// order is that of kBuiltInKeys, not of the declarations: index 4 is m_window, though that field
// is declared after m_textArea. The index is not checked and must be 0 to 19.
GUIStyle*& GUISkin::BuiltInSlot(int32_t index)
{
    GUIStyle** slots[kBuiltInStyleCount] = {&m_box, &m_button, &m_toggle, &m_label, &m_window, &m_textField,
        &m_textArea, &m_horizontalSlider, &m_horizontalSliderThumb, &m_verticalSlider, &m_verticalSliderThumb,
        &m_horizontalScrollbar, &m_horizontalScrollbarThumb, &m_horizontalScrollbarLeftButton,
        &m_horizontalScrollbarRightButton, &m_verticalScrollbar, &m_verticalScrollbarThumb,
        &m_verticalScrollbarUpButton, &m_verticalScrollbarDownButton, &m_ScrollView};
    // The array of addresses is local, but the reference leads to a member, so it stays valid as
    // long as the skin does.
    return *slots[index];
}

const char* GUISkin::BuiltInKey(int32_t index)
{
    return kBuiltInKeys[index].c_str();
}

// Missing custom styles are logged but do not stop the rebuild, which then counts them as zero.
void GUISkin::Refresh()
{
    if (m_CustomStyles == nullptr)
        ScriptLog::Info(
            managed::String::NewFromUTF8("The skin's custom styles are missing; only the built-in styles work"));
    RebuildStyleTable();
}

// Works in three passes: fill empty built-in slots, enter the built-in styles, then enter the
// custom ones. With 3 custom styles the table is made for 20 + 3 = 23 entries, though unnamed ones
// leave it with fewer.
void GUISkin::RebuildStyleTable()
{
    for (int32_t index = 0; index < kBuiltInStyleCount; ++index)
    {
        // The new style goes into the field, not just into the table, so the passes below can use
        // each slot without a null check.
        if (BuiltInSlot(index) == nullptr)
            BuiltInSlot(index) = GUIStyle::NewStyle();
    }
    const int32_t customCount = m_CustomStyles != nullptr ? int32_t(m_CustomStyles->GetLength()) : 0;
    GUIStyleTable* table = GUIStyleTable::New(kBuiltInStyleCount + customCount);
    for (int32_t index = 0; index < kBuiltInStyleCount; ++index)
    {
        managed::String* key = managed::String::NewFromUTF8(BuiltInKey(index));
        table->Set(key, BuiltInSlot(index));
        // The fixed key replaces whatever name the style had. A style object placed in both slot 0
        // and slot 1 is therefore named "button" at the end, the later key.
        BuiltInSlot(index)->set_name(key);
    }
    for (int32_t index = 0; index < customCount; ++index)
    {
        GUIStyle* style = m_CustomStyles->Data()[index];
        // A null entry, or a style whose name is null, has no key to be found by and is left out.
        managed::String* name = style != nullptr ? style->get_name() : nullptr;
        if (name != nullptr)
            table->Set(name, style);
    }
    // Stored only once it is filled, so m_Styles does not point at a half-built table.
    m_Styles = table;
    // The error style is shared by all skins, and its red text is set here, not in ErrorStyle().
    // Each rebuild sets it again.
    GUIStyle* error = ErrorStyle();
    error->set_stretchHeight(true);
    error->get_normal()->SetTextColor({1.0f, 0.0f, 0.0f, 1.0f});
}

// Returns null for a miss and leaves the fallback to LookupStyle. A destroyed skin is refused
// before its table is touched.
GUIStyle* GUISkin::TryFindStyle(managed::String* name)
{
    if (!RadirEngine::Object::op_Implicit(this))
    {
        ScriptLog::Error(managed::String::NewFromUTF8("The GUISkin was destroyed; its styles cannot be looked up"));
        return nullptr;
    }
    if (m_Styles == nullptr)
        RebuildStyleTable();
    // A null name counts as not found; the check comes first because View() is called on the
    // string.
    return name != nullptr ? m_Styles->Find(name->View()) : nullptr;
}

// Gives callers a style even on a miss. An unknown "foo" in a skin named "bar", outside any event,
// logs: Unable to find style 'foo' in skin 'bar' (no event). For a destroyed skin this warning
// follows the error from TryFindStyle.
GUIStyle* GUISkin::LookupStyle(managed::String* name)
{
    if (GUIStyle* style = TryFindStyle(name))
        return style;
    Event* current = Event::GetCurrent();
    managed::String* eventText = current != nullptr ? current->ToString() : nullptr;
    // The skin's name is read only while the skin is alive; otherwise the quotes stay empty.
    const std::string message = "Unable to find style '" + Text(name) + "' in skin '"
        + (RadirEngine::Object::op_Implicit(this) ? Text(get_name()) : std::string()) + "' "
        + (eventText != nullptr ? Text(eventText) : std::string("(no event)"));
    ScriptLog::Warning(managed::String::NewFromUTF8(message));
    return ErrorStyle();
}

// Created on first use and static, so GUIStyle::FromStyleName can return it with no skin at all.
GUIStyle* GUISkin::ErrorStyle()
{
    if (s_ErrorStyle == nullptr)
        s_ErrorStyle = GUIStyle::NewStyle();
    return s_ErrorStyle;
}

// The default font belongs to GUIStyle as a whole, so switching skins has to set it along with
// s_Current.
void GUISkin::MakeActive()
{
    s_Current = this;
    GUIStyle::SetDefaultFont(m_Font);
}

// Returns a new array in the table's order. Changing the array leaves the table alone, but the
// style objects in it are the skin's own.
managed::ArrayOf<GUIStyle*>* GUISkin::EnumerateStyles()
{
    if (m_Styles == nullptr)
        RebuildStyleTable();
    auto* styles = managed::ArrayOf<GUIStyle*>::New(m_Styles->get_Count());
    for (int32_t index = 0; index < m_Styles->get_Count(); ++index)
        styles->Data()[index] = m_Styles->ValueAt(index);
    return styles;
}

void GUISkin::set_font(Font* font)
{
    m_Font = font;
    // Only the current skin may change the shared default font; another skin's font waits for its
    // MakeActive.
    if (RadirEngine::Object::SameEngineObject(s_Current, this))
        GUIStyle::SetDefaultFont(font);
    Refresh();
}

// Keeps the caller's array, not a copy. Entries changed in it later can be found by name only
// after another Refresh.
void GUISkin::set_customStyles(managed::ArrayOf<GUIStyle*>* styles)
{
    m_CustomStyles = styles;
    Refresh();
}

// Null is allowed: the rebuild puts a new style in the slot. A given style is renamed to the
// slot's key.
void GUISkin::SetSlot(int32_t index, GUIStyle* style)
{
    BuiltInSlot(index) = style;
    Refresh();
}

// The index is a template argument, so each managed property gets its own pair of functions. The
// name and the number must belong to the same slot.
#define RADIR_SKIN_SLOT(Index, Name)                                                                                   \
    RADIR_METHOD_AS("get_" #Name, &GUISkin::GetSlotAt<Index>);                                                         \
    RADIR_METHOD_AS("set_" #Name, &GUISkin::SetSlotAt<Index>)

RADIR_MANAGED_CLASS(GUISkin, ScriptableObject, "RadirEngine", "GUISkin")
{
    builder.Sealed();
    builder.Serializable();
    // The serialized fields in the order of skin assets.
    builder.AddField("font", &GUISkin::m_Font).Private().Attribute<SerializeField>();
    builder.AddField("box", &GUISkin::m_box).Private().Attribute<SerializeField>();
    builder.AddField("button", &GUISkin::m_button).Private().Attribute<SerializeField>();
    builder.AddField("toggle", &GUISkin::m_toggle).Private().Attribute<SerializeField>();
    builder.AddField("label", &GUISkin::m_label).Private().Attribute<SerializeField>();
    builder.AddField("textField", &GUISkin::m_textField).Private().Attribute<SerializeField>();
    builder.AddField("textArea", &GUISkin::m_textArea).Private().Attribute<SerializeField>();
    // Seventh among the styles here but slot 4 in the table; the two orders are separate and must
    // not be aligned.
    builder.AddField("window", &GUISkin::m_window).Private().Attribute<SerializeField>();
    builder.AddField("horizontalSlider", &GUISkin::m_horizontalSlider).Private().Attribute<SerializeField>();
    builder.AddField("horizontalSliderThumb", &GUISkin::m_horizontalSliderThumb).Private().Attribute<SerializeField>();
    builder.AddField("verticalSlider", &GUISkin::m_verticalSlider).Private().Attribute<SerializeField>();
    builder.AddField("verticalSliderThumb", &GUISkin::m_verticalSliderThumb).Private().Attribute<SerializeField>();
    builder.AddField("horizontalScrollbar", &GUISkin::m_horizontalScrollbar).Private().Attribute<SerializeField>();
    builder.AddField("horizontalScrollbarThumb", &GUISkin::m_horizontalScrollbarThumb)
        .Private()
        .Attribute<SerializeField>();
    builder.AddField("horizontalScrollbarLeftButton", &GUISkin::m_horizontalScrollbarLeftButton)
        .Private()
        .Attribute<SerializeField>();
    builder.AddField("horizontalScrollbarRightButton", &GUISkin::m_horizontalScrollbarRightButton)
        .Private()
        .Attribute<SerializeField>();
    builder.AddField("verticalScrollbar", &GUISkin::m_verticalScrollbar).Private().Attribute<SerializeField>();
    builder.AddField("verticalScrollbarThumb", &GUISkin::m_verticalScrollbarThumb)
        .Private()
        .Attribute<SerializeField>();
    builder.AddField("verticalScrollbarUpButton", &GUISkin::m_verticalScrollbarUpButton)
        .Private()
        .Attribute<SerializeField>();
    builder.AddField("verticalScrollbarDownButton", &GUISkin::m_verticalScrollbarDownButton)
        .Private()
        .Attribute<SerializeField>();
    builder.AddField("scrollView", &GUISkin::m_ScrollView).Private().Attribute<SerializeField>();
    // Data that calls it "customStyles" is read into it (the object model registers the rename).
    RADIR_FIELD(m_CustomStyles).Private().Attribute<SerializeField>();
    builder.AddField("settings", &GUISkin::m_Settings).Private().Attribute<SerializeField>();
    // Not saved, because it can be rebuilt from the style fields above.
    builder.AddField("styleTable", &GUISkin::m_Styles).Private().NotSerialized();
    builder.AddStaticField("errorStyle", &GUISkin::s_ErrorStyle).Private();
    builder.AddStaticField("current", &GUISkin::s_Current);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(Refresh);
    RADIR_METHOD(RebuildStyleTable).Private();
    RADIR_METHOD(TryFindStyle);
    // Two managed names for one function, so GetStyle also warns and falls back to the error
    // style.
    RADIR_METHOD_AS("GetStyle", &GUISkin::LookupStyle);
    RADIR_METHOD(LookupStyle);
    RADIR_METHOD(ErrorStyle);
    RADIR_METHOD(MakeActive);
    RADIR_METHOD(EnumerateStyles);
    RADIR_METHOD(get_font);
    RADIR_METHOD(set_font);
    RADIR_METHOD(get_customStyles);
    RADIR_METHOD(set_customStyles);
    RADIR_METHOD(get_settings);
    // These numbers must follow BuiltInSlot. For example set_window calls SetSlotAt<4>, which
    // reaches m_window; a wrong number would make the property work on another control's style.
    RADIR_SKIN_SLOT(0, box);
    RADIR_SKIN_SLOT(1, button);
    RADIR_SKIN_SLOT(2, toggle);
    RADIR_SKIN_SLOT(3, label);
    RADIR_SKIN_SLOT(4, window);
    RADIR_SKIN_SLOT(5, textField);
    RADIR_SKIN_SLOT(6, textArea);
    RADIR_SKIN_SLOT(7, horizontalSlider);
    RADIR_SKIN_SLOT(8, horizontalSliderThumb);
    RADIR_SKIN_SLOT(9, verticalSlider);
    RADIR_SKIN_SLOT(10, verticalSliderThumb);
    RADIR_SKIN_SLOT(11, horizontalScrollbar);
    RADIR_SKIN_SLOT(12, horizontalScrollbarThumb);
    RADIR_SKIN_SLOT(13, horizontalScrollbarLeftButton);
    RADIR_SKIN_SLOT(14, horizontalScrollbarRightButton);
    RADIR_SKIN_SLOT(15, verticalScrollbar);
    RADIR_SKIN_SLOT(16, verticalScrollbarThumb);
    RADIR_SKIN_SLOT(17, verticalScrollbarUpButton);
    RADIR_SKIN_SLOT(18, verticalScrollbarDownButton);
    RADIR_SKIN_SLOT(19, scrollView);
}
#undef RADIR_SKIN_SLOT
} // namespace RadirEngine
