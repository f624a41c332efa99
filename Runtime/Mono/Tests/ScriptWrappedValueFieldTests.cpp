/*
 * Tests script fields whose managed object wraps a native value: curves, gradients, rect offsets
 * and GUI styles, single or in arrays. Each test builds a FieldWrappedScript, sends it through a
 * stream, a type tree or a remapping transfer, and then looks at the native values through m_Ptr.
 * Styles take part only while a class provider is set, which the fixture does before each test and
 * undoes afterwards. Static counters on FieldStyle show how often styles were constructed or told
 * that reading had finished. The last test covers callbacks on a plain struct field and needs no
 * provider.
 */
#include "Platform/ScriptingRuntime/Array.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/Serialization/GUIStyle.h"
#include "Runtime/Mono/Serialization/ScriptFieldSupport.h"
#include "Runtime/Mono/Tests/MonoLogRecorder.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/Transfer/SwappedStreamReadTransfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MonoTests
{
namespace
{
ScriptingClassPtr FieldStyleClass()
{
    return ScriptingClassFromName("", "MonoTests", "FieldStyle");
}

// The style and its m_Ptr must both be set. The reference points into the wrapper's own native
// object, so a write through it changes what the next transfer sees.
GUIStyle& NativeStyle(FieldStyle* style)
{
    return *static_cast<GUIStyle*>(style->m_Ptr);
}

RectOffset& NativeOffset(RadirEngine::RectOffset* offset)
{
    return *static_cast<RectOffset*>(offset->m_Ptr);
}

// Goes through construction instead of a bare allocation, because tests use the native object
// behind m_Ptr straight after this call.
template<class T> T* NewWrapper(ScriptingClassPtr klass)
{
    return static_cast<T*>(NewConstructedScriptObject(klass));
}

ScriptingClassPtr EngineClass(const char* name)
{
    return ScriptingClassFromName("RadirEngine.dll", "RadirEngine", name);
}

// The script class with GUI styles served, as the GUI module would.
class ScriptWrappedValues : public testing::Test
{
protected:
    // The counters are static and outlive a test, so they start from zero here and each test can
    // expect exact counts.
    void SetUp() override
    {
        SetScriptGUIStyleClassProvider(&FieldStyleClass);
        FieldStyle::s_AfterDeserialize = 0;
        FieldStyle::s_Constructed = 0;
    }
    // The provider is global. Left set, it would add style data to scripts in tests that do not
    // expect it.
    void TearDown() override { SetScriptGUIStyleClassProvider(nullptr); }

    ScriptingClassPtr m_Class = FieldTestClass("FieldWrappedScript");
};
} // namespace

// A style's node marks: its float colours as every script colour is marked, and the alignments
// after the name and after each pair of flags.
TEST_F(ScriptWrappedValues, StyleTreesMarkTheirColoursAndAlignAfterTheirFlags)
{
    auto* script = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    const std::string tree = DescribeTree(BuildScriptTree(script, m_Class));
    // Each expected line is searched with a newline in front, so the depth digit has to open the
    // line. The mark 2099200 is 2048 plus 2097152, while a plain field such as m_Name has 2048
    // alone; the colour's r component adds 1 and gives 2099201.
    for (const char* line : {"2 m_Name string v1 m2048 aligned\n", "3 m_TextColor ColorRGBA v1 m2099200\n",
             "4 r float v1 m2099201\n", "2 m_RichText bool v1 m2048 aligned\n",
             "2 m_ContentOffset Vector2f v1 m2099200\n", "2 m_StretchHeight bool v1 m2048 aligned\n"})
        EXPECT_NE(tree.find(std::string("\n") + line), std::string::npos) << line;
    // Searched without a depth, so a text colour with only the plain mark is caught at any level
    // of the tree.
    EXPECT_EQ(tree.find("m_TextColor ColorRGBA v1 m2048\n"), std::string::npos) << tree;
}

TEST_F(ScriptWrappedValues, NullFieldsWriteDefaultValuesAndStayNullReadingFillsThem)
{
    auto* script = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    const std::vector<uint8_t> bytes = WriteScriptFields(script, m_Class);
    // Curve 16 (no keys, three ints), gradient 68, offset 16, empty offsets 4, style 348 (an empty
    // name, 8 states of 28, 4 offsets of 16, font 12, three ints, two flags and padding, two ints,
    // the content offset, two floats, two flags and padding), empty styles 4.
    EXPECT_EQ(bytes.size(), 16u + 68u + 16u + 4u + 348u + 4u);
    // Writing must not fill the script: the default values went to the stream while the fields
    // stayed null.
    EXPECT_EQ(script->curve, nullptr);
    EXPECT_EQ(script->style, nullptr);

    auto* copy = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    // The end position equals the size, so all 456 bytes were consumed and reading agrees with
    // writing on the layout.
    EXPECT_EQ(ReadScriptFields<StreamReadTransfer>(copy, m_Class, bytes), bytes.size());
    EXPECT_NE(copy->curve, nullptr);
    EXPECT_NE(copy->gradient, nullptr);
    ASSERT_NE(copy->style, nullptr);
    // These are the values of a default style, carried through the stream: both flags on and a
    // text colour whose fourth component is 1.
    EXPECT_TRUE(NativeStyle(copy->style).richText);
    EXPECT_TRUE(NativeStyle(copy->style).stretchWidth);
    EXPECT_EQ(NativeStyle(copy->style).states[3].textColor[3], 1.0f);
    // One call for the single style. The empty array has no element to call.
    EXPECT_EQ(FieldStyle::s_AfterDeserialize, 1);

    // Without the GUI module a style has no command at all.
    SetScriptGUIStyleClassProvider(nullptr);
    // The total falls from 456 to 104 bytes, because the 348 of the single style and the 4 of the
    // array's count both disappear.
    EXPECT_EQ(WriteScriptFields(script, m_Class).size(), 16u + 68u + 16u + 4u);
}

TEST_F(ScriptWrappedValues, RectOffsetsKeepTheirOrderInEveryStreamAndArraysReuseTheirWrappers)
{
    ScriptingClassPtr offsetClass = EngineClass("RectOffset");
    auto* script = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    script->offset = NewWrapper<RadirEngine::RectOffset>(offsetClass);
    // The order is left, right, top, bottom. The four values differ, so a mixed-up order would
    // show.
    NativeOffset(script->offset) = {1, 2, 3, 4};
    script->offsets = managed::ArrayOf<RadirEngine::RectOffset*>::New(3);
    // Only the middle element is set. The null elements beside it show that a missing offset still
    // takes its full place in the stream.
    script->offsets->Data()[1] = NewWrapper<RadirEngine::RectOffset>(offsetClass);
    NativeOffset(script->offsets->Data()[1]) = {5, 6, 7, 8};
    const std::vector<uint8_t> bytes = WriteScriptFields(script, m_Class);
    // After the curve and gradient: the offset, then the count and three offsets (a null one as
    // zeros).
    const std::vector<uint8_t> offsets = StreamBytes()
                                             .Int32(1)
                                             .Int32(2)
                                             .Int32(3)
                                             .Int32(4)
                                             .Int32(3)
                                             .Int32(0)
                                             .Int32(0)
                                             .Int32(0)
                                             .Int32(0)
                                             .Int32(5)
                                             .Int32(6)
                                             .Int32(7)
                                             .Int32(8)
                                             .Get();
    ASSERT_GE(bytes.size(), 84u + 52u);
    // The offset data starts at 84, after 16 bytes of curve and 68 of gradient. The 52 bytes
    // compared are 13 ints: 16 bytes for the single offset, 4 for the count and 32 for the first
    // two elements.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 84, bytes.begin() + 84 + 52), offsets);

    // Same length: the array and its wrappers stay and take the stored values.
    auto* copy = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    auto* array = managed::ArrayOf<RadirEngine::RectOffset*>::New(3);
    // One wrapper is placed in advance and the other slots stay null, so a single read shows both
    // reuse and creation.
    auto* kept = NewWrapper<RadirEngine::RectOffset>(offsetClass);
    array->Data()[1] = kept;
    copy->offsets = array;
    ReadScriptFields<StreamReadTransfer>(copy, m_Class, bytes);
    // Identity is compared, not content: other script code may hold the same array or wrapper, and
    // it must see the new values.
    EXPECT_EQ(copy->offsets, array);
    EXPECT_EQ(array->Data()[1], kept);
    EXPECT_EQ(NativeOffset(kept).bottom, 8);
    ASSERT_NE(array->Data()[0], nullptr);
    EXPECT_EQ(NativeOffset(copy->offset).top, 3);

    // A byte-swapped file: each offset swapped as a whole value, left to bottom.
    StreamBytes big(true);
    // Builds the stream by hand in the other byte order: four ints for a curve without keys, 17
    // zero ints for the 68 bytes of gradient, the offset, and a zero count for the array, 104
    // bytes in all.
    big.Int32(0).Int32(2).Int32(2).Int32(2);
    for (int i = 0; i < 17; ++i)
        big.Int32(0);
    big.Int32(1).Int32(2).Int32(3).Int32(4).Int32(0);
    auto* swapped = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    // The hand-made stream ends after the offsets, so styles are switched off before reading.
    // Otherwise the script would ask for data that is not there.
    SetScriptGUIStyleClassProvider(nullptr);
    EXPECT_EQ(ReadScriptFields<SwappedStreamReadTransfer>(swapped, m_Class, big.Get()), big.Get().size());
    ASSERT_NE(swapped->offset, nullptr);
    // Each int is swapped in its own place. Reversing the 16 bytes as one run would give left 4
    // and bottom 1.
    EXPECT_EQ(NativeOffset(swapped->offset).left, 1);
    EXPECT_EQ(NativeOffset(swapped->offset).bottom, 4);
}

TEST_F(ScriptWrappedValues, StylesReadThroughTreesCallTheirAfterDeserializeOncePerStyle)
{
    auto* script = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    script->style = NewWrapper<FieldStyle>(FieldStyleClass());
    NativeStyle(script->style).name = "old";
    // Set against the default on purpose. The stored form lacks this field, so finding it true
    // afterwards proves that reading starts from a default style and not from the old contents.
    NativeStyle(script->style).richText = false;
    auto* styles = managed::ArrayOf<FieldStyle*>::New(2);
    styles->Data()[0] = NewWrapper<FieldStyle>(FieldStyleClass());
    styles->Data()[1] = NewWrapper<FieldStyle>(FieldStyleClass());
    FieldStyle* second = styles->Data()[1];
    script->styles = styles;

    // A stored style of an older form: only its name. The rest keeps the defaults, rich text on.
    TypeTree stored;
    {
        // The inner scope ends the build transfer before the finished tree is used for reading.
        TypeTreeBuildTransfer build(stored, 0);
        build.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
        build.BeginTransfer("style", "GUIStyle", nullptr, 0x800);
        CoreString name;
        build.Transfer(name, "m_Name");
        build.EndTransfer();
        build.EndTransfer();
    }
    // The stream holds just the one string that the tree describes. Fields are found through the
    // tree, so nothing is read for the others.
    ReadScriptThroughTree(script, m_Class, stored, StreamBytes().String("new").Get());
    EXPECT_EQ(NativeStyle(script->style).name, "new");
    EXPECT_TRUE(NativeStyle(script->style).richText);
    EXPECT_EQ(FieldStyle::s_AfterDeserialize, 1);
    // Absent from the stored data: the array keeps its styles, none is called.
    EXPECT_EQ(script->styles, styles);

    // The current form, arrays included: the same array and wrappers, each style called once.
    NativeStyle(second).fontSize = 13;
    const std::vector<uint8_t> bytes = WriteScriptFields(script, m_Class);
    // Changed after the bytes were taken, so the 13 found later can only come from reading them.
    NativeStyle(second).fontSize = 0;
    FieldStyle::s_AfterDeserialize = 0;
    ReadScriptThroughTree(script, m_Class, BuildScriptTree(script, m_Class), bytes);
    EXPECT_EQ(script->styles, styles);
    EXPECT_EQ(styles->Data()[1], second);
    EXPECT_EQ(NativeStyle(second).fontSize, 13);
    // One call for the single style and one for each of the two elements.
    EXPECT_EQ(FieldStyle::s_AfterDeserialize, 3);
}

TEST_F(ScriptWrappedValues, OnlyStylesEnterReferenceRemappingAndANullStyleIsFilled)
{
    auto* script = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    RemapOneID remap;
    remap.from = 10;
    remap.to = 12;
    PPtrRemapTransfer transfer(remap, true);
    // The first pass runs over a script with null fields. Afterwards only the style is filled, so
    // the curve and the offset were not visited.
    TransferScriptInstance(transfer, reinterpret_cast<ScriptingObjectPtr>(script), m_Class, nullptr);
    ASSERT_NE(script->style, nullptr);
    EXPECT_EQ(script->curve, nullptr);
    EXPECT_EQ(script->offset, nullptr);
    EXPECT_EQ(FieldStyle::s_AfterDeserialize, 1);

    NativeStyle(script->style).font.SetInstanceID(10);
    // The last of the eight states is used here and the first one in the array element below, so
    // both ends of the state list are covered.
    NativeStyle(script->style).states[7].background.SetInstanceID(10);
    script->styles = managed::ArrayOf<FieldStyle*>::New(1);
    script->styles->Data()[0] = NewWrapper<FieldStyle>(FieldStyleClass());
    NativeStyle(script->styles->Data()[0]).states[0].background.SetInstanceID(10);
    // The same transfer runs again, now with ids to change. Each 10 becomes 12: in the font, in a
    // state's background and inside an array element.
    TransferScriptInstance(transfer, reinterpret_cast<ScriptingObjectPtr>(script), m_Class, nullptr);
    EXPECT_EQ(NativeStyle(script->style).font.GetInstanceID(), 12);
    EXPECT_EQ(NativeStyle(script->style).states[7].background.GetInstanceID(), 12);
    EXPECT_EQ(NativeStyle(script->styles->Data()[0]).states[0].background.GetInstanceID(), 12);
}

TEST_F(ScriptWrappedValues, NullStyleElementsAreWrittenAsTheDefaultStyleWithoutConstructingOne)
{
    auto* script = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    script->style = NewWrapper<FieldStyle>(FieldStyleClass());
    NativeStyle(script->style).fontSize = 7;
    script->styles = managed::ArrayOf<FieldStyle*>::New(2);
    // Reset after the single style was made, so the counter sees only wrappers constructed by the
    // write.
    FieldStyle::s_Constructed = 0;
    const std::vector<uint8_t> bytes = WriteScriptFields(script, m_Class);
    EXPECT_EQ(FieldStyle::s_Constructed, 0);
    // As with single fields, writing leaves null elements null.
    EXPECT_EQ(script->styles->Data()[0], nullptr);
    // The count and two default styles follow the single style.
    EXPECT_EQ(bytes.size(), 16u + 68u + 16u + 4u + 348u + 4u + 2u * 348u);

    auto* copy = NewFieldScript<FieldWrappedScript>("FieldWrappedScript");
    ReadScriptFields<StreamReadTransfer>(copy, m_Class, bytes);
    ASSERT_NE(copy->styles, nullptr);
    ASSERT_EQ(copy->styles->GetLength(), 2u);
    ASSERT_NE(copy->styles->Data()[1], nullptr);
    EXPECT_TRUE(NativeStyle(copy->styles->Data()[1]).richText);
    // The single style was written with font size 7 just before the elements. A 0 here shows that
    // null elements take the default values and not leftovers from that style.
    EXPECT_EQ(NativeStyle(copy->styles->Data()[1]).fontSize, 0);
    EXPECT_EQ(NativeStyle(copy->style).fontSize, 7);
}

TEST(ScriptFields, StructCallbacksRunOnTheStructInPlace)
{
    ScriptingClassPtr klass = FieldTestClass("FieldStructCallbackScript");
    auto* script = NewFieldScript<FieldStructCallbackScript>("FieldStructCallbackScript");
    // The callback before writing turns this 1 into 101, so the stored number tells whether it ran
    // first.
    script->point.value = 1;
    const std::vector<uint8_t> bytes = WriteScriptFields(script, klass);
    // OnBeforeSerialize changed the struct inside the script before its value was written.
    EXPECT_EQ(script->point.value, 101);
    EXPECT_EQ(bytes, StreamBytes().Int32(101).Get());
    ReadScriptFields<StreamReadTransfer>(script, klass, StreamBytes().Int32(5).Get());
    // The value stays as read, so the callback that runs before writing was not called on this
    // path.
    EXPECT_EQ(script->point.value, 5);
    // The struct lies inside the script object. Had the callback run on a copy, this counter would
    // still be 0.
    EXPECT_EQ(script->point.afterCalls, 1);
}
} // namespace MonoTests

