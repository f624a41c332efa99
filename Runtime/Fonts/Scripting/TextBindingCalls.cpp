/*
 * Connects the script-side GUIText, Font and TextGenerator to their native objects through a table
 * of internal calls. A TextGenerator goes through Init, any number of Populate calls and reads,
 * then Dispose_cpp; its native part hangs on a handle in the script object, which each call
 * resolves again. Populate gathers its loose arguments into one settings record and stores the
 * results in the native generator, from where the getters report counts and copy records into
 * script lists. The counts read zero unless the last Populate succeeded.
 */
#include "Runtime/Fonts/Scripting/TextBindingCalls.h"

#include "Runtime/CoreServices/Containers/ScratchVector.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/GUIText.h"
#include "Runtime/Fonts/Scripting/NativeTextGenerator.h"
#include "Runtime/Fonts/Scripting/TextManagedClasses.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ManagedStringArg.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStartup.h"

#include <algorithm>

using TextRenderingPrivate::Font;
using TextRenderingPrivate::NativeTextGenerator;

namespace
{
// The managed records as the calls receive them.
struct ManagedColor
{
    // Four floats in this order are read straight through the pointer the script passes, so the
    // fields must match the script colour's memory layout.
    float r, g, b, a;
};
struct ManagedRect
{
    // Written through the script's pointer, so order and size must match the script rectangle.
    float x, y, width, height;
};

Font& SelfFont(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Font>(self);
}
TextRenderingPrivate::GUIText& SelfGUIText(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<TextRenderingPrivate::GUIText>(self);
}

void GUITextSetText(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    SelfGUIText(self).m_Text = ManagedStringArg::ToString(&text);
}
void GUITextSetAlignment(ScriptingObjectPtr self, int32_t alignment)
{
    // The field is 16 bits wide, so just the low half of the script's value is kept.
    SelfGUIText(self).m_Alignment = int16_t(alignment);
}
void GUITextSetAnchor(ScriptingObjectPtr self, int32_t anchor)
{
    SelfGUIText(self).m_Anchor = int16_t(anchor);
}

ScriptingObjectPtr FontGetMaterial(ScriptingObjectPtr self)
{
    Font& font = SelfFont(self);
    // Instance ID 0 means that no material is assigned; the script then gets null instead of a
    // wrapper.
    if (font.m_DefaultMaterial.GetInstanceID() == 0)
        return nullptr;
    return GetManagedWrapperForInstanceID(font.m_DefaultMaterial.GetInstanceID());
}

bool FontHasCharacter(ScriptingObjectPtr self, uint16_t character)
{
    // Size 0 and style 0 ask for the font's own size without a style override.
    return SelfFont(self).HasCharacter(character, 0, 0);
}
bool FontGetDynamic(ScriptingObjectPtr self)
{
    return SelfFont(self).IsDynamic();
}
int32_t FontGetFontSize(ScriptingObjectPtr self)
{
    return SelfFont(self).m_FontSize;
}

void TextGeneratorInit(ScriptingObjectPtr self)
{
    // Raises a null reference error in the script before the handle of a missing object would be
    // touched.
    if (self == nullptr)
        RaiseNullReference("GetRef");
    ScriptingHandleInit<NativeTextGenerator>(self);
}

// The pointer is cleared with the generator, so a second disposal (the finaliser after Dispose)
// finds nothing to free.
void TextGeneratorDisposeCpp(ScriptingObjectPtr self)
{
    ScriptingHandleCleanup<NativeTextGenerator>(self);
}

// Mono binds an internal call by name and passes the arguments by position, so the order and types
// here must stay in step with the script declaration. A change on one side alone would shift
// values into the wrong settings without an error at build time.
bool TextGeneratorPopulate(ScriptingObjectPtr self, ScriptingStringPtr text, ScriptingObjectPtr font,
    const ManagedColor* color, int32_t fontSize, float scaleFactor, float lineSpacing, int32_t style, bool richText,
    bool bestFit, int32_t minSize, int32_t maxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
    bool updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX, float pivotY,
    bool generateOutOfBounds, bool alignByGeometry)
{
    NativeTextGenerator& generator = *ScriptingHandleToNative<NativeTextGenerator>(self);
    // Labels are laid out on every rebuild: their UTF-8 form is written into kept memory.
    ScratchVector<char> bytes;
    // The view may point into bytes, which therefore has to live until Populate has returned.
    const std::string_view utf8 = ScriptingStringToUTF8(text, bytes.Items());
    // A null font, or an object that is not a Font, arrives at Populate as null; the call then
    // reports false and leaves the earlier results in place.
    Font* native = font != nullptr ? Object::DynamicCast<Font>(ScriptingObjectGetCachedPtr(font)) : nullptr;
    TextRenderingPrivate::TextPopulateSettings settings;
    // The float channels become bytes here, the form in which vertices store their colour.
    settings.color = ColorRGBA32::FromColorRGBAf(ColorRGBAf(color->r, color->g, color->b, color->a));
    settings.fontSize = fontSize;
    settings.style = style;
    settings.richText = richText;
    settings.bestFit = bestFit;
    settings.scaleFactor = scaleFactor;
    settings.lineSpacing = lineSpacing;
    settings.minSize = minSize;
    settings.maxSize = maxSize;
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.updateBounds = updateBounds;
    settings.anchor = anchor;
    settings.extents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.generateOutOfBounds = generateOutOfBounds;
    settings.alignByGeometry = alignByGeometry;
    generator.Populate(utf8, native, settings);
    // Populate clears the flag before it checks the font and sets it at its very end, so this
    // tells whether the layout just asked for was made.
    return ScriptingHandleToNative<NativeTextGenerator>(self)->populated;
}

void TextGeneratorGetRectExtents(ScriptingObjectPtr self, ManagedRect* rect)
{
    // The rectangle starts at the origin and carries the size alone. It does not depend on the
    // populated flag: after a call without a font it still gives the previous extents.
    const NativeTextGenerator& generator = *ScriptingHandleToNative<NativeTextGenerator>(self);
    *rect = ManagedRect {0.0f, 0.0f, generator.rectExtents.x, generator.rectExtents.y};
}

int32_t TextGeneratorGetVertexCount(ScriptingObjectPtr self)
{
    const NativeTextGenerator& generator = *ScriptingHandleToNative<NativeTextGenerator>(self);
    // The native count survives a failed Populate, so the flag decides whether it is reported. A
    // generator that was never populated also answers 0.
    return generator.populated ? generator.vertexCount : 0;
}

int32_t TextGeneratorGetCharacterCount(ScriptingObjectPtr self)
{
    const NativeTextGenerator& generator = *ScriptingHandleToNative<NativeTextGenerator>(self);
    // Counts cursor records, which are filled apart from the vertices, so this number need not
    // follow from the vertex count.
    return generator.populated ? int32_t(generator.characters.size()) : 0;
}

int32_t TextGeneratorGetLineCount(ScriptingObjectPtr self)
{
    const NativeTextGenerator& generator = *ScriptingHandleToNative<NativeTextGenerator>(self);
    return generator.populated ? int32_t(generator.lines.size()) : 0;
}

// The list is checked first, then the generator. An items array of another element size would
// be written past its end when reused: it is refused.
template<class Record>
void CopyRecords(ScriptingObjectPtr self, ScriptingObjectPtr list,
    ScriptingClassPtr TextRenderingPrivate::TextManagedClasses::*recordClass,
    const dynamic_array<Record> NativeTextGenerator::*records)
{
    // Tested before the generator is resolved, so a null list gives the argument error whatever
    // state the generator is in.
    if (list == nullptr)
        RaiseArgumentException("%s", "The results list cannot be null");
    const TextRenderingPrivate::TextManagedClasses* classes = TextRenderingPrivate::GetTextManagedClasses();
    // Without a scripting runtime there is no class table, and the element class is passed on as
    // null.
    ScriptingClassPtr elementClass = classes != nullptr ? classes->*recordClass : nullptr;
    const NativeTextGenerator& generator = *ScriptingHandleToNative<NativeTextGenerator>(self);
    const ScriptingListView view = GetScriptingListView(list);
    // For vertices the element size must be 60 bytes; an array of 12-byte elements is refused
    // before anything is written. A list without an items array has nothing to reuse and passes.
    if (view.items != nullptr && view.elementSize != int32_t(sizeof(Record)))
        RaiseArgumentException("%s", "The list holds elements of another type");
    const dynamic_array<Record>& values = generator.*records;
    // Hands over the native array as it stands, with no look at the populated flag: after a
    // Populate without a font these are the records of the layout before it.
    FillScriptingList(list, elementClass, int(sizeof(Record)), values.data(), uint32_t(values.size()));
}

void TextGeneratorGetVertices(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    // The two member pointers must name the same kind of record: one gives the script class, the
    // other the native array, whose type also sets the expected element size.
    CopyRecords(self, list, &TextRenderingPrivate::TextManagedClasses::uiVertex, &NativeTextGenerator::vertices);
}

void TextGeneratorGetCharacters(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    CopyRecords(self, list, &TextRenderingPrivate::TextManagedClasses::uiCharInfo, &NativeTextGenerator::characters);
}

void TextGeneratorGetLines(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    CopyRecords(self, list, &TextRenderingPrivate::TextManagedClasses::uiLineInfo, &NativeTextGenerator::lines);
}

void AddTextBindingCalls()
{
    // Each name must match the script type and method exactly, since that is how the call is
    // found. The table is static, so its entries stay valid after this function returns.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("GUIText::set_text", GUITextSetText),
        RADIR_ENGINE_CALL("GUIText::set_alignment", GUITextSetAlignment),
        RADIR_ENGINE_CALL("GUIText::set_anchor", GUITextSetAnchor),
        RADIR_ENGINE_CALL("Font::get_material", FontGetMaterial),
        RADIR_ENGINE_CALL("Font::HasCharacter", FontHasCharacter),
        RADIR_ENGINE_CALL("Font::get_dynamic", FontGetDynamic),
        RADIR_ENGINE_CALL("Font::get_fontSize", FontGetFontSize),
        RADIR_ENGINE_CALL("TextGenerator::Init", TextGeneratorInit),
        RADIR_ENGINE_CALL("TextGenerator::Dispose_cpp", TextGeneratorDisposeCpp),
        RADIR_ENGINE_CALL("TextGenerator::INTERNAL_CALL_Populate_Internal_cpp", TextGeneratorPopulate),
        RADIR_ENGINE_CALL("TextGenerator::INTERNAL_get_rectExtents", TextGeneratorGetRectExtents),
        RADIR_ENGINE_CALL("TextGenerator::get_vertexCount", TextGeneratorGetVertexCount),
        RADIR_ENGINE_CALL("TextGenerator::GetVerticesInternal", TextGeneratorGetVertices),
        RADIR_ENGINE_CALL("TextGenerator::get_characterCount", TextGeneratorGetCharacterCount),
        RADIR_ENGINE_CALL("TextGenerator::GetCharactersInternal", TextGeneratorGetCharacters),
        RADIR_ENGINE_CALL("TextGenerator::get_lineCount", TextGeneratorGetLineCount),
        RADIR_ENGINE_CALL("TextGenerator::GetLinesInternal", TextGeneratorGetLines),
    };
    ScriptingAddInternalCalls(calls);
}
} // namespace

void RegisterTextBindingCalls()
{
    // Passes on the function, not the table, so the calls are added when the scripting bridge runs
    // its registration list.
    AddEngineInternalCallRegistration(&AddTextBindingCalls);
}
