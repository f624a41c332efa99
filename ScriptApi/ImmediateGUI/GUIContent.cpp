/*
 * Builds content objects and hands out shared ones, which EnsureShared creates on first need by
 * running the static constructor. A shared temporary lasts only until the next call of its kind: a
 * second SharedTempFromText replaces the text that the first caller's pointer shows. Code that
 * keeps content for longer needs its own object, for instance through ConstructCopy.
 */
#include "ScriptApi/ImmediateGUI/GUIContent.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Rendering/Texture.h"

namespace RadirEngine
{
namespace
{
// The one empty string, as the scripts' "" is: clearing the shared contents allocates nothing.
managed::String* EmptyText()
{
    return managed::String::Empty();
}
} // namespace

// EnsureShared tests s_Blank alone, so it has to be assigned last: once it is set, the other three
// are too.
void GUIContent::StaticConstruct()
{
    s_Text = managed::New<GUIContent>();
    s_Image = managed::New<GUIContent>();
    s_TextImage = managed::New<GUIContent>();
    s_Blank = managed::New<GUIContent>();
}

void GUIContent::Construct()
{
    m_Text = EmptyText();
    m_Image = nullptr;
    m_Tooltip = EmptyText();
}

void GUIContent::ConstructWithText(managed::String* text)
{
    // Sets the image and tooltip first; the text is then replaced as given, so a null text stays
    // null.
    Construct();
    m_Text = text;
}

// A shallow copy: both contents then refer to the same strings and the same texture.
void GUIContent::ConstructCopy(GUIContent* source)
{
    if (source == nullptr)
        managed::RaiseNullReference();
    m_Text = source->m_Text;
    m_Image = source->m_Image;
    m_Tooltip = source->m_Tooltip;
}

void GUIContent::EnsureShared()
{
    if (s_Blank != nullptr)
        return;
    managed::Exception* exception = nullptr;
    managed::ClassOf<GUIContent>()->RunStaticConstructor(&exception);
    // A failure in the static constructor reaches the caller here, before any shared instance is
    // used.
    if (exception != nullptr)
        managed::Raise(exception);
}

GUIContent* GUIContent::Blank()
{
    EnsureShared();
    return s_Blank;
}

GUIContent* GUIContent::SharedTempFromText(managed::String* text)
{
    EnsureShared();
    s_Text->m_Text = text;
    // Drops a tooltip that an earlier user of the shared object may have set.
    s_Text->m_Tooltip = EmptyText();
    return s_Text;
}

GUIContent* GUIContent::SharedTempFromImage(Texture* image)
{
    EnsureShared();
    s_Image->m_Image = image;
    s_Image->m_Tooltip = EmptyText();
    return s_Image;
}

// None, not the empty text: the shared contents then hold nothing between passes.
void GUIContent::ClearSharedTemps()
{
    EnsureShared();
    s_Text->m_Text = nullptr;
    s_Text->m_Tooltip = EmptyText();
    s_Image->m_Image = nullptr;
    s_Image->m_Tooltip = EmptyText();
    s_TextImage->m_Text = nullptr;
    s_TextImage->m_Image = nullptr;
}

RADIR_MANAGED_CLASS(GUIContent, managed::Object, "RadirEngine", "GUIContent")
{
    builder.Serializable();
    builder.AddField("text", &GUIContent::m_Text).Private();
    builder.AddField("image", &GUIContent::m_Image).Private();
    builder.AddField("tooltip", &GUIContent::m_Tooltip).Private();
    RADIR_STATIC_FIELD(s_Text).Private();
    RADIR_STATIC_FIELD(s_Image).Private();
    RADIR_STATIC_FIELD(s_TextImage).Private();
    // Marked init-only, unlike the temporaries, because it is assigned just once, in the static
    // constructor.
    builder.AddStaticField("s_Blank", &GUIContent::s_Blank).Private().InitOnly();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithText);
    RADIR_CONSTRUCTOR(ConstructCopy);
    RADIR_METHOD(get_text);
    RADIR_METHOD(set_text);
    RADIR_METHOD(get_image);
    RADIR_METHOD(set_image);
    RADIR_METHOD(get_tooltip);
    RADIR_METHOD(set_tooltip);
    RADIR_METHOD(SharedTempFromText);
    RADIR_METHOD(SharedTempFromImage);
    RADIR_METHOD(ClearSharedTemps);
    RADIR_METHOD(Blank).Private();
}
} // namespace RadirEngine
