/*
 * Checks how animation channels, given as a path and an attribute, find the Transforms and
 * component fields below a root, and how evaluated values then reach them. The usual route is to
 * fill a SetBuilder, Build it, Bind to get the ControllerBindings, put numbers into m_Values, call
 * WriteBoundFloatValues or WriteTransformValues, and read the targets back. Values lie in one
 * array per kind (position, rotation, scale, float), so a channel's value index is its place among
 * the channels of its own kind, and many expected numbers rest on that. Targets destroyed after
 * binding are covered too: their records must lose the pointer without shifting the channels
 * behind them. Path hashing and exposed transforms are tested directly, without a SetBuilder.
 */
#include "Runtime/AnimationClips/Tests/AnimatorBindingsTestSupport.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

// A path hash is built one name at a time: AppendPathHash returns a running state that can be
// extended further, and only its complement is the finished hash. The "/" is added by
// AppendPathHash itself, and only below a non-root state, which is why "arm" hashes without a
// leading separator.
TEST(TransformPathHash, PathsHashAsTheirJoinedNames)
{
    // Kept uncomplemented because the "hand" step continues from it; complementing it first would
    // give the wrong state to extend.
    const uint32_t child = AppendPathHash(kRootPathState, "arm");
    EXPECT_EQ(~child, AnimationNameHash("arm"));
    EXPECT_EQ(~AppendPathHash(child, "hand"), AnimationNameHash("arm/hand"));
    EXPECT_EQ(~kRootPathState, 0u) << "the root's empty path";
}

// Skeleton nodes and curves resolve separately. The avatar here has no human, so its nodes stay
// without Transforms although "arm" exists in the hierarchy, while the curves still find their
// targets by path.
TEST_F(AnimatorBindingsTest, AGenericAvatarBindsNoNodeButCurvesBindByPath)
{
    Transform& arm = Child(*m_Root, "arm");
    Transform& hand = Child(arm.GetGameObject(), "hand");
    // A skeleton of the root and the arm, without a human.
    auto* skeleton = static_cast<Skeleton*>(Block(sizeof(Skeleton)));
    auto* nodes = static_cast<SkeletonNode*>(Block(2 * sizeof(SkeletonNode)));
    auto* ids = static_cast<uint32_t*>(Block(2 * sizeof(uint32_t)));
    // The first number is the parent's index: -1 for the root, 0 for the arm below it.
    nodes[0] = {-1, -1};
    nodes[1] = {0, -1};
    ids[1] = AnimationNameHash("arm");
    skeleton->m_NodeCount = 2;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    // The fixture's own avatar constant has to be released before the pointer is overwritten, and
    // with the allocator that the replacement uses as well.
    DestroyAvatarConstant(m_Avatar, m_Allocator);
    m_Avatar
        = CreateAvatarConstant(skeleton, nullptr, nullptr, nullptr, nullptr, -1, animrt::math::xform(), m_Allocator);

    m_AvatarBindings = CreateAvatarTransformBindings(*m_Root->GetTransform(), *m_Avatar, m_Allocator);
    EXPECT_EQ(m_AvatarBindings->nodeCount, 2u);
    EXPECT_EQ(m_AvatarBindings->boundMask, 0);
    EXPECT_EQ(m_AvatarBindings->nodeTransforms[0], nullptr);
    EXPECT_EQ(m_AvatarBindings->nodeTransforms[1], nullptr);

    SetBuilder builder;
    // The attribute picks the kind: 1 position, 2 rotation, 3 scale, and 4 Euler angles in the
    // tests below. The empty path is the root itself.
    builder.transforms = {Channel("arm", 1), Channel("arm/hand", 2), Channel("", 3), Channel("arm/missing", 1)};
    builder.floats = {Field("arm/hand", AnimatedFieldProbe::kClassID, "m_Speed")}; // no such component there
    Build(builder);
    ControllerBindings& bindings = Bind();
    ASSERT_EQ(bindings.transformCount, 4u);
    EXPECT_EQ(bindings.transforms[0].targetObject, &arm);
    EXPECT_EQ(bindings.transforms[1].targetObject, &hand);
    EXPECT_EQ(bindings.transforms[2].targetObject, m_Root->GetTransform());
    EXPECT_EQ(bindings.transforms[3].targetObject, nullptr) << "a missing path stays unbound";
    EXPECT_EQ(bindings.floats[0].bindType, GenericBoundCurve::kUnbound) << "a missing class stays unbound";
    // The root's scale is the third channel but the first scale, so its index is 0. Without a root
    // position channel the position index is -1.
    EXPECT_EQ(bindings.rootScaleIndex, 0);
    EXPECT_EQ(bindings.rootPositionIndex, -1);
    EXPECT_EQ(bindings.changeMask, 11);
    // Value indices are kept per skeleton node, even though no node is bound to a Transform: node
    // 1 is the arm, whose position is the first position value, and node 0 is the root with the
    // first scale value.
    EXPECT_EQ(bindings.valueBindings->skeletonValueIndices[1].positionIndex, 0);
    EXPECT_EQ(bindings.valueBindings->skeletonValueIndices[0].scaleIndex, 0);

    // Unbound records write nothing; bound ones reach their transforms.
    m_Values->m_PositionValues[0] = animrt::math::float4(4, 5, 6, 0);
    // Belongs to "arm/missing", the fourth channel but the second position. Its record has no
    // target, so the nines must not turn up on the arm.
    m_Values->m_PositionValues[1] = animrt::math::float4(9, 9, 9, 0);
    m_Values->m_FloatValues[0] = 3.0f;
    WriteBoundFloatValues(bindings, *m_Values);
    WriteTransformValues(bindings, *m_Values, nullptr);
    EXPECT_EQ(arm.GetLocalPosition(), (Vector3f {4, 5, 6}));
    // The write also has to leave the position bit pending, or whatever consumes the pending
    // changes would not learn that the arm moved.
    EXPECT_NE(arm.GetPendingChanges() & kPositionChanged, 0);
}

// Both "twin" objects have the same path and therefore the same hash, so only the walk's order can
// decide between them. The test compares addresses because the names cannot tell the two apart.
TEST_F(AnimatorBindingsTest, OfTwoTransformsWithOnePathTheFirstInPreOrderGetsTheCurves)
{
    Transform& first = Child(*m_Root, "twin");
    Transform& nested = Child(first.GetGameObject(), "leaf");
    Transform& second = Child(*m_Root, "twin");
    // Makes "twin/leaf" ambiguous too. The expected leaf is the one under the first twin, so both
    // curves land in the same branch.
    Child(second.GetGameObject(), "leaf");
    SetBuilder builder;
    builder.transforms = {Channel("twin", 1), Channel("twin/leaf", 1)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    EXPECT_EQ(bindings.transforms[0].targetObject, &first);
    EXPECT_EQ(bindings.transforms[1].targetObject, &nested);
}

// Trimming works from the end of the channel list and stops at the first constant that differs
// from its target's pose at binding. With an offset of 0.00002 the arm's position, which is last,
// differs and stays, so the "turned" channel before it stays as well, although it equals its
// default: 3 channels remain. With 0.000005 the position counts as equal, both constants go and 1
// channel remains.
TEST_F(AnimatorBindingsTest, TrimmingDropsTrailingConstantsThatEqualTheDefaults)
{
    const struct
    {
        float offset;
        bool dropped;
    } cases[] = {{0.00002f, false}, {0.000005f, true}, {0.0f, true}};
    Transform& arm = Child(*m_Root, "arm");
    arm.SetLocalPosition(Vector3f {1, 2, 3});
    Transform& turned = Child(*m_Root, "turned");
    // A quarter turn in radians, the same rotation as the constant's 90 below, which is in
    // degrees. The Euler constant must therefore be compared as a rotation and not number by
    // number.
    turned.SetLocalRotation(EulerToQuaternion(Vector3f {0, 1.5707964f, 0}, kOrderZXY));
    for (const auto& c : cases)
    {
        SetBuilder builder;
        builder.transforms = {Channel("arm", 2), Channel("turned", 4), Channel("arm", 1)};
        // Channel 0, the arm's rotation, is animated; the constants start at channel 1. The six
        // numbers are three Euler angles for "turned", then three position components for "arm".
        builder.firstConstant = 1;
        builder.constants = {0, 90, 0, 1 + c.offset, 2, 3};
        Build(builder);
        ControllerBindings& bindings = Bind(true);
        EXPECT_EQ(bindings.transformCount, c.dropped ? 1u : 3u) << c.offset;
        EXPECT_EQ(bindings.constantsTrimmed, c.dropped ? 1 : 0) << c.offset;
        // The value layout has to shrink together with the records, since both are indexed by the
        // same channels.
        EXPECT_EQ(bindings.valueBindings->valueConstant->m_ValueArray.count, c.dropped ? 1u : 3u);
    }
}

// Two fields of one component change in one call, yet the component hears of it once. A second
// call with the same values finds nothing changed and sends no notification.
TEST_F(AnimatorBindingsTest, ChangedFieldsOfOneComponentNotifyItOnceAfterTheirWrites)
{
    Transform& child = Child(*m_Root, "child");
    CoreString error;
    auto* probe = static_cast<AnimatedFieldProbe*>(
        AddComponent(child.GetGameObject(), AnimatedFieldProbe::kClassID, nullptr, &error));
    ASSERT_NE(probe, nullptr) << error.c_str();
    // The cache is dereferenced below, so the test has to stop here if there is none.
    ASSERT_NE(GetAnimationBindingCache(), nullptr);
    SetBuilder builder;
    builder.floats = {Field("child", AnimatedFieldProbe::kClassID, "m_Speed"),
        Field("child", AnimatedFieldProbe::kClassID, "m_Tint.g")};
    // Only the attribute is taken from the cache's binding; path and class stay as Field set them.
    builder.floats[1].attribute
        = CreateGenericBinding(*GetAnimationBindingCache(), "child", AnimatedFieldProbe::kClassID, 0, "m_Tint.g", false)
              .attribute;
    builder.floats[0].attribute
        = CreateGenericBinding(*GetAnimationBindingCache(), "child", AnimatedFieldProbe::kClassID, 0, "m_Speed", false)
              .attribute;
    Build(builder);
    ControllerBindings& bindings = Bind();
    ASSERT_NE(bindings.floats[0].bindType, GenericBoundCurve::kUnbound);
    ASSERT_NE(bindings.floats[1].bindType, GenericBoundCurve::kUnbound);

    m_Values->m_FloatValues[0] = 2.0f;
    m_Values->m_FloatValues[1] = 0.5f;
    WriteBoundFloatValues(bindings, *m_Values);
    EXPECT_EQ(probe->m_Speed, 2.0f);
    EXPECT_EQ(probe->m_Tint.g, 0.5f);
    EXPECT_EQ(probe->m_AnimatedNotifications, 1);
    WriteBoundFloatValues(bindings, *m_Values);
    EXPECT_EQ(probe->m_AnimatedNotifications, 1) << "unchanged values notify nobody";

    // Destroyed, the component's records are cleared and skipped.
    DestroyObjectNow(probe);
    EXPECT_EQ(bindings.floats[0].bindType, GenericBoundCurve::kUnbound);
    EXPECT_EQ(bindings.floats[0].targetObject, nullptr);
    // A value different from the last one written, so the call cannot pass merely because nothing
    // changed. There is nothing left to read back: the write just has to pass over the two cleared
    // records.
    m_Values->m_FloatValues[0] = 4.0f;
    WriteBoundFloatValues(bindings, *m_Values);
}

// The destroyed target's channels keep their places, so the channels after them still read
// their own values.
TEST_F(AnimatorBindingsTest, ADestroyedTransformsRecordsAreClearedAndSkipped)
{
    Transform& arm = Child(*m_Root, "arm");
    Transform& leg = Child(*m_Root, "leg");
    SetBuilder builder;
    builder.transforms = {Channel("arm", 1), Channel("arm", 2), Channel("leg", 1), Channel("leg", 2)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    ASSERT_EQ(bindings.transforms[0].targetObject, &arm);
    DestroyGameObjectHierarchy(arm.GetGameObject());
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(bindings.transforms[i].targetObject, nullptr);
        // A Transform record loses its target but keeps its kind (1 for position, 2 for rotation),
        // unlike a float record, which turns kUnbound. The writer needs the kind to step over the
        // value that still belongs to the channel.
        EXPECT_EQ(bindings.transforms[i].bindType, int32_t(i + 1));
    }
    EXPECT_EQ(bindings.transforms[2].targetObject, &leg);
    m_Values->m_PositionValues[0] = animrt::math::float4(1, 1, 1, 0);
    // The leg's position stays at index 1 behind the arm's. Had the arm's channel given up its
    // place, the leg would read (1, 1, 1) instead.
    m_Values->m_PositionValues[1] = animrt::math::float4(7, 8, 9, 0);
    m_Values->m_QuaternionValues[0] = animrt::math::float4(0, 0, 0, 1);
    // Already of unit length (0.36 + 0.64 = 1), so normalising on the way out leaves 0.6 as it is.
    m_Values->m_QuaternionValues[1] = animrt::math::float4(0, 0.6f, 0, 0.8f);
    WriteTransformValues(bindings, *m_Values, nullptr);
    EXPECT_EQ(leg.GetLocalPosition(), (Vector3f {7, 8, 9}));
    EXPECT_FLOAT_EQ(leg.GetLocalRotation().y, 0.6f);
}

// The pose writer reads the targets from the write targets, not the records, one value array's
// after the other: they must name the records' targets of each kind in binding order (Euler
// channels with the rotations, whose values they share), none for a channel outside the transform
// ones, and a destroyed target must leave them as it leaves the records.
TEST_F(AnimatorBindingsTest, TheWriteTargetsNameTheRecordsTargetsByKind)
{
    Transform& arm = Child(*m_Root, "arm");
    Transform& leg = Child(*m_Root, "leg");
    Transform* root = m_Root->GetTransform();
    const struct
    {
        const char* path;
        uint32_t attribute;
    } channels[] = {
        {"arm", GenericBinding::kBindTransformPosition},
        {"arm", GenericBinding::kBindTransformRotation},
        {"leg", GenericBinding::kBindTransformScale},
        {"leg", GenericBinding::kBindTransformEuler},
        {"", GenericBinding::kBindTransformPosition},
        {"missing", GenericBinding::kBindTransformRotation},
        {"leg", 9},
    };
    SetBuilder builder;
    for (const auto& c : channels)
        builder.transforms.push_back(Channel(c.path, c.attribute));
    Build(builder);
    ControllerBindings& bindings = Bind();
    // The records include the channel with attribute 9, so there are 7 of them but only 6 write
    // targets.
    ASSERT_EQ(bindings.transformCount, std::size(channels));
    // Cuts the flat writeTargets array back into its three groups: positions first, then
    // rotations, then scales. With counts 2, 3 and 1 here, the positions are entries 0 and 1, the
    // rotations 2 to 4 and the scale entry 5. It reads the bindings anew at each call, so it also
    // shows the state after the destruction below.
    const auto groups = [&bindings]
    {
        const uint32_t counts[]
            = {bindings.positionTargetCount, bindings.rotationTargetCount, bindings.scaleTargetCount};
        std::vector<std::vector<Transform*>> result;
        Transform* const* target = bindings.writeTargets;
        for (uint32_t count : counts)
        {
            result.emplace_back(target, target + count);
            target += count;
        }
        return result;
    };
    // Builds the same three groups from the records, independently of writeTargets, so that the
    // two can be compared.
    const auto recordsByKind = [&bindings]
    {
        std::vector<std::vector<Transform*>> result(3);
        for (size_t i = 0; i < bindings.transformCount; ++i)
        {
            const TransformBoundRecord& record = bindings.transforms[i];
            // Euler channels (4) join the rotations because they draw from the same value array; a
            // kind outside 1 to 4 belongs to no group.
            const int kind = record.bindType == 1              ? 0
                : record.bindType == 2 || record.bindType == 4 ? 1
                : record.bindType == 3                         ? 2
                                                               : -1;
            if (kind != -1)
                result[size_t(kind)].push_back(record.targetObject);
        }
        return result;
    };
    using Groups = std::vector<std::vector<Transform*>>;
    // The missing path still takes a place in the rotation group, as null. Leaving it out would
    // shift the targets after it against their values.
    EXPECT_EQ(groups(), (Groups {{&arm, root}, {&arm, &leg, nullptr}, {&leg}}));
    EXPECT_EQ(groups(), recordsByKind());
    EXPECT_EQ(bindings.rootTargeted, 1);

    DestroyGameObjectHierarchy(arm.GetGameObject());
    // The arm's two entries turn null where they stand; the group sizes and the other targets are
    // unchanged.
    EXPECT_EQ(groups(), (Groups {{nullptr, root}, {nullptr, &leg, nullptr}, {&leg}}));
    EXPECT_EQ(groups(), recordsByKind());
}

// The frame's writer skips the root without testing each target when the root is none of them;
// whichever Transform is skipped, it keeps its pose and every other target is written.
TEST_F(AnimatorBindingsTest, TheSkippedTransformKeepsItsPoseWhicheverTargetItIs)
{
    Transform& arm = Child(*m_Root, "arm");
    Transform& leg = Child(*m_Root, "leg");
    Transform* root = m_Root->GetTransform();
    const struct
    {
        bool rootBound;
        // Null skips nobody. The cases also cover a skipped root that is no target at all, and
        // skipped Transforms other than the root.
        Transform* skipped;
    } cases[] = {
        {false, nullptr},
        {false, root},
        {false, &leg},
        {true, nullptr},
        {true, root},
        {true, &arm},
    };
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        SetBuilder builder;
        builder.transforms = {Channel("arm", 1), Channel("leg", 1), Channel("leg", 2)};
        // Added last, so the root's position becomes the third position value and the arm and leg
        // keep the first two in each case.
        if (cases[c].rootBound)
            builder.transforms.push_back(Channel("", 1));
        Build(builder);
        ControllerBindings& bindings = Bind();
        // Each position gets its index plus one as x: 1 for the arm, 2 for the leg and, where
        // bound, 3 for the root. A value written to the wrong target is then visible.
        for (uint32_t k = 0; k < m_Values->m_PositionValues.count; ++k)
            m_Values->m_PositionValues[k] = animrt::math::float4(float(k + 1), 0, 0, 0);
        // Length 2, so a written rotation comes out with w 1 after division by its length.
        m_Values->m_QuaternionValues[0] = animrt::math::float4(0, 0, 0, 2);
        // The cases share these Transforms, so each starts from a known pose. The w of 0.8 differs
        // from the written 1, which tells a skipped leg from a written one.
        for (Transform* transform : {root, &arm, &leg})
        {
            transform->SetLocalPosition(Vector3f {0, 0, 0});
            transform->SetLocalRotation(Quaternionf {0, 0.6f, 0, 0.8f});
        }
        WriteTransformValues(bindings, *m_Values, cases[c].skipped);

        const auto written = [&cases, c](const Transform& transform) { return &transform != cases[c].skipped; };
        EXPECT_EQ(arm.GetLocalPosition().x, written(arm) ? 1.0f : 0.0f) << c;
        EXPECT_EQ(leg.GetLocalPosition().x, written(leg) ? 2.0f : 0.0f) << c;
        EXPECT_EQ(leg.GetLocalRotation().w, written(leg) ? 1.0f : 0.8f) << c;
        EXPECT_EQ(root->GetLocalPosition().x, cases[c].rootBound && written(*root) ? 3.0f : 0.0f) << c;
    }
}

// Each kind's values go to its channels in binding order, however the kinds interleave, and a
// skipped, unbound or non-transform channel keeps its place.
TEST_F(AnimatorBindingsTest, EachChannelWritesItsOwnValueWhateverRunsTheChannelsForm)
{
    struct Entry
    {
        uint32_t attribute;
        bool root = false; // the skipped Transform
    };
    // In turn: runs of one kind, kinds that alternate, rotations mixed with Euler channels,
    // non-transform channels in between, and channels on the skipped root inside a run.
    const std::vector<std::vector<Entry>> cases = {
        {{1}, {1}, {2}, {2}, {3}, {3}},
        {{1}, {2}, {1}, {2}, {3}, {1}, {3}},
        {{2}, {4}, {4}, {2}, {4}},
        {{1}, {9}, {1}, {3}, {9}, {3}},
        {{1}, {1, true}, {1}, {2, true}, {2}},
    };
    for (size_t c = 0; c < cases.size(); ++c)
    {
        const std::vector<Entry>& entries = cases[c];
        SetBuilder builder;
        std::vector<Transform*> targets;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            // The case and entry numbers make each path unique, because the children of earlier
            // cases remain below the same root and a repeated name would resolve to the older one.
            const std::string name = entries[i].root ? "" : "c" + std::to_string(c) + "_" + std::to_string(i);
            targets.push_back(entries[i].root ? m_Root->GetTransform() : &Child(*m_Root, name.c_str()));
            builder.transforms.push_back(Channel(name.c_str(), entries[i].attribute));
        }
        Build(builder);
        ControllerBindings& bindings = Bind();
        ASSERT_EQ(bindings.transformCount, entries.size()) << c;
        const auto value = [](uint32_t k) { return float(k + 1); };
        for (uint32_t k = 0; k < m_Values->m_PositionValues.count; ++k)
            m_Values->m_PositionValues[k] = animrt::math::float4(value(k), 0, 0, 0);
        // Deliberately not of unit length. The writer divides by the length, so x = 1 arrives as
        // 1/sqrt(2), about 0.707, and x = 2 as 2/sqrt(5), about 0.894.
        for (uint32_t k = 0; k < m_Values->m_QuaternionValues.count; ++k)
            m_Values->m_QuaternionValues[k] = animrt::math::float4(value(k), 0, 0, 1);
        for (uint32_t k = 0; k < m_Values->m_ScaleValues.count; ++k)
            m_Values->m_ScaleValues[k] = animrt::math::float4(value(k), 1, 1, 0);
        m_Root->GetTransform()->SetLocalPosition(Vector3f {0, 0, 0});
        m_Root->GetTransform()->SetLocalRotation(Quaternionf {0, 0, 0, 1});
        WriteTransformValues(bindings, *m_Values, m_Root->GetTransform());

        // One counter per kind follows the value index. It advances for the skipped root as well:
        // in the last case the three positions expect 1, 0 (the root, left alone) and 3, not 2.
        uint32_t positions = 0, rotations = 0, scales = 0;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const Transform& target = *targets[i];
            const uint32_t attribute = entries[i].attribute;
            if (attribute == 1)
            {
                const float expected = entries[i].root ? 0.0f : value(positions);
                EXPECT_EQ(target.GetLocalPosition().x, expected) << c << " " << i;
                ++positions;
            }
            else if (attribute == 2 || attribute == 4)
            {
                const float x = value(rotations);
                const float expected = entries[i].root ? 0.0f : x / std::sqrt(x * x + 1.0f);
                EXPECT_FLOAT_EQ(target.GetLocalRotation().x, expected) << c << " " << i;
                ++rotations;
            }
            else if (attribute == 3)
            {
                // No case puts a scale on the root, so there is no skipped variant to expect here.
                EXPECT_EQ(target.GetLocalScale().x, value(scales)) << c << " " << i;
                ++scales;
            }
            else
            {
                // A non-transform channel takes no value from the three arrays, so no counter
                // moves and its child keeps the default pose.
                EXPECT_EQ(target.GetLocalPosition().x, 0.0f) << c << " " << i;
                EXPECT_EQ(target.GetLocalRotation().x, 0.0f) << c << " " << i;
                EXPECT_EQ(target.GetLocalScale().x, 1.0f) << c << " " << i;
            }
        }
    }
}

// A rotation too short to normalise must give the identity, not the result of a division by zero.
TEST_F(AnimatorBindingsTest, AZeroLengthRotationWritesTheIdentity)
{
    Transform& arm = Child(*m_Root, "arm");
    SetBuilder builder;
    builder.transforms = {Channel("arm", 2)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    for (const animrt::math::float4& q : {animrt::math::float4(0, 0, 0, 0), animrt::math::float4(0, 0, 0, 1e-6f)})
    {
        // Starts from a turned arm each time, so that finding the identity proves it was written
        // and not just left there.
        arm.SetLocalRotation(Quaternionf {0, 0.6f, 0, 0.8f});
        m_Values->m_QuaternionValues[0] = q;
        WriteTransformValues(bindings, *m_Values, nullptr);
        const Quaternionf written = arm.GetLocalRotation();
        EXPECT_EQ(written.x, 0.0f);
        EXPECT_EQ(written.y, 0.0f);
        EXPECT_EQ(written.w, 1.0f) << q.w;
    }
    m_Values->m_QuaternionValues[0] = animrt::math::float4(0, 0, 0, 2);
    WriteTransformValues(bindings, *m_Values, arm.GetParent());
    EXPECT_EQ(arm.GetLocalRotation().w, 1.0f) << "divided by its length";
}

// With root motion applied, the root's position and rotation curves do not count as values to
// write, because root motion moves the root. Its scale curve counts either way.
TEST_F(AnimatorBindingsTest, RootCurvesCountByWhetherRootMotionIsApplied)
{
    const struct
    {
        uint32_t attribute;
        bool withRootMotion;
        bool without;
    } cases[] = {{1, false, true}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases)
    {
        SetBuilder builder;
        builder.transforms = {Channel("", c.attribute)};
        Build(builder);
        ControllerBindings& bindings = Bind();
        EXPECT_EQ(RootHasCurveValues(bindings, true), c.withRootMotion) << c.attribute;
        EXPECT_EQ(RootHasCurveValues(bindings, false), c.without) << c.attribute;
    }
}

// A float curve on a layout field has no transform channel of its own, yet the write must mark the
// Transform's position as pending, since the layout can move it.
TEST_F(AnimatorBindingsTest, AnAnimatedLayoutFieldMarksItsPendingPosition)
{
    Radir::GameObject* panel = CreateGameObject("panel", "RectTransform", nullptr);
    ASSERT_NE(panel, nullptr);
    m_Objects.push_back(panel->GetInstanceID());
    Transform& layout = *panel->GetTransform();
    layout.SetParent(m_Root->GetTransform());
    SetBuilder builder;
    // The size moves no pivot, so the layout sends nothing of its own and the pending bit stays.
    builder.floats = {CreateGenericBinding(*GetAnimationBindingCache(), "panel", 224, 0, "m_SizeDelta.x", false)};
    Build(builder);
    ControllerBindings& bindings = Bind();
    ASSERT_NE(bindings.floats[0].bindType, GenericBoundCurve::kUnbound);
    // Creating and parenting the panel may leave changes pending. They are flushed first so that
    // the bit checked at the end can only come from the float write.
    layout.FlushPendingTransformChanges();
    ASSERT_EQ(layout.GetPendingChanges() & kPositionChanged, 0);

    m_Values->m_FloatValues[0] = 12.0f;
    WriteBoundFloatValues(bindings, *m_Values);
    EXPECT_NE(layout.GetPendingChanges() & kPositionChanged, 0);
}

// An exposed node's matrix is converted into the space of the root node's matrix before it is
// written as the child's local pose. The matrices are handed over directly, so no controller or
// channel takes part.
TEST_F(AnimatorBindingsTest, ExposedTransformsArePlacedRelativeToTheRootMatrix)
{
    // Node 0 the root, node 1 the exposed node; columns are rotation-scale axes then translation.
    auto matrix = [](animrt::math::float4 x, animrt::math::float4 y, animrt::math::float4 z, animrt::math::float4 t)
    {
        SkeletonMatrix m;
        m.m_Columns[0] = x;
        m.m_Columns[1] = y;
        m.m_Columns[2] = z;
        m.m_Columns[3] = t;
        return m;
    };
    using F = animrt::math::float4;
    const SkeletonMatrix identity = matrix(F(1, 0, 0, 0), F(0, 1, 0, 0), F(0, 0, 1, 0), F(0, 0, 0, 1));
    // In the turned case the node lies at (5, 4, 0) and the root at (5, 0, 0), a difference of (0,
    // 4, 0). The root's x axis is (0, 2, 0), so that is 4 / 2 = 2 along x: position (2, 0, 0), no
    // relative turn. A singular root replaces only the axes with the identity; its translation is
    // still subtracted, so (2, 1, 1) minus (1, 1, 1) gives (1, 0, 0).
    struct Case
    {
        const char* name;
        SkeletonMatrix root, node;
        // When 0, the child's scale is left at its default of 1 whatever the lengths of the node's
        // axes.
        uint8_t writeScale;
        Vector3f position, xAxis, scale;
    } cases[] = {
        {"a plain offset", identity, matrix(F(1, 0, 0, 0), F(0, 1, 0, 0), F(0, 0, 1, 0), F(1, 2, 3, 1)), 0, {1, 2, 3},
            {1, 0, 0}, {1, 1, 1}},
        {"a root turned a quarter about z and scaled 2",
            matrix(F(0, 2, 0, 0), F(-2, 0, 0, 0), F(0, 0, 2, 0), F(5, 0, 0, 1)),
            matrix(F(0, 2, 0, 0), F(-2, 0, 0, 0), F(0, 0, 2, 0), F(5, 4, 0, 1)), 0, {2, 0, 0}, {1, 0, 0}, {1, 1, 1}},
        {"a scaled node writes its scale when asked", identity,
            matrix(F(0, 3, 0, 0), F(-3, 0, 0, 0), F(0, 0, 0.5f, 0), F(0, 0, 0, 1)), 1, {0, 0, 0}, {0, 1, 0},
            {3, 3, 0.5f}},
        {"a singular root counts as the identity", matrix(F(0, 0, 0, 0), F(0, 0, 0, 0), F(0, 0, 0, 0), F(1, 1, 1, 1)),
            matrix(F(1, 0, 0, 0), F(0, 1, 0, 0), F(0, 0, 1, 0), F(2, 1, 1, 1)), 0, {1, 0, 0}, {1, 0, 0}, {1, 1, 1}},
        {"a degenerate node axis gives the identity rotation", identity,
            matrix(F(0, 0, 0, 0), F(0, 1, 0, 0), F(0, 0, 1, 0), F(0, 0, 0, 1)), 0, {0, 0, 0}, {1, 0, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        // A new child per case, so nothing written by an earlier case remains. The shared name
        // does no harm, as the target is passed by pointer and not looked up by path.
        Transform& child = Child(*m_Root, "exposed");
        SkeletonMatrix matrices[2] = {c.root, c.node};
        SkeletonMatrixPose pose;
        pose.m_Count = 2;
        pose.m_X.Set(matrices);
        ExposedTransform exposed {&child, 0, 1};
        AvatarTransformBindings bindings {};
        bindings.exposedCount = 1;
        bindings.exposedTransforms = &exposed;
        // The flags are passed as an array; with exposedCount 1, the address of the case's single
        // flag is enough.
        WriteExposedTransforms(bindings, &c.writeScale, pose);
        const Vector3f position = child.GetLocalPosition();
        EXPECT_NEAR(position.x, c.position.x, 1e-5f) << c.name;
        EXPECT_NEAR(position.y, c.position.y, 1e-5f) << c.name;
        EXPECT_NEAR(position.z, c.position.z, 1e-5f) << c.name;
        // The rotation is judged by where it sends the x axis, because a quaternion and its
        // negative are the same rotation and comparing components could fail on the sign.
        const Vector3f xAxis = RotateVectorByQuat(child.GetLocalRotation(), Vector3f {1, 0, 0});
        EXPECT_NEAR(xAxis.x, c.xAxis.x, 1e-5f) << c.name;
        EXPECT_NEAR(xAxis.y, c.xAxis.y, 1e-5f) << c.name;
        EXPECT_NEAR(xAxis.z, c.xAxis.z, 1e-5f) << c.name;
        const Vector3f scale = child.GetLocalScale();
        EXPECT_NEAR(scale.x, c.scale.x, 1e-5f) << c.name;
        EXPECT_NEAR(scale.z, c.scale.z, 1e-5f) << c.name;
    }
}
