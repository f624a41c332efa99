/*
 * Pins down how an AnimationClip is stored: its field tree, the byte positions of selected fields,
 * the order in which references are visited, and the upgrades applied to older layouts. Most tests
 * write a clip to bytes and then read those bytes into a second clip, either as a plain stream or
 * through a type tree, which carries the version and field names that upgrades need. Others damage
 * the bytes or the muscle clip first and expect an empty but usable clip. Checks on log texts
 * share one message list, so it has to be cleared between cases.
 */
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/Evaluation/GraphPinNames.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/Animator/Tests/BlobTestSupport.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"

#include <algorithm>
#include <cstring>

namespace
{
// The clip's name is part of the text, so this matches only for clips that keep the name "Clip".
constexpr const char* kNegativeTimeNotice
    = "Animation Clip Clip contains negative time keys. This may cause your animation to look wrong, as negative time "
      "keys are not supported in compressed animation clips!";

// "Clip" (4 + 4 bytes), three bools and their padding: field 4's count starts here.
constexpr size_t kRotationCountAt = 12;

// The offset counts bytes and is not checked against the size, so callers must pass a position
// inside the data. Copying avoids reading an int through a pointer that may not be aligned.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

QuaternionCurve RotationCurve(const char* path, std::initializer_list<float> times)
{
    QuaternionCurve rotation;
    rotation.path = path;
    float angle = 0.0f;
    for (float time : times)
    {
        // Each key is a unit rotation about x whose half angle grows by 0.5: the first is (0, 0,
        // 0, 1), the second about (0.479, 0, 0, 0.878). Neighbouring keys therefore differ, and a
        // mix-up of keys would show.
        KeyframeTpl<Quaternionf> key(time, Quaternionf(std::sin(angle), 0.0f, 0.0f, std::cos(angle)));
        rotation.curve.AddKey(key);
        angle += 0.5f;
    }
    return rotation;
}

// Counts the remapper's calls: "<instance id>/<meta flags>".
class RecordingRemapper : public GenerateIDFunctor
{
public:
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags meta) override
    {
        seen.push_back(std::to_string(id) + "/" + std::to_string(meta));
        // The id goes back unchanged, so the walk records references without altering the clip.
        return id;
    }
    std::vector<std::string> seen;
};

// The fields of an older clip layout that the upgrades read.
struct StoredOlderClip
{
    int version = 4;
    bool withAnimationType = false;
    CoreString m_Name = "Clip";
    dynamic_array<FloatCurve> m_FloatCurves {kMemAnimation};
    int32_t m_AnimationType = 1;

    // The tree must carry the clip's own type name, because it is read into a real AnimationClip.
    static const char* GetTypeString() { return "AnimationClip"; }
    template<class T> void Transfer(T& transfer)
    {
        // The version ends up in the type tree, and the clip's upgrade steps depend on it.
        transfer.SetVersion(version);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_FloatCurves, "m_FloatCurves");
        // When left out, the field is missing from both tree and bytes, which is how the test
        // covers an absent value.
        if (withAnimationType)
            transfer.Transfer(m_AnimationType, "m_AnimationType");
    }
};

class AnimationClipFormat : public AnimationClipTest
{
protected:
    void ReadOlder(AnimationClip& clip, StoredOlderClip& stored)
    {
        // Tree and bytes come from the same object with the same settings, so the tree describes
        // exactly the bytes that are read with it.
        const TypeTree tree = BuildTree(stored);
        ReadObjectThroughTree(clip, tree, WriteBytes(stored));
    }

    static FloatCurve AnimatorCurve(const char* attribute)
    {
        FloatCurve curve;
        curve.classID = kAnimatorClassID;
        curve.attribute = attribute;
        return curve;
    }

    // The clip's muscle clip with count constant curves and the value table.
    static ClipMuscleConstant& GiveMuscleClip(
        AnimationClip& clip, uint32_t count, std::initializer_list<ValueConstant> values)
    {
        // The bytes are thrown away; the write is needed for its side effect, as it leaves the
        // clip with the muscle clip that the next line dereferences.
        WriteObject(clip);
        ClipMuscleConstant& muscle = *clip.GetMuscleClip();
        std::vector<float> constants(count, 1.0f);
        // The elements come from the muscle clip's own allocator because the array only points at
        // them; the local vector is gone when the function returns.
        float* elements = blob::NewElements<float>(clip.GetMuscleClipAllocator(), count);
        std::copy(constants.begin(), constants.end(), elements);
        muscle.m_Clip->m_ConstantClip.data.Set(elements, count);
        FillArray(muscle.m_Clip->m_Binding->m_ValueArray, clip.GetMuscleClipAllocator(), values);
        return muscle;
    }

    // After damaged data: an empty clip with its default muscle clip, and an error naming it.
    void ExpectLoadedEmpty(AnimationClip& clip, const char* what)
    {
        // The name in the message is the one stored in the data, not the one the reading clip was
        // created with.
        EXPECT_TRUE(Logged("AnimationClip 'Clip' has damaged data and was loaded as an empty clip.")) << what;
        EXPECT_TRUE(clip.m_RotationCurves.empty()) << what;
        EXPECT_TRUE(clip.m_FloatCurves.empty()) << what;
        EXPECT_TRUE(clip.m_Events.empty()) << what;
        EXPECT_TRUE(clip.m_ClipBindingConstant.genericBindings.empty()) << what;
        ASSERT_NE(clip.GetMuscleClip(), nullptr) << what;
        // The default muscle clip exists, yet this accessor answers null, so code that asks for
        // the constant sees a clip without muscle data.
        EXPECT_EQ(clip.GetMuscleClipConstant(), nullptr) << what;
        WriteObject(clip); // and it can be stored again
        // Otherwise the message of this case would satisfy the check of the next one.
        Messages().clear();
    }
};

TEST_F(AnimationClipFormat, TreeIsVersionSixWithSeventeenFieldsAfterTheName)
{
    AnimationClip& clip = NewClip();
    const TypeTree tree = BuildObjectTree(clip);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.Name(), "Base");
    EXPECT_STREQ(root.Type(), "AnimationClip");
    EXPECT_EQ(root.Node().m_Version, 6);
    std::vector<std::string> fields;
    for (TypeTreeIterator field = root.FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields.push_back(std::string(field.Name()) + ":" + field.Type());
    const std::vector<std::string> expected = {"m_Name:string", "m_Legacy:bool", "m_Compressed:bool",
        "m_UseHighQualityCurve:bool", "m_RotationCurves:vector", "m_CompressedRotationCurves:vector",
        "m_EulerCurves:vector", "m_PositionCurves:vector", "m_ScaleCurves:vector", "m_FloatCurves:vector",
        "m_PPtrCurves:vector", "m_SampleRate:float", "m_WrapMode:int", "m_Bounds:AABB", "m_MuscleClipSize:unsigned int",
        "m_MuscleClip:ClipMuscleConstant", "m_ClipBindingConstant:AnimationClipBindingConstant", "m_Events:vector"};
    // Compares names, types and order at once, since a stream carries no names and its reader
    // relies on the order alone.
    EXPECT_EQ(fields, expected);

    // Bit 25 leaves the compressed field out of a compressed clip only.
    clip.m_Compressed = true;
    const TypeTree withoutCompressed = BuildObjectTree(clip, kTransferSkipCompressedCurves);
    // Searches the whole tree, nested nodes included, for the field's name; zero hits mean it was
    // left out and not merely emptied.
    EXPECT_EQ(std::count_if(withoutCompressed.Nodes().begin(), withoutCompressed.Nodes().end(),
                  [&](const TypeTreeNode& node) {
                      return std::strcmp(withoutCompressed.StringAt(node.m_NameStrOffset), "m_CompressedRotationCurves")
                          == 0;
                  }),
        0);
}

TEST_F(AnimationClipFormat, OnlyOneRotationFieldCarriesTheCurves)
{
    AnimationClip& plain = NewClip();
    plain.m_RotationCurves.push_back(QuaternionCurve()); // no keys, empty path: 20 bytes
    const std::vector<uint8_t> plainBytes = WriteObject(plain);
    EXPECT_EQ(IntAt(plainBytes, kRotationCountAt), 1);
    // Field 4 starts at 12 with its count of 4 bytes and one 20-byte curve, so the count of the
    // compressed field is found at 36.
    EXPECT_EQ(IntAt(plainBytes, kRotationCountAt + 4 + 20), 0);

    AnimationClip& compressed = NewClip();
    compressed.m_Compressed = true;
    compressed.m_RotationCurves.push_back(RotationCurve("Hips", {0.0f, 1.0f}));
    const std::vector<uint8_t> compressedBytes = WriteObject(compressed);
    // The other way round here: the plain field holds nothing but its zero count, so the
    // compressed field's count follows at 16.
    EXPECT_EQ(IntAt(compressedBytes, kRotationCountAt), 0);
    EXPECT_EQ(IntAt(compressedBytes, kRotationCountAt + 4), 1);
    EXPECT_EQ(compressed.m_RotationCurves.size(), 1u); // memory keeps the uncompressed curves

    // Both kinds read back what they wrote.
    for (AnimationClip* source : {&plain, &compressed})
    {
        AnimationClip& copy = NewClip();
        ReadObject<StreamReadTransfer>(copy, WriteObject(*source));
        ASSERT_EQ(copy.m_RotationCurves.size(), 1u);
        EXPECT_EQ(copy.m_RotationCurves[0].path, source->m_RotationCurves[0].path);
        EXPECT_EQ(copy.m_RotationCurves[0].curve.GetKeyCount(), source->m_RotationCurves[0].curve.GetKeyCount());
        // Writing the copy must give the same bytes again. For the compressed clip this means that
        // unpacking and packing once more adds no further loss.
        EXPECT_EQ(WriteObject(copy), WriteObject(*source));
    }
}

TEST_F(AnimationClipFormat, CompressedCurvesWithNegativeTimesAreNoticedOncePerWriteAndStartAtZero)
{
    AnimationClip& clip = NewClip();
    clip.m_Compressed = true;
    // The two curves begin at different negative times, so the test also shows that each is
    // shifted by its own first time.
    clip.m_RotationCurves.push_back(RotationCurve("a", {-0.5f, 0.5f}));
    clip.m_RotationCurves.push_back(RotationCurve("b", {-1.0f, 0.0f, 1.0f}));
    const std::vector<uint8_t> bytes = WriteObject(clip);
    // Both curves have negative keys, but one write gives one notice; the second write below
    // raises the total to 2.
    EXPECT_EQ(std::count(Messages().begin(), Messages().end(), std::string(kNegativeTimeNotice)), 1);
    WriteObject(clip);
    EXPECT_EQ(std::count(Messages().begin(), Messages().end(), std::string(kNegativeTimeNotice)), 2);

    AnimationClip& copy = NewClip();
    ReadObject<StreamReadTransfer>(copy, bytes);
    ASSERT_EQ(copy.m_RotationCurves.size(), 2u);
    const AnimationCurveQuaternion& a = copy.m_RotationCurves[0].curve;
    const AnimationCurveQuaternion& b = copy.m_RotationCurves[1].curve;
    ASSERT_EQ(a.GetKeyCount(), 2);
    ASSERT_EQ(b.GetKeyCount(), 3);
    // Curve "a" moves by 0.5, from -0.5 and 0.5 to 0 and 1. Curve "b" moves by 1, from -1, 0 and 1
    // to 0, 1 and 2. The distances between keys stay as they were.
    EXPECT_FLOAT_EQ(a.GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(a.GetKey(1).time, 1.0f);
    EXPECT_FLOAT_EQ(b.GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(b.GetKey(2).time, 2.0f);
    // Values survive at the packed precision.
    const Quaternionf& expected = clip.m_RotationCurves[1].curve.GetKey(2).value;
    EXPECT_NEAR(b.GetKey(2).value.x, expected.x, 0.005f);
    EXPECT_NEAR(b.GetKey(2).value.w, expected.w, 0.005f);
    EXPECT_EQ(copy.m_RotationCurves[1].path, CoreString("b"));
}

TEST_F(AnimationClipFormat, BitTwentyFiveDropsCompressedCurvesAndKeepsTheReadersOwn)
{
    AnimationClip& source = NewClip();
    source.m_Compressed = true;
    source.m_RotationCurves.push_back(RotationCurve("x", {0.0f, 1.0f}));
    const std::vector<uint8_t> full = WriteObject(source);
    const std::vector<uint8_t> dropped = WriteObject(source, kTransferSkipCompressedCurves);
    EXPECT_LT(dropped.size(), full.size());
    EXPECT_EQ(IntAt(dropped, kRotationCountAt), 0);
    // The compressed field is absent rather than empty, so the number at 16 belongs to the field
    // after it.
    EXPECT_EQ(IntAt(dropped, kRotationCountAt + 4), 0); // already the Euler curves' count

    AnimationClip& reader = NewClip();
    reader.m_RotationCurves.push_back(RotationCurve("kept", {0.0f, 0.5f, 1.0f}));
    // The reader needs the same flag as the writer. Without it the reader would take the Euler
    // curves' count for that of the compressed field, and all later fields would be read from the
    // wrong place.
    ReadObject<StreamReadTransfer>(reader, dropped, kTransferSkipCompressedCurves);
    // The flag itself is still stored and read, so the clip knows it is compressed although its
    // own curves stayed.
    EXPECT_TRUE(reader.m_Compressed);
    ASSERT_EQ(reader.m_RotationCurves.size(), 1u);
    EXPECT_EQ(reader.m_RotationCurves[0].path, CoreString("kept"));
    EXPECT_EQ(reader.m_RotationCurves[0].curve.GetKeyCount(), 3);
    EXPECT_FALSE(Logged("damaged"));
}

TEST_F(AnimationClipFormat, GenericBindingIsATwentyFourByteRecord)
{
    GenericBinding binding;
    binding.path = 0x11111111;
    binding.attribute = 2;
    binding.script = PPtr<Object>(InstanceID(42));
    binding.classID = 4;
    binding.customType = 5;
    binding.isPPtrCurve = 1;
    const std::vector<uint8_t> bytes = WriteBytes(binding);
    ASSERT_EQ(bytes.size(), 24u);
    // Path and attribute take the first 8 bytes and the reference 12, from 8 to 19. The class id
    // follows in two bytes at 20, then one byte each for custom type and reference flag, which
    // makes 24.
    EXPECT_EQ(IntAt(bytes, 8), 42); // the reference: an instance id and 8 zero bytes
    EXPECT_EQ(bytes[20], 4);
    EXPECT_EQ(bytes[22], 5);
    EXPECT_EQ(bytes[23], 1);
}

TEST_F(AnimationClipFormat, ReferencesAreRemappedInTheFixedOrder)
{
    AnimationClip& clip = NewClip();
    FloatCurve scripted;
    scripted.script = PPtr<MonoScript>(InstanceID(10));
    clip.m_FloatCurves.push_back(scripted);
    PPtrCurve objects;
    // Ids rise in the order in which the fields are visited, so the expected list can be read as
    // that order: the keys 21 to 23 come before their curve's script, 24.
    for (int id : {21, 22, 23})
        objects.curve.push_back(PPtrKeyframe {float(id), PPtr<Object>(InstanceID(id))});
    objects.script = PPtr<MonoScript>(InstanceID(24));
    clip.m_PPtrCurves.push_back(objects);
    GenericBinding binding;
    binding.script = PPtr<Object>(InstanceID(30));
    clip.m_ClipBindingConstant.genericBindings.push_back(binding);
    clip.m_ClipBindingConstant.pptrCurveMapping.push_back(PPtr<Object>(InstanceID(40)));
    AnimationEvent event;
    event.objectReferenceParameter = PPtr<Object>(InstanceID(50));
    clip.m_Events.push_back(event);

    RecordingRemapper remapper;
    PPtrRemapTransfer transfer(remapper, false);
    clip.RunTransfer(transfer);
    // The number after the slash is the flags passed along with the reference: 1 for the curves
    // and the event, 0 for the binding constant. A changed order or flag fails the comparison.
    EXPECT_EQ(
        remapper.seen, (std::vector<std::string> {"10/1", "21/1", "22/1", "23/1", "24/1", "30/0", "40/0", "50/1"}));
}

TEST_F(AnimationClipFormat, VersionFourMotionCurvesOfGenericClipsBecomeRootCurves)
{
    struct Case
    {
        int version;
        const char* extra; // a second curve
        const char* expected;
    };
    const Case cases[] = {
        {4, nullptr, "RootT.y"}, {6, nullptr, "MotionT.y"},
        {4, "Spine Front-Back", "MotionT.y"}, // a human clip keeps its motion curves
    };
    for (const Case& c : cases)
    {
        StoredOlderClip stored;
        stored.version = c.version;
        // This curve goes in first, ahead of the optional one, because the check below looks at
        // index 0.
        stored.m_FloatCurves.push_back(AnimatorCurve("MotionT.y"));
        // "Spine Front-Back" is the one difference between the first and the third case; its
        // presence marks the clip as human and holds back the renaming.
        if (c.extra != nullptr)
            stored.m_FloatCurves.push_back(AnimatorCurve(c.extra));
        AnimationClip& clip = NewClip();
        ReadOlder(clip, stored);
        ASSERT_FALSE(clip.m_FloatCurves.empty());
        EXPECT_EQ(clip.m_FloatCurves[0].attribute, CoreString(c.expected)) << c.version;
    }
}

TEST_F(AnimationClipFormat, VersionFiveAnimationTypeDecidesLegacy)
{
    struct Case
    {
        int version;
        bool withType;
        int32_t type;
        bool legacyBefore;
        bool legacy;
    };
    const Case cases[] = {
        {5, true, 2, true, false}, {5, true, 1, false, true}, {5, false, 0, false, true}, // absent: 1
        {6, false, 0, false, false}, // version 6 keeps its own flag
    };
    for (const Case& c : cases)
    {
        StoredOlderClip stored;
        stored.version = c.version;
        stored.withAnimationType = c.withType;
        stored.m_AnimationType = c.type;
        AnimationClip& clip = NewClip();
        // The version 5 cases start from the opposite of the expected flag, so the result must
        // come from the upgrade. The stored layout has no legacy field, and for version 6 the flag
        // simply stays as set here.
        clip.m_Legacy = c.legacyBefore;
        ReadOlder(clip, stored);
        EXPECT_EQ(clip.m_Legacy, c.legacy) << c.version << " " << c.withType << " " << c.type;
    }
}

TEST_F(AnimationClipFormat, MuscleClipValuesBecomeGenericBindingsOnTypeTreeRead)
{
    AnimationClip& source = NewClip();
    const uint32_t position = GetGraphPinID(kGraphPinPositionX);
    const uint32_t rotation = GetGraphPinID(kGraphPinQuaternionX);
    const uint32_t scale = GetGraphPinID(kGraphPinScaleX);
    // The 11 curves match the 11 values: three for position, four for rotation, three for scale
    // and one that names no transform pin.
    GiveMuscleClip(source, 11,
        {ValueConstant {100, position, 6, 0}, ValueConstant {100, position, 6, 0}, ValueConstant {100, position, 6, 0},
            ValueConstant {101, rotation, 7, 0}, ValueConstant {101, rotation, 7, 0},
            ValueConstant {101, rotation, 7, 0}, ValueConstant {101, rotation, 7, 0}, ValueConstant {102, scale, 8, 0},
            ValueConstant {102, scale, 8, 0}, ValueConstant {102, scale, 8, 0}, ValueConstant {0x999, 5, 1, 0}});
    AnimationClip& read = NewClip();
    ReadObjectThroughTree(read, BuildObjectTree(source), WriteObject(source));
    std::vector<std::string> bindings;
    // Written as path/attribute/class so that a whole binding can be compared as one text.
    for (const GenericBinding& binding : read.m_ClipBindingConstant.genericBindings)
        bindings.push_back(std::to_string(binding.path) + "/" + std::to_string(binding.attribute) + "/"
            + std::to_string(binding.classID));
    // The values of one path and pin fold into a single binding, so 3 + 4 + 3 entries give three
    // bindings of class 4 with attributes 1, 2 and 3. The last entry becomes an Animator binding
    // with path 0, and its 0x999 turns into the attribute, 2457 in decimal.
    EXPECT_EQ(bindings, (std::vector<std::string> {"100/1/4", "101/2/4", "102/3/4", "0/2457/95"}));
    EXPECT_TRUE(read.IsHumanMotion()); // an Animator binding with a muscle clip

    // The streamed reader takes the stored bindings as they are.
    AnimationClip& streamed = NewClip();
    // The source has no generic bindings of its own, so an empty list here shows that the
    // conversion belongs to the type tree read.
    ReadObject<StreamReadTransfer>(streamed, WriteObject(source));
    EXPECT_TRUE(streamed.m_ClipBindingConstant.genericBindings.empty());
}

TEST_F(AnimationClipFormat, DamagedDataLoadsAnEmptyClipWithAnErrorNamingIt)
{
    AnimationClip& source = NewClip();
    source.m_RotationCurves.push_back(RotationCurve("Hips", {0.0f, 1.0f}));
    source.m_FloatCurves.push_back(AnimatorCurve("RootT.x"));
    const std::vector<uint8_t> good = WriteObject(source);

    // Half the data still holds the name at the start, which the error message needs.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + ptrdiff_t(good.size() / 2));
    std::vector<uint8_t> hugeCount = good;
    const int32_t huge = 0x7FFFFFFF;
    // Puts the largest positive int where the rotation curves' count stands, a number the
    // remaining bytes can never satisfy.
    std::memcpy(hugeCount.data() + kRotationCountAt, &huge, 4);
    for (const auto& [what, bytes] :
        {std::pair {"truncated", truncated}, std::pair {"count past the bytes", hugeCount}})
    {
        // Created under another name, so the "Clip" in the expected message can only come from the
        // data read before the damage was met.
        AnimationClip& read = NewClip("Reader");
        ReadObject<StreamReadTransfer>(read, bytes);
        ExpectLoadedEmpty(read, what);
        AnimationClip& swapped = NewClip("Reader");
        // With its bytes reversed the name's length 4 becomes 67108864, so this read goes wrong at
        // its very first field. The check is therefore limited to the curves and leaves the
        // message's name aside.
        ReadObject<SwappedStreamReadTransfer>(swapped, bytes);
        EXPECT_TRUE(swapped.m_RotationCurves.empty()) << what;
        Messages().clear();
    }

    // A position binding takes three curves; the muscle clip has two.
    AnimationClip& bound = NewClip();
    // Two constant curves and an empty value table; the bindings are added by hand below.
    GiveMuscleClip(bound, 2, {});
    GenericBinding binding;
    binding.classID = kTransformClassID;
    binding.attribute = GenericBinding::kBindTransformPosition;
    bound.m_ClipBindingConstant.genericBindings.push_back(binding);
    // A curve that is perfectly readable, so finding none afterwards shows that the whole clip was
    // emptied and not just the faulty part.
    bound.m_FloatCurves.push_back(AnimatorCurve("RootT.x"));
    AnimationClip& boundRead = NewClip();
    ReadObject<StreamReadTransfer>(boundRead, WriteObject(bound));
    ExpectLoadedEmpty(boundRead, "binding past the curves");
    // Two single-curve bindings fit.
    bound.m_ClipBindingConstant.genericBindings[0].classID = 114;
    // Class 114 is no transform, so each binding takes one curve, and 1 + 1 matches the two curves
    // the muscle clip has.
    bound.m_ClipBindingConstant.genericBindings.push_back(bound.m_ClipBindingConstant.genericBindings[0]);
    AnimationClip& fits = NewClip();
    ReadObject<StreamReadTransfer>(fits, WriteObject(bound));
    EXPECT_EQ(fits.m_ClipBindingConstant.genericBindings.size(), 2u);
    // The message list was cleared by the check before, so a message found here could only stem
    // from this read.
    EXPECT_FALSE(Logged("damaged data"));

    // A streamed key naming curve 1 of a clip with one streamed curve fails the muscle clip checks.
    AnimationClip& keyed = NewClip();
    ClipMuscleConstant& muscle = GiveMuscleClip(keyed, 0, {});
    // With one streamed curve the only valid index is 0, which puts index 1 just past the end. The
    // constant curves are left at none, so they cannot make room for it.
    muscle.m_Clip->m_StreamedClip.curveCount = 1;
    FillArray(muscle.m_Clip->m_StreamedClip.data, keyed.GetMuscleClipAllocator(),
        {0u, 1u, 1u, 0u, 0u, 0u, 0x3F800000u, 0x7F7FFFFFu, 1u, 0u, 0u, 0u, 0u, 0u});
    keyed.m_FloatCurves.push_back(AnimatorCurve("RootT.x"));
    AnimationClip& keyedRead = NewClip();
    ReadObject<StreamReadTransfer>(keyedRead, WriteObject(keyed));
    ExpectLoadedEmpty(keyedRead, "muscle clip checks");
}

TEST_F(AnimationClipFormat, CompressedCurveClaimingMoreKeysThanValuesIsDamaged)
{
    AnimationClip& source = NewClip();
    source.m_Compressed = true;
    source.m_RotationCurves.push_back(RotationCurve("Hips", {0.0f, 1.0f}));
    std::vector<uint8_t> bytes = WriteObject(source);
    // Field 5's first curve: count, path "Hips" (8 bytes), then the times' item count.
    const size_t timesCountAt = kRotationCountAt + 4 + 4 + 8;
    // Confirms that 28 really is the place of the two key times before it is overwritten. If the
    // layout changes, the test stops here instead of damaging some other field and passing for the
    // wrong reason.
    ASSERT_EQ(IntAt(bytes, timesCountAt), 2);
    const int32_t many = 1000000;
    std::memcpy(bytes.data() + timesCountAt, &many, 4);
    AnimationClip& read = NewClip();
    ReadObject<StreamReadTransfer>(read, bytes);
    // The count of times no longer agrees with the packed values, so the curve cannot be unpacked,
    // and the clip has to end up empty like any other with damaged data.
    ExpectLoadedEmpty(read, "compressed curve");
}
} // namespace
