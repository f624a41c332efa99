/*
 * Checks how attributes on behaviour classes are found and what they do when a component is added.
 * The first tests pass managed type objects to the attribute helper; the later ones add behaviours
 * to game objects and look at the resulting components and error texts. The expectations rest on
 * the attributes and base classes of the shared test scripts. Script assets are created on demand
 * and not removed here, so a later test may find one already present.
 */
#include "ScriptApi/Attributes/AttributeHelperEngine.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptComponentHooks.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::AttributeHelperEngine;

// The tests compare these results as pointers, which relies on a class giving the same type object
// each time it is asked.
template<class T> managed::SystemType* TypeOf()
{
    return static_cast<managed::SystemType*>(managed::ClassOf<T>()->GetSystemType());
}

managed::SystemType* TransformType()
{
    return TypeOf<RadirEngine::Transform>();
}

TEST(AttributeHelper, TheUniqueClassNearestToMonoBehaviourIsAnswered)
{
    using ScriptApiTests::PlainScript;
    using ScriptApiTests::UniqueBaseScript;
    using ScriptApiTests::UniqueDerivedScript;
    // The answer is the base and not the class that was asked about, so the search does not stop
    // at the first class it looks at.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<UniqueDerivedScript>()),
        TypeOf<UniqueBaseScript>());
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<PlainScript>()), nullptr);
}

TEST(AttributeHelper, RequiredComponentsRightBelowMonoBehaviourKeepTheirThreeSlots)
{
    // One attribute on a class right below MonoBehaviour, also reached from a class below it.
    for (managed::SystemType* type :
        {TypeOf<ScriptApiTests::NeedsTransformScript>(), TypeOf<ScriptApiTests::NeedsTransformChildScript>()})
    {
        // The single attribute's slots come back as they are: Transform, null, null, with a length
        // of 3. Code that walks this array has to expect null entries.
        managed::ArrayOf<managed::SystemType*>* required = AttributeHelperEngine::GetRequiredComponents(type);
        ASSERT_NE(required, nullptr);
        ASSERT_EQ(required->GetLength(), 3u);
        EXPECT_EQ(required->Data()[0], TransformType());
        EXPECT_EQ(required->Data()[1], nullptr);
        EXPECT_EQ(required->Data()[2], nullptr);
    }
    // One level further down the list is compacted.
    managed::ArrayOf<managed::SystemType*>* deeper
        = AttributeHelperEngine::GetRequiredComponents(TypeOf<ScriptApiTests::DeeperNeedsScript>());
    ASSERT_NE(deeper, nullptr);
    // The same requirement now gives a length of 1 with no null slots, so the length alone does
    // not tell how many components are required.
    ASSERT_EQ(deeper->GetLength(), 1u);
    EXPECT_EQ(deeper->Data()[0], TransformType());
    // None anywhere: null, not an empty array.
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf<ScriptApiTests::PlainScript>()), nullptr);
}

TEST(AttributeHelper, EditModeExecutionIsFoundAlongTheWalkButNeverOnMonoBehaviourItself)
{
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<ScriptApiTests::EditModeScript>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<ScriptApiTests::PlainScript>()));
    // Asking about MonoBehaviour directly gives false, since the walk does not examine that class.
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<RadirEngine::MonoBehaviour>()));
}

// Counts exact matches only: a behaviour whose class merely derives from klass is left out.
int CountScripts(const Radir::GameObject& gameObject, ScriptingClassPtr klass)
{
    int count = 0;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const Radir::Component& component = gameObject.GetComponentAtIndex(i);
        // The class id is checked first because the cast below is valid only for a MonoBehaviour.
        if (component.GetClassID() == ::MonoBehaviour::kClassID
            && static_cast<const ::MonoBehaviour&>(component).GetClass() == klass)
            ++count;
    }
    return count;
}

// A script asset for the class, named after it as a loaded one is.
ScriptingClassPtr WithScriptAsset(ScriptingClassPtr klass)
{
    // Looking first keeps a class to one asset, however many tests ask for it.
    if (FindMonoScriptByClass(klass) == nullptr)
        CreateMonoScriptForClass(klass)->SetName(ScriptingClassGetName(klass));
    return klass;
}

// The attributes take effect when a behaviour is added: required scripts come with it, a class
// marked unique (on itself or a base) refuses a second one, and a class that is no behaviour is
// refused with its reason.
TEST(AttributeHelper, AddingABehaviourHonoursItsClassAttributes)
{
    using namespace ScriptApiTests;
    Radir::GameObject* holder = CreateGameObject("holder", "Transform", nullptr);
    ASSERT_NE(holder, nullptr);
    CoreString error;
    // Made before the first add, so that the required PlainScript already has its asset when it is
    // brought in.
    ScriptingClassPtr plain = WithScriptAsset(managed::ClassOf<PlainScript>());
    ASSERT_NE(AddComponent(*holder, ::MonoBehaviour::kClassID, managed::ClassOf<NeedsPlainScript>(), &error), nullptr)
        << error.c_str();
    EXPECT_EQ(CountScripts(*holder, plain), 1);
    // Already there: the requirement adds nothing more.
    ASSERT_NE(AddComponent(*holder, ::MonoBehaviour::kClassID, managed::ClassOf<NeedsPlainScript>(), &error), nullptr);
    // The second add succeeds as well, so the holder now has two NeedsPlainScript behaviours
    // sharing one PlainScript.
    EXPECT_EQ(CountScripts(*holder, plain), 1);

    // Each case adds first, if there is one, and then expects second to be refused with exactly
    // this text. In the middle case the classes differ: the message names the derived script
    // already present, then adds a sentence naming the base that may occur only once.
    struct Case
    {
        ScriptingClassPtr first;
        ScriptingClassPtr second;
        const char* error;
    } cases[] = {
        {managed::ClassOf<UniqueBaseScript>(), managed::ClassOf<UniqueBaseScript>(),
            "Can't add 'UniqueBaseScript' to other because a 'UniqueBaseScript' is already added to the game object!"},
        {managed::ClassOf<UniqueDerivedScript>(), managed::ClassOf<UniqueBaseScript>(),
            "Can't add 'UniqueBaseScript' to other because a 'UniqueDerivedScript' is already added to the game "
            "object!\nA GameObject can only contain one 'UniqueBaseScript' component."},
        {nullptr, WithScriptAsset(managed::ClassOf<NoteData>()),
            "Can't add script behaviour NoteData. The script needs to derive from MonoBehaviour!"},
    };
    for (const Case& entry : cases)
    {
        // A new object for each case keeps one case's components from causing the refusal in the
        // next. Its name is part of the first two expected messages.
        Radir::GameObject* other = CreateGameObject("other", "Transform", nullptr);
        if (entry.first != nullptr)
        {
            ASSERT_NE(AddComponent(*other, ::MonoBehaviour::kClassID, entry.first, &error), nullptr) << error.c_str();
        }
        // Emptied so that the text compared below can come only from the refused add.
        error.clear();
        EXPECT_EQ(AddComponent(*other, ::MonoBehaviour::kClassID, entry.second, &error), nullptr) << entry.error;
        EXPECT_STREQ(error.c_str(), entry.error);
        DestroyObjectWithChecks(other, true);
    }
    DestroyObjectWithChecks(holder, true);
}

// A behaviour stands for its script's class and the classes above it; any other component for the
// managed class of its class id.
TEST(AttributeHelper, AComponentMatchesItsOwnManagedClassAndTheClassesAboveIt)
{
    using namespace ScriptApiTests;
    Radir::GameObject* holder = CreateGameObject("holder", "Transform", nullptr);
    ASSERT_NE(holder, nullptr);
    CoreString error;
    ScriptingClassPtr plain = WithScriptAsset(managed::ClassOf<PlainScript>());
    // Needs the script asset made just above, because a behaviour is matched through its script's
    // class.
    Radir::Component* behaviour = AddComponent(*holder, ::MonoBehaviour::kClassID, plain, &error);
    ASSERT_NE(behaviour, nullptr) << error.c_str();
    EXPECT_TRUE(ComponentMatchesScriptingClass(*behaviour, plain));
    // Matching goes upwards only: a PlainScript behaviour counts as a MonoBehaviour, but not as
    // the unrelated NeedsPlainScript.
    EXPECT_TRUE(ComponentMatchesScriptingClass(*behaviour, managed::ClassOf<RadirEngine::MonoBehaviour>()));
    EXPECT_FALSE(ComponentMatchesScriptingClass(*behaviour, managed::ClassOf<NeedsPlainScript>()));
    // A null class matches nothing; it does not act as a wildcard.
    EXPECT_FALSE(ComponentMatchesScriptingClass(*behaviour, nullptr));
    const Radir::Component& transform = *holder->GetTransform();
    // A transform has no script, so its managed class is found from its class id.
    EXPECT_TRUE(ComponentMatchesScriptingClass(transform, managed::ClassOf<RadirEngine::Transform>()));
    EXPECT_FALSE(ComponentMatchesScriptingClass(transform, plain));
    DestroyObjectWithChecks(holder, true);
}
} // namespace
