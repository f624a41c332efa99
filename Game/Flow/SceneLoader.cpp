/*
 * Changes scenes either at once or through a DelayedSceneChange, a coroutine run on the loader.
 * Its first MoveNext takes the class-wide isLoading flag and disables UI input, get_Current then
 * supplies the delay, and the second MoveNext gives both back and shows the scene. A background
 * change starts loading during the delay but holds the scene until it is over; a plain one loads
 * only then.
 */
#include "Game/Flow/SceneLoader.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Assets/SceneManager.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/iOS/Device.h"

#include <algorithm>
#include <iterator>

namespace Game
{
namespace
{
using RadirEngine::SceneManagement::SceneManager;

// StartChange does not set the step, so a new change relies on starting at zero, which is
// kChangeStarting.
enum ChangeSteps : int32_t
{
    kChangeStarting = 0,
    kChangeWaiting = 1,
    kChangeDone = 2,
};

void StartChange(SceneLoader* loader, managed::String* name, float delay, bool background)
{
    auto* change = managed::New<DelayedSceneChange>();
    change->sceneName = name;
    change->delay = delay;
    change->background = background;
    loader->StartCoroutine(reinterpret_cast<managed::IEnumerator*>(change));
}
} // namespace

managed::String* SceneLoader::ActiveSceneName()
{
    return SceneManager::GetActiveScene().GetName();
}

void SceneLoader::LoadScene(managed::String* name)
{
    SceneManager::LoadScene(name);
}

void SceneLoader::LoadSceneAdditive(managed::String* name)
{
    SceneManager::LoadSceneWithMode(name, 1);
}

bool SceneLoader::UsesPlainLoad(int32_t generation)
{
    // A generation on the list, such as 8, gives true; one that is absent, such as 9, gives false
    // and gets the background load.
    return std::find(std::begin(kPlainLoadGenerations), std::end(kPlainLoadGenerations), generation)
        != std::end(kPlainLoadGenerations);
}

void SceneLoader::LoadSceneDelayed(managed::String* name, float delay)
{
    if (UsesPlainLoad(RadirEngine::iOS::Device::get_generation()))
        get_Instance()->ChangeSceneDelayed(name, delay);
    else
        get_Instance()->ChangeSceneInBackground(name, delay);
}

// Takes the plain path on every device, so nothing is loaded until the delay has passed.
void SceneLoader::LoadSceneDelayedPlain(managed::String* name, float delay)
{
    get_Instance()->ChangeSceneDelayed(name, delay);
}

void SceneLoader::ChangeSceneDelayed(managed::String* name, float delay)
{
    StartChange(this, name, delay, false);
}

void SceneLoader::ChangeSceneInBackground(managed::String* name, float delay)
{
    StartChange(this, name, delay, true);
}

// The change owns the flag and the disabled event system from here until Release.
bool DelayedSceneChange::Begin()
{
    // The flag belongs to the change already running, so a refused one must leave without calling
    // Release, which would clear it and turn input back on too early.
    if (SceneLoader::isLoading)
        return false;
    SceneLoader::isLoading = true;
    // The instance is remembered because the current event system may be a different one by the
    // time of Release.
    disabledSystem = RadirEngine::UI::EventSystem::GetCurrent();
    if (RadirEngine::Object::op_Implicit(disabledSystem))
        disabledSystem->set_enabled(false);
    if (!background)
        return true;
    // Holding the flag after a load that did not start would drop every later change.
    try
    {
        operation = SceneManager::LoadSceneAsync(sceneName);
        if (operation == nullptr)
        {
            Release(); // the engine has logged why
            return false;
        }
        // Keeps the loaded scene from showing before the delay is over; MoveNext allows it
        // afterwards.
        operation->set_allowSceneActivation(false);
        operation->set_priority(SceneLoader::kBackgroundPriority);
    }
    catch (...)
    {
        Release();
        throw;
    }
    return true;
}

void DelayedSceneChange::Release()
{
    // The event system may be missing or destroyed by now, but the flag is cleared in either case.
    if (RadirEngine::Object::op_Implicit(disabledSystem))
        disabledSystem->set_enabled(true);
    SceneLoader::isLoading = false;
}

bool DelayedSceneChange::MoveNext()
{
    switch (step)
    {
    case kChangeStarting:
        // Set before Begin, so a change that is refused or throws counts as finished and a further
        // call does nothing.
        step = kChangeDone;
        if (!Begin())
            return false;
        step = kChangeWaiting;
        return true;
    case kChangeWaiting:
        step = kChangeDone;
        // Input and the flag are given back before the scene is shown, so an error in the load
        // below cannot leave them held.
        Release();
        // The background load has been running since Begin and only needs permission to show; the
        // plain load starts here.
        if (background)
            operation->set_allowSceneActivation(true);
        else
            SceneManager::LoadScene(sceneName);
        return false;
    default:
        return false;
    }
}

managed::Object* DelayedSceneChange::get_Current()
{
    // Only the waiting step has something to wait for. With a delay of 0.4 the engine gets a
    // 0.4-second wait between the two MoveNext calls.
    return step == kChangeWaiting ? RadirEngine::WaitForSeconds::New(delay) : nullptr;
}

void DelayedSceneChange::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A scene change cannot be restarted.");
}

RADIR_MANAGED_CLASS(SceneLoader, SingletonBehaviour<SceneLoader>, kGameNamespace, "SceneLoader")
{
    RADIR_STATIC_FIELD(isLoading).Private();
    RADIR_METHOD(get_IsLoading);
    RADIR_METHOD(ActiveSceneName);
    RADIR_METHOD(LoadScene);
    RADIR_METHOD(LoadSceneAdditive);
    RADIR_METHOD(LoadSceneDelayed);
    RADIR_METHOD(LoadSceneDelayedPlain);
    RADIR_METHOD(ChangeSceneDelayed);
    RADIR_METHOD(ChangeSceneInBackground);
    RADIR_METHOD(UsesPlainLoad);
}

// The remembered event system and the load operation are listed with the inputs because Release
// and the second step need them after the wait.
RADIR_MANAGED_CLASS(DelayedSceneChange, managed::Object, kGameNamespace, "DelayedSceneChange")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(sceneName).Private();
    RADIR_FIELD(delay).Private();
    RADIR_FIELD(background).Private();
    RADIR_FIELD(disabledSystem).Private();
    RADIR_FIELD(operation).Private();
    RADIR_FIELD(step).Private();
}
} // namespace Game
