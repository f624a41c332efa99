/*
 * Hands the static callbacks of the engine's classes to the class registration, keyed by class id.
 * It only passes function pointers on and creates no objects of these classes. The base classes
 * come first, then scene objects, then managers and assets, and last three further functions that
 * register the settings, scripting and program classes.
 */
#include "Runtime/Player/RegisterEngineClasses.h"

#include "Runtime/Mono/ScriptingClassRegistration.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/LevelGameManager.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/SettingsClassRegistration.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"

// A class joins through a RegisterClassCallbacks call here or in one of the three functions called
// at the end. The id and the callbacks in a call must name the same class, since a mismatched pair
// still compiles.
void RegisterEngineClasses()
{
    // Bases, so that the abstract classes of the hierarchy are registered even where no
    // concrete class of this build derives from them.
    RegisterClassCallbacks(EditorExtension::kClassID, &EditorExtension::RegisterClass);
    RegisterClassCallbacks(NamedObject::kClassID, &NamedObject::RegisterClass);
    RegisterClassCallbacks(GameManager::kClassID, &GameManager::RegisterClass);
    RegisterClassCallbacks(GlobalGameManager::kClassID, &GlobalGameManager::RegisterClass);
    // The bases pass only their RegisterClass function; no class-wide set-up or clean-up is given
    // for them.
    RegisterClassCallbacks(LevelGameManager::kClassID, &LevelGameManager::RegisterClass);

    // Scene objects.
    RegisterClassCallbacks(Radir::GameObject::kClassID, &Radir::GameObject::RegisterClass,
        &Radir::GameObject::InitializeClass, nullptr, &Radir::GameObject::CleanupClass);
    RegisterClassCallbacks(Radir::Component::kClassID, &Radir::Component::RegisterClass);
    RegisterClassCallbacks(Transform::kClassID, &Transform::RegisterClass);
    // RectTransform, unlike Transform above, also passes a set-up and a clean-up function. The
    // nullptr between the two leaves an optional callback empty and must stay, as the arguments go
    // by position.
    RegisterClassCallbacks(UI::RectTransform::kClassID, &UI::RectTransform::RegisterClass,
        &UI::RectTransform::InitializeClass, nullptr, &UI::RectTransform::CleanupClass);
    RegisterClassCallbacks(
        Behaviour::kClassID, &Behaviour::RegisterClass, &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass);

    // Global managers and assets.
    RegisterClassCallbacks(TagManager::kClassID, &TagManager::RegisterClass);
    RegisterClassCallbacks(DelayedCallManager::kClassID, &DelayedCallManager::RegisterClass);
    RegisterClassCallbacks(TimeManager::kClassID, &TimeManager::RegisterClass);
    // Of the managers registered directly here, only InputManager brings its own set-up and
    // clean-up pair.
    RegisterClassCallbacks(InputManager::kClassID, &InputManager::RegisterClass, &InputManager::InitializeClass,
        nullptr, &InputManager::CleanupClass);
    RegisterClassCallbacks(ResourceManager::kClassID, &ResourceManager::RegisterClass);
    RegisterClassCallbacks(PreloadData::kClassID, &PreloadData::RegisterClass);
    RegisterClassCallbacks(AssetBundle::kClassID, &AssetBundle::RegisterClass);
    RegisterSettingsClasses();
    RegisterScriptingClasses();
    // Runs last, after the engine's own classes have been recorded.
    RunProgramClassRegistrations();
}
