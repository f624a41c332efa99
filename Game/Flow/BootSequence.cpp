/*
 * Runs the start scene as a coroutine of two steps. Start hands a BootRun to the engine; its first
 * MoveNext calls Prepare and keeps the seconds it returns, get_Current turns them into a wait, and
 * the second MoveNext loads the first scene. Both steps read the first-run key in the player
 * preferences, and only the second writes it.
 */
#include "Game/Flow/BootSequence.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/SceneNames.h"
#include "Game/GameNames.h"
#include "Game/Services/Kit/CloudProgressSync.h"
#include "Game/Services/Kit/GameCenterManager.h"
#include "Game/Services/Recording/RecordingThumbnails.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
namespace
{
using RadirEngine::PlayerPrefs;

enum BootSteps : int32_t
{
    kBootStarting = 0,
    kBootWaiting = 1,
    kBootDone = 2,
};

managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

bool IsFirstRun()
{
    // The key's presence alone decides; its value is not read.
    return !PlayerPrefs::HasKey(Text(BootSequence::kFirstRunKey));
}
} // namespace

void BootSequence::Start()
{
    auto* run = managed::New<BootRun>();
    run->owner = this;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(run));
}

void BootSequence::EnsureServices()
{
    Kit::GameCenterManager::get_Instance();
    RecordingThumbnails::get_Instance();
}

float BootSequence::Prepare()
{
    RadirEngine::Application::set_targetFrameRate(60);
    EnsureServices();
    // Another device's progress is taken in from the start.
    CloudProgressSync::get_Instance();
    const bool firstRun = IsFirstRun();
    // A boot scene without a splash animator still starts.
    if (RadirEngine::Object::op_Implicit(animator))
        animator->SetBool(Text(kFirstStartParameter), firstRun);
    return firstRun ? kFirstSplashSeconds : kSplashSeconds;
}

void BootSequence::LoadFirstScene()
{
    managed::String* scene;
    // Modes 1 and 2 leave the first-run key alone, so a later normal start can still be the first
    // run.
    if (startMode == 2)
        scene = Text(kSandboxSceneName);
    else if (startMode == 1)
        scene = Text(kShowcaseSceneName);
    else if (!IsFirstRun())
        scene = Text(kMenuSceneName);
    else
    {
        // Written when the first level is requested, not when it is finished, so a player who
        // leaves it early gets the menu on the next start.
        PlayerPrefs::SetInt(Text(kFirstRunKey), 1);
        LevelPlayRequest::Set(0, 0);
        scene = ProgressStore::get_Instance()->GetLevelDefinition(0, 0)->sceneName;
    }
    SceneLoader::LoadScene(scene);
}

bool BootRun::MoveNext()
{
    switch (step)
    {
    case kBootStarting:
        wait = owner->Prepare();
        step = kBootWaiting;
        return true;
    case kBootWaiting:
        // Stored before the load, so a further MoveNext ends the run and does not load a second
        // time.
        step = kBootDone;
        owner->LoadFirstScene();
        return false;
    default:
        return false;
    }
}

managed::Object* BootRun::get_Current()
{
    // Read after MoveNext, so the first step's wait is already set. Outside the waiting step there
    // is nothing to wait for.
    return step == kBootWaiting ? RadirEngine::WaitForSeconds::New(wait) : nullptr;
}

void BootRun::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "The boot sequence cannot be restarted.");
}

RADIR_MANAGED_CLASS(BootSequence, RadirEngine::MonoBehaviour, kGameNamespace, "BootSequence")
{
    RADIR_FIELD(startMode);
    RADIR_FIELD(animator);
    RADIR_METHOD(get_StartMode);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Prepare).Private();
    RADIR_METHOD(LoadFirstScene).Private();
}

RADIR_MANAGED_CLASS(BootRun, managed::Object, kGameNamespace, "BootRun")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(wait).Private();
    RADIR_FIELD(step).Private();
}
} // namespace Game
