/*
 * Checks that copying a script component copies its game object and child too, and that script
 * fields inside the copy name the copy's own parts. The fixture builds a template with one child
 * and a separate outside object and fills two script fields; each test then runs both copy routes
 * from one table and compares instance IDs. Roots and script assets are collected in two lists
 * that TearDown destroys, so a test has to add the root of each copy it makes to m_Roots.
 */
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/ObjectModel/CloneObject.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace MonoTests;

namespace
{
struct CloneCase
{
    const char* how;
    Object* (*clone)(Object*);
};
const CloneCase kCloneCases[] = {
    {"instantiate",
        [](Object* source) { return InstantiateObject(source, Vector3f(1.0f, 0.0f, 0.0f), Quaternionf::identity); }},
    {"clone", [](Object* source) { return CloneObject(source); }},
};

// A template whose script names a script on its child, and a script outside the template.
class ScriptClones : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Template = &NewRoot("Template");
        // Not made through NewRoot: destroying the template's hierarchy takes the child with it,
        // and an entry in m_Roots would destroy it a second time.
        m_Child = CreateGameObject("Part", "Transform", nullptr);
        m_Child->GetTransform()->SetParent(m_Template->GetTransform());
        m_Outside = &NewRoot("Outside");
        m_Parts = &AddScript(*m_Template, m_PartsClass);
        Fields<FieldPartsScript>(*m_Parts)->part = Fields<FieldBaseScript>(AddScript(*m_Child, "FieldBaseScript"));
        Fields<FieldPartsScript>(*m_Parts)->outside = Fields<FieldBaseScript>(AddScript(*m_Outside, "FieldBaseScript"));
    }
    void TearDown() override
    {
        // Objects go first, while the script assets their components refer to still exist.
        for (Radir::GameObject* root : m_Roots)
            DestroyGameObjectHierarchy(*root);
        for (MonoScript* script : m_Scripts)
            DestroyObjectNow(script);
    }

    Radir::GameObject& NewRoot(const char* name)
    {
        m_Roots.push_back(CreateGameObject(name, "Transform", nullptr));
        return *m_Roots.back();
    }
    MonoBehaviour& AddScript(Radir::GameObject& gameObject, const char* className)
    {
        ScriptingClassPtr klass = FieldTestClass(className);
        // Only assets made here are recorded, so TearDown leaves one that already existed alone.
        // In SetUp the second FieldBaseScript component finds the asset made for the first.
        if (FindMonoScriptByClass(klass) == nullptr)
            m_Scripts.push_back(CreateMonoScriptForClass(klass));
        CoreString error;
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        EXPECT_NE(static_cast<MonoScript*>(behaviour->GetScript()), nullptr) << className;
        return *behaviour;
    }
    // An unchecked view of the managed instance, so T has to fit the component's class. SetUp
    // reads AwakePartsScript through FieldPartsScript, which relies on both having the same
    // leading fields.
    template<class T> static T* Fields(MonoBehaviour& behaviour)
    {
        return static_cast<T*>(static_cast<void*>(behaviour.GetInstance()));
    }
    // Gives the first script in component order, or null; that is enough because the fixture puts
    // one script on each object.
    static MonoBehaviour* ScriptOf(Radir::GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (auto* behaviour = Object::DynamicCast<MonoBehaviour>(&gameObject.GetComponentAtIndex(i)))
                return behaviour;
        return nullptr;
    }
    // A null field gives 0, so a lost reference shows up as a failed comparison and not as a
    // crash.
    static InstanceID IDOf(FieldBaseScript* field)
    {
        return field != nullptr ? ScriptingObjectGetInstanceID(reinterpret_cast<ScriptingObjectPtr>(field)) : 0;
    }

    const char* m_PartsClass = "FieldPartsScript";
    Radir::GameObject* m_Template = nullptr;
    Radir::GameObject* m_Child = nullptr;
    Radir::GameObject* m_Outside = nullptr;
    MonoBehaviour* m_Parts = nullptr;
    std::vector<Radir::GameObject*> m_Roots;
    std::vector<MonoScript*> m_Scripts;
};

// The same template, its script noting what its Awake and OnEnable see.
class ScriptClonesWaking : public ScriptClones
{
protected:
    // The fixture is constructed before SetUp runs, so SetUp already adds the class named here.
    ScriptClonesWaking() { m_PartsClass = "AwakePartsScript"; }
};
} // namespace

// Each clone of a template owns its parts: a script field naming a script on the template's
// child names the clone's child's script, while one naming something outside stays.
TEST_F(ScriptClones, AScriptFieldNamingAPartOfTheHierarchyNamesTheClonesPart)
{
    // Both IDs are taken before any copy exists, so the loop can also show that copying left the
    // template's own field alone.
    const InstanceID templatePart = IDOf(Fields<FieldPartsScript>(*m_Parts)->part);
    const InstanceID outside = IDOf(Fields<FieldPartsScript>(*m_Parts)->outside);
    ASSERT_EQ(templatePart, ScriptOf(*m_Child)->GetInstanceID());
    ASSERT_EQ(outside, ScriptOf(*m_Outside)->GetInstanceID());

    for (const CloneCase& c : kCloneCases)
    {
        SCOPED_TRACE(c.how);
        auto* cloneParts = Object::DynamicCast<MonoBehaviour>(c.clone(m_Parts));
        ASSERT_NE(cloneParts, nullptr);
        Radir::GameObject& cloneRoot = cloneParts->GetGameObject();
        // Registered before the remaining ASSERTs, since a failing one returns from the test and
        // the copy would never be destroyed.
        m_Roots.push_back(&cloneRoot);
        ASSERT_EQ(cloneRoot.GetTransform()->GetChildrenCount(), 1);
        MonoBehaviour* clonePart = ScriptOf(cloneRoot.GetTransform()->GetChild(0).GetGameObject());
        ASSERT_NE(clonePart, nullptr);
        ASSERT_NE(cloneParts->GetInstance(), nullptr);
        ASSERT_NE(clonePart->GetInstance(), nullptr);

        EXPECT_EQ(IDOf(Fields<FieldPartsScript>(*cloneParts)->part), clonePart->GetInstanceID());
        // Beyond the equal ID, the field has to hold the very managed object that the copied
        // component owns.
        EXPECT_EQ(Fields<FieldPartsScript>(*cloneParts)->part, Fields<FieldBaseScript>(*clonePart));
        EXPECT_EQ(IDOf(Fields<FieldPartsScript>(*cloneParts)->outside), outside);
        EXPECT_EQ(IDOf(Fields<FieldPartsScript>(*m_Parts)->part), templatePart);
    }
}

// A copy's start-up checks find its parts: by the time the copy's Awake and OnEnable run, its
// fields already name its own parts, bound and live, though those wake after it.
TEST_F(ScriptClonesWaking, ACopysAwakeAndOnEnableSeeItsOwnLiveParts)
{
    for (const CloneCase& c : kCloneCases)
    {
        SCOPED_TRACE(c.how);
        // The list is static: entries from the template's own waking or from the previous case
        // would otherwise be counted here.
        AwakePartsScript::s_partsSeen.clear();
        auto* cloneParts = Object::DynamicCast<MonoBehaviour>(c.clone(m_Parts));
        ASSERT_NE(cloneParts, nullptr);
        Radir::GameObject& cloneRoot = cloneParts->GetGameObject();
        m_Roots.push_back(&cloneRoot);
        MonoBehaviour* clonePart = ScriptOf(cloneRoot.GetTransform()->GetChild(0).GetGameObject());
        ASSERT_NE(clonePart, nullptr);

        const int32_t part = int32_t(clonePart->GetInstanceID());
        // One entry comes from Awake and one from OnEnable. Both must be the ID of the copy's
        // child script; the template's ID in either place would mean the field was redirected too
        // late.
        EXPECT_EQ(AwakePartsScript::s_partsSeen, (std::vector<int32_t> {part, part}));
    }
}
