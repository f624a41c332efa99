/*
 * Implements the script side of text layout on top of engine functions reached by internal calls.
 * Populate compares its arguments with those of the previous layout and either returns the
 * remembered result or passes them to Generate, which runs the native layout and marks the three
 * result lists stale. Vertices, Characters and Lines refill their own list when next read. The
 * preferred-size methods go through Populate as well, so measuring a text replaces the current
 * layout.
 */
#include "ScriptApi/Text/TextGenerator.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <algorithm>

namespace RadirEngine
{
namespace
{
constexpr int32_t kDefaultCharacterCapacity = 50;
constexpr int32_t kLineCapacity = 20;

// Compares contents, not references. Two nulls are equal, but null and an empty string are not.
bool SameString(managed::String* a, managed::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->View() == b->View();
}

template<class T> managed::List<T>* NewList(int32_t capacity)
{
    managed::List<T>* list = managed::List<T>::New();
    // Gives the list its backing array up front. The clamp matters because of the cast: an initial
    // capacity of -5 asks for (-5 + 1) * 4 = -16 vertices, which would turn into a huge unsigned
    // length, and becomes 0 instead.
    list->items = managed::ArrayOf<T>::New(static_cast<uint32_t>(std::max(capacity, 0)));
    return list;
}

} // namespace

void TextGenerator::Construct()
{
    ConstructWithCapacity(kDefaultCharacterCapacity);
}

void TextGenerator::ConstructWithCapacity(int32_t initialCapacity)
{
    // Four vertices per character, with room for one character more than asked. The default of 50
    // gives 204 vertices and 51 characters.
    m_Verts = NewList<UIVertex>((initialCapacity + 1) * 4);
    m_Characters = NewList<UICharInfo>(initialCapacity + 1);
    m_Lines = NewList<UILineInfo>(kLineCapacity);
    Init();
}

void TextGenerator::Init()
{
    RADIR_INTERNAL_CALL(void (*)(TextGenerator*), "RadirEngine.TextGenerator::Init()")(this);
}

void TextGenerator::Dispose_cpp()
{
    RADIR_INTERNAL_CALL(void (*)(TextGenerator*), "RadirEngine.TextGenerator::Dispose_cpp()")(this);
}

// Lets an exception from the native disposal reach the caller, whereas Finalize swallows it.
void TextGenerator::Dispose()
{
    Dispose_cpp();
}

// The base finalizer (System.Object's) does nothing, so a disposal that raises ends it.
void TextGenerator::Finalize()
{
    try
    {
        Dispose_cpp();
    }
    catch (...)
    {
    }
}

// Fills the list the caller passes and neither reads nor sets the cached flag, so each call copies
// from the engine. Characters uses it for the generator's own list.
void TextGenerator::CopyCharacters(managed::List<UICharInfo>* characters)
{
    RADIR_INTERNAL_CALL(
        void (*)(TextGenerator*, managed::Object*), "RadirEngine.TextGenerator::GetCharactersInternal(System.Object)")
    (this, characters);
}

void TextGenerator::CopyLines(managed::List<UILineInfo>* lines)
{
    RADIR_INTERNAL_CALL(
        void (*)(TextGenerator*, managed::Object*), "RadirEngine.TextGenerator::GetLinesInternal(System.Object)")
    (this, lines);
}

void TextGenerator::CopyVertices(managed::List<UIVertex>* vertices)
{
    RADIR_INTERNAL_CALL(
        void (*)(TextGenerator*, managed::Object*), "RadirEngine.TextGenerator::GetVerticesInternal(System.Object)")
    (this, vertices);
}

// Changes only its own copy of the settings. Bounds are switched on because the width is read from
// them. The changed copy is what Populate remembers, so a later Populate with the caller's
// settings lays out again unless they already held these values.
float TextGenerator::PreferredWidth(managed::String* text, TextSettings settings)
{
    settings.verticalOverflow = 1;
    settings.horizontalOverflow = 1;
    settings.updateBounds = true;
    Populate(text, settings);
    return get_rectExtents().m_Width;
}

// Keeps the caller's horizontalOverflow, unlike PreferredWidth. Asking for both sizes of one text
// therefore takes two layouts unless that setting is already 1.
float TextGenerator::PreferredHeight(managed::String* text, TextSettings settings)
{
    settings.verticalOverflow = 1;
    settings.updateBounds = true;
    Populate(text, settings);
    return get_rectExtents().m_Height;
}

bool TextGenerator::Populate(managed::String* text, TextSettings settings)
{
    // The remembered result may be false: a failed layout is not tried again for the same input
    // until Invalidate is called.
    if (m_HasGenerated && SameString(text, m_LastString) && settings.SameAs(m_LastSettings))
        return m_LastValid;
    return Generate(text, settings);
}

bool TextGenerator::Generate(managed::String* text, TextSettings settings)
{
    m_LastString = text;
    m_HasGenerated = true;
    // The lists still hold the previous layout, so the next read of each must copy again.
    m_CachedVerts = false;
    m_CachedCharacters = false;
    m_CachedLines = false;
    // Stores the settings as given, not as validated. With a font that is not dynamic and a
    // fontSize of 20, the layout runs with 0 but 20 is remembered, so the next Populate with 20
    // matches. Storing the 0 would repeat the layout and the warning on each call.
    m_LastSettings = settings;
    TextSettings s = ValidateSettings(settings);
    using PopulateCall = bool (*)(TextGenerator*, managed::String*, Object*, Color*, int32_t, float, float, int32_t,
        bool, bool, int32_t, int32_t, int32_t, int32_t, bool, int32_t, float, float, float, float, bool, bool);
    // The signature string, PopulateCall and the arguments must keep the same order. Neighbours
    // often share a type, as verticalOverflow and horizontalOverflow do, so the compiler would not
    // notice a swap. The colour goes by address, the extents and the pivot as separate floats.
    m_LastValid = RADIR_INTERNAL_CALL(PopulateCall,
        "RadirEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(RadirEngine.TextGenerator,System.String,"
        "RadirEngine.Font,RadirEngine.Color&,System.Int32,System.Single,System.Single,RadirEngine.FontStyle,"
        "System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,"
        "RadirEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean,"
        "System.Boolean)")(this, text, s.font, &s.color, s.fontSize, s.scaleFactor, s.lineSpacing, s.fontStyle,
        s.richText, s.resizeTextForBestFit, s.resizeTextMinSize, s.resizeTextMaxSize, s.verticalOverflow,
        s.horizontalOverflow, s.updateBounds, s.textAnchor, s.generationExtents.x, s.generationExtents.y, s.pivot.x,
        s.pivot.y, s.generateOutOfBounds, s.alignByGeometry);
    return m_LastValid;
}

TextSettings TextGenerator::ValidateSettings(TextSettings settings)
{
    // The conversion is tested first, so get_dynamic is not called on a missing font. Such a font
    // is treated like one that is not dynamic, and the overrides below are removed.
    if (RadirEngine::Object::op_Implicit(settings.font) && settings.font->get_dynamic())
        return settings;
    // Zero stands for no override. One warning covers both fields, and both are reset even if only
    // one was set.
    if (settings.fontSize != 0 || settings.fontStyle != 0)
    {
        ScriptLog::Warning(
            managed::String::NewFromUTF8("Font size and style overrides are only supported for dynamic fonts."));
        settings.fontSize = 0;
        settings.fontStyle = 0;
    }
    if (settings.resizeTextForBestFit)
    {
        ScriptLog::Warning(managed::String::NewFromUTF8("BestFit is only supported for dynamic fonts."));
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

managed::List<UIVertex>* TextGenerator::Vertices()
{
    // The same list object is returned each time and refilled after a new layout, so a caller that
    // keeps it will see its contents change. The flag is set after the copy, so a copy that raises
    // is tried again on the next read.
    if (!m_CachedVerts)
    {
        CopyVertices(m_Verts);
        m_CachedVerts = true;
    }
    return m_Verts;
}

managed::List<UICharInfo>* TextGenerator::Characters()
{
    // A separate flag for each list means that reading the characters does not copy vertices or
    // lines.
    if (!m_CachedCharacters)
    {
        CopyCharacters(m_Characters);
        m_CachedCharacters = true;
    }
    return m_Characters;
}

managed::List<UILineInfo>* TextGenerator::Lines()
{
    if (!m_CachedLines)
    {
        CopyLines(m_Lines);
        m_CachedLines = true;
    }
    return m_Lines;
}

Rect TextGenerator::get_rectExtents()
{
    // Filled by the engine through the pointer. Nothing is cached here, so the value is that of
    // the latest layout.
    Rect extents {};
    RADIR_INTERNAL_CALL(
        void (*)(TextGenerator*, Rect*), "RadirEngine.TextGenerator::INTERNAL_get_rectExtents(RadirEngine.Rect&)")
    (this, &extents);
    return extents;
}

int32_t TextGenerator::get_vertexCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(TextGenerator*), "RadirEngine.TextGenerator::get_vertexCount()")(this);
}

int32_t TextGenerator::get_characterCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(TextGenerator*), "RadirEngine.TextGenerator::get_characterCount()")(this);
}

int32_t TextGenerator::get_lineCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(TextGenerator*), "RadirEngine.TextGenerator::get_lineCount()")(this);
}

// The last quad of the vertex stream belongs to no drawn character.
int32_t TextGenerator::VisibleCharacterCount()
{
    // Without text the answer is 0 and the engine is not asked.
    if (m_LastString == nullptr || m_LastString->GetLength() == 0)
        return 0;
    // Takes off the last quad and counts four vertices per character. For a string of 5, 24
    // vertices give (24 - 4) / 4 = 5, and 12 vertices give 2. No vertices would give -1, which the
    // inner max lifts to 0; the min keeps the count within the string.
    return std::min(m_LastString->GetLength(), std::max(0, (get_vertexCount() - 4) / 4));
}

RADIR_MANAGED_CLASS(TextGenerator, managed::Object, "RadirEngine", "TextGenerator")
{
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_FIELD(m_LastString).Private();
    RADIR_FIELD(m_LastSettings).Private();
    RADIR_FIELD(m_HasGenerated).Private();
    RADIR_FIELD(m_LastValid).Private();
    RADIR_FIELD(m_Verts).Private();
    RADIR_FIELD(m_Characters).Private();
    RADIR_FIELD(m_Lines).Private();
    RADIR_FIELD(m_CachedVerts).Private();
    RADIR_FIELD(m_CachedCharacters).Private();
    RADIR_FIELD(m_CachedLines).Private();
    RADIR_CONSTRUCTOR(Construct);
    // Registered by its name because it is a second constructor: scripts choose between this one
    // with a capacity and the one without parameters by overload.
    RADIR_METHOD_AS(".ctor", &TextGenerator::ConstructWithCapacity);
    RADIR_METHOD(Init).Private();
    RADIR_METHOD(Dispose_cpp).Private();
    RADIR_METHOD(Dispose);
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(Invalidate);
    RADIR_METHOD(CopyCharacters);
    RADIR_METHOD(CopyLines);
    RADIR_METHOD(CopyVertices);
    RADIR_METHOD(PreferredWidth);
    RADIR_METHOD(PreferredHeight);
    RADIR_METHOD(Populate);
    RADIR_METHOD(ValidateSettings).Private();
    RADIR_METHOD(Generate).Private();
    RADIR_METHOD(Vertices);
    RADIR_METHOD(Characters);
    RADIR_METHOD(Lines);
    RADIR_METHOD(get_rectExtents);
    RADIR_METHOD(get_vertexCount);
    RADIR_METHOD(get_characterCount);
    RADIR_METHOD(VisibleCharacterCount);
    RADIR_METHOD(get_lineCount);
}
} // namespace RadirEngine
