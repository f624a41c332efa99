/*
 * Exercises the two steps that take an animation curve to the value it drives.
 * CreateGenericBinding turns path, class, script and attribute text into a GenericBinding, and
 * BindGenericBinding or BindGenericPPtrBinding resolves that on a transform into a
 * GenericBoundCurve, which the GetBound and SetBound functions then read and write. The fixture
 * supplies a root, a child holding an AnimatedFieldProbe, and a cache of its own, so registrations
 * made in one test do not reach the next. One test uses the process-wide cache instead and has to
 * flush it first.
 */
#include "Runtime/AnimationClips/Binding/AnimatableFieldTable.h"
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Tests/AnimatedFieldProbe.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationClips/Tests/AnimationEventTestScripts.h"
#include "Runtime/AnimationCore/Human/MuscleNameTable.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <string>
#include <vector>

RADIR_IMPLEMENT_OBJECT_CLASS(AnimatedFieldProbe)
RADIR_IMPLEMENT_RUN_TRANSFER(AnimatedFieldProbe)

namespace
{
// A custom binding that takes a set of attribute texts and notes what it was offered.
class AcceptingBinding : public IAnimationBinding
{
public:
    // With rewrittenAttribute left at 0 an accepted attribute keeps its hash; any other number
    // replaces it in GenerateBinding and is then demanded by BindValue.
    AcceptingBinding(std::vector<std::string> accepted, uint32_t rewrittenAttribute = 0)
        : m_Accepted(std::move(accepted))
        , m_Rewritten(rewrittenAttribute)
    {
    }
    // Turns the pointer itself into the value and never follows it, so the 7 that BindValue stores
    // reads back as 7.0.
    float GetFloatValue(const GenericBoundCurve& bound) const override
    {
        return float(reinterpret_cast<intptr_t>(bound.targetPtr));
    }
    // The interface method is const, hence the mutable field that keeps the last value for the
    // test to check.
    void SetFloatValue(const GenericBoundCurve&, float value) const override { written = value; }
    void SetPPtrValue(const GenericBoundCurve&, int32_t) const override { }
    int32_t GetPPtrValue(const GenericBoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool, GenericBinding& binding) const override
    {
        // Noted before the comparison, so refused attributes are listed too and an empty list
        // proves the binding was not asked at all.
        offered.push_back(attribute);
        for (const std::string& name : m_Accepted)
        {
            if (name == attribute)
            {
                if (m_Rewritten != 0)
                    binding.attribute = m_Rewritten;
                return true;
            }
        }
        return false;
    }
    // Answers a float type for the attribute GenerateBinding left behind. With a rewrite to 11, a
    // binding whose attribute is 11 binds and one still holding a hash gets -1; without a rewrite
    // every attribute binds.
    int32_t BindValue(Object&, const GenericBinding& binding, GenericBoundCurve& bound) const override
    {
        bound.targetPtr = reinterpret_cast<void*>(intptr_t(7));
        return binding.attribute == m_Rewritten || m_Rewritten == 0 ? kAnimatableFloatValue : -1;
    }

    mutable std::vector<std::string> offered;
    mutable float written = 0.0f;

private:
    std::vector<std::string> m_Accepted;
    uint32_t m_Rewritten;
};

class AnimationBindingCacheTest : public AnimationClipTest
{
protected:
    void SetUp() override
    {
        AnimationClipTest::SetUp();
        m_Root = &NewGameObject("root");
        m_Child = &NewGameObject("child");
        // The parent link is what makes "child" a path below the root; the probe sits on the
        // child, so component curves are made with that path.
        m_Child->GetTransform()->SetParent(m_Root->GetTransform());
        CoreString error;
        m_Probe
            = static_cast<AnimatedFieldProbe*>(AddComponent(*m_Child, AnimatedFieldProbe::kClassID, nullptr, &error));
        ASSERT_NE(m_Probe, nullptr) << error.c_str();
    }

    // A component field curve of the probe on the child.
    int32_t BindProbe(const char* attribute, GenericBoundCurve& out, bool isPPtrCurve = false)
    {
        // Two steps as in real use: the texts become a binding, then the binding is resolved. The
        // child's transform is handed over directly, so the path goes into the binding but is not
        // searched for here.
        const GenericBinding binding
            = CreateGenericBinding(m_Cache, "child", AnimatedFieldProbe::kClassID, 0, attribute, isPPtrCurve);
        return isPPtrCurve ? BindGenericPPtrBinding(m_Cache, binding, *m_Child->GetTransform(), out)
                           : BindGenericBinding(m_Cache, binding, *m_Child->GetTransform(), out);
    }

    // Google Test builds a new fixture for each test, so tables and registrations start empty
    // every time.
    AnimationBindingCache m_Cache;
    Radir::GameObject* m_Root = nullptr;
    Radir::GameObject* m_Child = nullptr;
    AnimatedFieldProbe* m_Probe = nullptr;
};
} // namespace

TEST_F(AnimationBindingCacheTest, ComponentFieldsBindByTheirDottedPathsAndOthersStayUnbound)
{
    struct Case
    {
        const char* attribute;
        bool isPPtrCurve;
        int32_t type;
        int32_t bindType;
        const void* target;
    };
    const Case cases[] = {
        {"m_Speed", false, kAnimatableFloatValue, 5, &m_Probe->m_Speed},
        {"m_Visible", false, kAnimatableBoolValue, 6, &m_Probe->m_Visible},
        {"m_Tint.g", false, kAnimatableFloatValue, 5, &m_Probe->m_Tint.g},
        {"m_Weights.Array.data", false, -1, 0, nullptr}, // array elements have no fixed place
        {"m_Locked", false, -1, 0, nullptr}, // marked not animatable
        {"m_Count", false, -1, 0, nullptr}, // an int is no float or bool
        {"m_Tint", false, -1, 0, nullptr},
        {"g", false, -1, 0, nullptr},
        {"m_Speed", true, -1, 0, nullptr}, // a reference curve on a float field
        {"m_Nothing", false, -1, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.attribute << (c.isPPtrCurve ? " (reference)" : ""));
        // A new curve for each case, so a target left by an earlier case cannot pass for this
        // one's result.
        GenericBoundCurve out;
        EXPECT_EQ(BindProbe(c.attribute, out, c.isPPtrCurve), c.type);
        EXPECT_EQ(out.bindType, c.bindType);
        if (c.type != -1)
        {
            // Both the object and the exact field address are compared: "m_Tint.g" must land on
            // the second float inside the struct, not on the struct's start.
            EXPECT_EQ(out.targetObject, m_Probe);
            EXPECT_EQ(out.targetPtr, c.target);
        }
    }

    // Unknown classes and a component the object lacks bind nothing; the other curves still bind.
    GenericBoundCurve out;
    GenericBinding missing = CreateGenericBinding(m_Cache, "child", 108, 0, "m_Intensity", false);
    EXPECT_EQ(BindGenericBinding(m_Cache, missing, *m_Child->GetTransform(), out), -1);
    missing.classID = 9000;
    EXPECT_EQ(BindGenericBinding(m_Cache, missing, *m_Child->GetTransform(), out), -1);
    // Uses the same cache and the same curve as the failed attempts above, which shows that a
    // failure leaves neither unusable.
    EXPECT_EQ(BindProbe("m_Speed", out), kAnimatableFloatValue);
}

TEST_F(AnimationBindingCacheTest, BoundFloatsAndBoolsReportOnlyRealChanges)
{
    GenericBoundCurve speed;
    GenericBoundCurve visible;
    ASSERT_EQ(BindProbe("m_Speed", speed), kAnimatableFloatValue);
    ASSERT_EQ(BindProbe("m_Visible", visible), kAnimatableBoolValue);

    // The answer tells whether the stored value changed, not whether the write was possible, so
    // the second write of 2.5 answers false although the field holds 2.5.
    EXPECT_TRUE(SetBoundFloatValue(speed, 2.5f));
    EXPECT_EQ(m_Probe->m_Speed, 2.5f);
    EXPECT_FALSE(SetBoundFloatValue(speed, 2.5f)) << "the same value is no change";
    EXPECT_EQ(GetBoundFloatValue(speed), 2.5f);

    struct Step
    {
        float value;
        bool stored;
        bool changed;
    };
    // Within 0.001 of zero is false; a change is reported only when the byte flips.
    const Step steps[] = {{0.0005f, false, false}, {-0.002f, true, true}, {1.0f, true, false}, {0.0005f, false, true},
        {-0.0005f, false, false}, {0.5f, true, true}};
    // The steps share one field and must stay in order, as each expected change depends on the
    // value before. -0.002 turns false into true and reports it, 1.0 then finds true already
    // stored, and 0.0005 flips it back.
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.value);
        EXPECT_EQ(SetBoundFloatValue(visible, step.value), step.changed);
        EXPECT_EQ(m_Probe->m_Visible, step.stored);
        // A bool reads back as 1 or 0, not as the number written: after -0.002 the value read is
        // 1.0.
        EXPECT_EQ(GetBoundFloatValue(visible), step.stored ? 1.0f : 0.0f);
    }
}

TEST_F(AnimationBindingCacheTest, TheActiveFlagBindsBelowTheRootOnly)
{
    GenericBoundCurve out;
    const GenericBinding root = CreateGenericBinding(m_Cache, "", 1, 0, "m_IsActive", false);
    EXPECT_EQ(root.path, 0u);
    // The empty path hashes to 0, and with it the active flag answers -1 although the root is an
    // existing object that has such a flag. The child's binding below differs in its path and its
    // transform, and it does bind.
    EXPECT_EQ(BindGenericBinding(m_Cache, root, *m_Root->GetTransform(), out), -1);
    EXPECT_EQ(out.bindType, 0);

    const GenericBinding child = CreateGenericBinding(m_Cache, "child", 1, 0, "m_IsActive", false);
    // 100001 is also the answer a bool script field gives further down, but the bind type here is
    // 7, not 6, because the flag is not a plain field in memory.
    ASSERT_EQ(BindGenericBinding(m_Cache, child, *m_Child->GetTransform(), out), 100001);
    EXPECT_EQ(out.bindType, 7);
    EXPECT_EQ(out.targetObject, m_Child);
    // There is no address to write through; reads and writes go by the target object, so code that
    // handles a bound curve must not expect a pointer for this bind type.
    EXPECT_EQ(out.targetPtr, nullptr);
    EXPECT_EQ(GetBoundFloatValue(out), 1.0f);
    // 0.0005 lies within 0.001 of zero and therefore switches the object off. The call answers
    // false even so, which means its answer cannot be used to detect a change of the active flag.
    EXPECT_FALSE(SetBoundFloatValue(out, 0.0005f));
    EXPECT_FALSE(m_Child->IsActive());
    // The sign plays no part: -1.0 is further than 0.001 from zero and counts as on. The answer is
    // ignored here and the object is asked instead.
    SetBoundFloatValue(out, -1.0f);
    EXPECT_TRUE(m_Child->IsActive());

    // Another attribute of the game object binds nothing.
    const GenericBinding layer = CreateGenericBinding(m_Cache, "child", 1, 0, "m_Layer", false);
    EXPECT_EQ(BindGenericBinding(m_Cache, layer, *m_Child->GetTransform(), out), -1);
}

TEST_F(AnimationBindingCacheTest, AnimatorCurvesNamedByAMuscleBecomeMuscleBindings)
{
    const char* muscle = MuscleName(42);
    const GenericBinding floatCurve = CreateGenericBinding(m_Cache, "", 95, 0, muscle, false);
    // The muscle's text is replaced by its index: the attribute holds 42 instead of a name hash,
    // and custom type 8 tells a reader which of the two it is.
    EXPECT_EQ(floatCurve.customType, 8);
    EXPECT_EQ(floatCurve.attribute, 42u);

    // The same text on a reference curve stays an ordinary attribute, since muscles take floats;
    // it keeps the hash and custom type 0.
    const GenericBinding referenceCurve = CreateGenericBinding(m_Cache, "", 95, 0, muscle, true);
    EXPECT_EQ(referenceCurve.customType, 0);
    EXPECT_EQ(referenceCurve.attribute, AnimationNameHash(muscle));

    const GenericBinding parameter = CreateGenericBinding(m_Cache, "", 95, 0, "Speed", false);
    EXPECT_EQ(parameter.customType, 0);
    EXPECT_EQ(parameter.attribute, AnimationNameHash("Speed"));
    // Animator curves are left to the animation set: answered as floats, nothing bound.
    GenericBoundCurve out {reinterpret_cast<void*>(intptr_t(3)), 0, nullptr, nullptr};
    EXPECT_EQ(BindGenericBinding(m_Cache, parameter, *m_Root->GetTransform(), out), 100002);
    // The pointer was set to 3 beforehand, so finding 3 again shows that the bind wrote no target
    // even though its answer was not -1.
    EXPECT_EQ(out.targetPtr, reinterpret_cast<void*>(intptr_t(3)));
}

TEST_F(AnimationBindingCacheTest, RegistrationsAreTriedInOrderForTheClassesTheCurveDerivesFrom)
{
    AcceptingBinding component({"m_Glow"});
    AcceptingBinding probe({"m_Glow", "m_Shine"}, 11);
    AcceptingBinding behaviour({"m_Glow", "m_Shine"});
    // The order of these three calls matters. The behaviour comes first but belongs to class 114,
    // which the probe does not derive from. The component comes before the probe, so for "m_Glow",
    // which both accept, it is asked first and slot 21 wins over slot 22.
    ASSERT_TRUE(m_Cache.RegisterBinding(114, 24, &behaviour));
    ASSERT_TRUE(m_Cache.RegisterBinding(2, 21, &component));
    ASSERT_TRUE(m_Cache.RegisterBinding(AnimatedFieldProbe::kClassID, 22, &probe));

    struct Case
    {
        const char* attribute;
        uint8_t customType;
        uint32_t attributeAfter;
    };
    const Case cases[] = {
        {"m_Glow", 21, AnimationNameHash("m_Glow")}, // the first that accepts wins
        {"m_Shine", 22, 11}, // refused by the first, rewritten by the second
        {"m_Dim", 0, AnimationNameHash("m_Dim")},
    };
    // "m_Shine" is refused by the component binding and accepted by the probe's, giving 22 and the
    // rewritten 11. "m_Dim" is refused by both and falls back to custom type 0 with its plain
    // hash.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        const GenericBinding binding
            = CreateGenericBinding(m_Cache, "child", AnimatedFieldProbe::kClassID, 0, c.attribute, false);
        EXPECT_EQ(binding.customType, c.customType);
        EXPECT_EQ(binding.attribute, c.attributeAfter);
    }
    EXPECT_TRUE(behaviour.offered.empty()) << "a probe is no behaviour";

    GenericBoundCurve out;
    // Only the probe's binding accepts this attribute, so the curve must carry slot 22 as its bind
    // type and point at that binding for later reads and writes.
    ASSERT_EQ(BindProbe("m_Shine", out), kAnimatableFloatValue);
    EXPECT_EQ(out.bindType, 22);
    EXPECT_EQ(out.binding, &probe);
    EXPECT_EQ(out.targetObject, m_Probe);
    // The 7 is the made-up pointer from BindValue, read back through GetFloatValue, which proves
    // that the call went through the custom binding.
    EXPECT_EQ(GetBoundFloatValue(out), 7.0f);
    // SetFloatValue returns nothing, and a write through a custom binding answers false even
    // though the value did arrive.
    EXPECT_FALSE(SetBoundFloatValue(out, 0.5f));
    EXPECT_EQ(probe.written, 0.5f);
}

TEST_F(AnimationBindingCacheTest, ClassIdsAndBindingTypesPastTheTablesAreRefused)
{
    AcceptingBinding binding({"m_Glow"});
    // The count is one past the last slot, so it is the smallest number refused at the upper end;
    // -1 is the largest refused at the lower end.
    EXPECT_FALSE(m_Cache.RegisterBinding(2, AnimationBindingCache::kBindingTypeCount, &binding));
    EXPECT_FALSE(m_Cache.RegisterBinding(2, -1, &binding));
    // A refused registration must leave no entry behind, as later lookups walk this list.
    EXPECT_TRUE(m_Cache.GetRegistrations().empty());
    EXPECT_EQ(m_Cache.GetBinding(40), nullptr);
    // The class id, not the object, decides: the same probe gets a table under its own id and null
    // under the first id past the class tables.
    EXPECT_EQ(m_Cache.GetClassFieldTable(AnimationBindingCache::kClassTableCount, *m_Probe), nullptr);
    EXPECT_NE(m_Cache.GetClassFieldTable(AnimatedFieldProbe::kClassID, *m_Probe), nullptr);

    // A binding whose stored custom type names no slot binds nothing.
    GenericBinding stored = CreateGenericBinding(m_Cache, "child", AnimatedFieldProbe::kClassID, 0, "m_Speed", false);
    // The custom type comes from stored data and is a single byte, so it can name a slot that
    // nothing was registered for. The attribute alone would bind, as "m_Speed" does elsewhere, so
    // the -1 is due to the custom type.
    stored.customType = 200;
    GenericBoundCurve out;
    EXPECT_EQ(BindGenericBinding(m_Cache, stored, *m_Child->GetTransform(), out), -1);
    EXPECT_EQ(out.bindType, 0);
}

TEST_F(AnimationBindingCacheTest, TheProcessCacheLivesFromStartUpAndFlushesScriptTablesOnTheDomainSlot)
{
    // This cache is shared by the whole process, not owned by the fixture, so whatever other tests
    // left in it is still there.
    AnimationBindingCache* cache = GetAnimationBindingCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetActiveAttributeHash(), AnimationNameHash("m_IsActive"));
    GetGlobalCallbacks().scriptDomainReloaded.Invoke(); // the tables earlier tests left
    ASSERT_EQ(cache->GetScriptFieldTableCount(), 0u);
    // Null for the script arguments still yields a table built from the probe. Its contents do not
    // matter here; it is the one entry that the callback has to remove.
    cache->GetScriptFieldTable(nullptr, nullptr, *m_Probe);
    EXPECT_EQ(cache->GetScriptFieldTableCount(), 1u);
    GetGlobalCallbacks().scriptDomainReloaded.Invoke();
    EXPECT_EQ(cache->GetScriptFieldTableCount(), 0u);
}

TEST_F(AnimationBindingCacheTest, ScriptFieldsBindInsideTheManagedObject)
{
    MonoBehaviour& behaviour = AddScript(*m_Child, "AnimatedScript");
    // Viewing the managed instance as its C++ type gives the real field addresses, against which
    // the bound pointers are compared below.
    auto* script = reinterpret_cast<AnimationEventTests::AnimatedScript*>(behaviour.GetInstance());
    ASSERT_NE(script, nullptr);
    const int32_t scriptID = behaviour.GetScript().GetInstanceID();
    // A script id of 0 means "no script" in the bindings further down, so a real script must not
    // have it.
    ASSERT_NE(scriptID, 0);
    Transform& root = *m_Root->GetTransform();

    struct Case
    {
        const char* attribute;
        bool isPPtrCurve;
        int32_t type;
        int32_t bindType;
        const void* target;
    };
    const Case cases[] = {
        {"speed", false, 100002, 5, &script->speed}, {"visible", false, 100001, 6, &script->visible},
        {"target", true, 4, 9, &script->target}, // a transform reference answers the transform class
        {"target", false, -1, 0, nullptr}, {"speed", true, -1, 0, nullptr}, {"count", false, -1, 0, nullptr},
        {"m_Enabled", false, -1, 0, nullptr}, // the behaviour's own fields are not the script's
    };
    // Float fields answer 100002 and bool fields 100001, with bind types 5 and 6 as for component
    // fields. A reference answers its class id, here 4, with bind type 9, and binds through the
    // reference call alone; "target" as a float curve gives -1.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.attribute << (c.isPPtrCurve ? " (reference)" : ""));
        const GenericBinding binding
            = CreateGenericBinding(m_Cache, "child", 114, scriptID, c.attribute, c.isPPtrCurve);
        GenericBoundCurve out;
        const int32_t type = c.isPPtrCurve ? BindGenericPPtrBinding(m_Cache, binding, *m_Child->GetTransform(), out)
                                           : BindGenericBinding(m_Cache, binding, *m_Child->GetTransform(), out);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(out.bindType, c.bindType);
        EXPECT_EQ(out.targetPtr, c.target);
    }

    GenericBoundCurve unscripted;
    EXPECT_EQ(BindGenericBinding(m_Cache, CreateGenericBinding(m_Cache, "child", 114, 0, "speed", false),
                  *m_Child->GetTransform(), unscripted),
        -1)
        << "a binding without its script finds no behaviour";

    GenericBoundCurve speed;
    BindGenericBinding(m_Cache, CreateGenericBinding(m_Cache, "child", 114, scriptID, "speed", false),
        *m_Child->GetTransform(), speed);
    // The write goes straight into the managed object, so the script sees the new value without
    // any call on its side.
    EXPECT_TRUE(SetBoundFloatValue(speed, 3.0f));
    EXPECT_EQ(script->speed, 3.0f);

    // A reference field takes objects of its class only.
    GenericBoundCurve target;
    ASSERT_EQ(BindGenericPPtrBinding(m_Cache, CreateGenericBinding(m_Cache, "child", 114, scriptID, "target", true),
                  *m_Child->GetTransform(), target),
        4);
    // Covers what a reference field does with an id: a matching object is stored and reported, the
    // same one again is no change, and an object of another class is refused while the old
    // reference stays in place.
    EXPECT_TRUE(SetBoundIntValue(target, root.GetInstanceID()));
    EXPECT_EQ(GetBoundIntValue(target), root.GetInstanceID());
    EXPECT_FALSE(SetBoundIntValue(target, root.GetInstanceID()));
    EXPECT_FALSE(SetBoundIntValue(target, m_Root->GetInstanceID())) << "a game object is no transform";
    EXPECT_EQ(GetBoundIntValue(target), root.GetInstanceID());
    // 0 is the id of no object; it clears the field to null and counts as a change because a
    // transform was stored before.
    EXPECT_TRUE(SetBoundIntValue(target, 0));
    EXPECT_EQ(script->target, nullptr);

    // Without a behaviour on the object nothing binds.
    GenericBoundCurve none;
    // The root carries no script component, so the lookup ends before any field is searched.
    EXPECT_EQ(BindGenericBinding(m_Cache, CreateGenericBinding(m_Cache, "", 114, 0, "speed", false), root, none), -1);
}
