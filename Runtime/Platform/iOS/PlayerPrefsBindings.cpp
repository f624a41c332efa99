/*
 * Binds the script-side preference calls to the engine's PlayerPrefs store.
 * RegisterPlayerPrefsInternalCalls puts one function on the engine's registration list, and that
 * function later ties each managed name to a wrapper here. The wrappers keep no state: they turn
 * managed strings into engine strings, forward the call and hand back the store's answer.
 */
#include "Runtime/Platform/iOS/PlayerPrefsBindings.h"

#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"
#include "Runtime/Mono/ManagedStringArg.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStartup.h"

namespace
{
// The bool is the store's own verdict, passed back so that the managed side can react to a refused
// write.
bool PlayerPrefsTrySetInt(ScriptingStringPtr key, int32_t value)
{
    return PlayerPrefs::SetInt(ManagedStringArg::ToString(&key), value);
}

bool PlayerPrefsTrySetFloat(ScriptingStringPtr key, float value)
{
    return PlayerPrefs::SetFloat(ManagedStringArg::ToString(&key), value);
}

bool PlayerPrefsTrySetString(ScriptingStringPtr key, ScriptingStringPtr value)
{
    return PlayerPrefs::SetString(ManagedStringArg::ToString(&key), ManagedStringArg::ToString(&value));
}

int32_t PlayerPrefsGetInt(ScriptingStringPtr key, int32_t defaultValue)
{
    return PlayerPrefs::GetInt(ManagedStringArg::ToString(&key), defaultValue);
}

float PlayerPrefsGetFloat(ScriptingStringPtr key, float defaultValue)
{
    return PlayerPrefs::GetFloat(ManagedStringArg::ToString(&key), defaultValue);
}

ScriptingStringPtr PlayerPrefsGetString(ScriptingStringPtr key, ScriptingStringPtr defaultValue)
{
    // The result stays in a local because c_str() points into it and must outlive the creation of
    // the managed string.
    const CoreString value = PlayerPrefs::GetString(ManagedStringArg::ToString(&key), ManagedStringArg::ToString(&defaultValue));
    return ScriptingStringNewLength(value.c_str(), value.size());
}

bool PlayerPrefsHasKey(ScriptingStringPtr key)
{
    return PlayerPrefs::HasKey(ManagedStringArg::ToString(&key));
}

// The casts drop the signatures, so a wrapper's parameters and return type must be kept in step
// with the managed declaration by hand.
void AddPlayerPrefsInternalCalls()
{
    // "TrySetSetString" is the name the managed class binds to, "Set" twice.
    ScriptingAddInternalCall("RadirEngine.PlayerPrefs::TrySetInt", reinterpret_cast<const void*>(&PlayerPrefsTrySetInt));
    ScriptingAddInternalCall("RadirEngine.PlayerPrefs::TrySetFloat", reinterpret_cast<const void*>(&PlayerPrefsTrySetFloat));
    ScriptingAddInternalCall(
        "RadirEngine.PlayerPrefs::TrySetSetString", reinterpret_cast<const void*>(&PlayerPrefsTrySetString));
    ScriptingAddInternalCall("RadirEngine.PlayerPrefs::GetInt", reinterpret_cast<const void*>(&PlayerPrefsGetInt));
    ScriptingAddInternalCall("RadirEngine.PlayerPrefs::GetFloat", reinterpret_cast<const void*>(&PlayerPrefsGetFloat));
    ScriptingAddInternalCall("RadirEngine.PlayerPrefs::GetString", reinterpret_cast<const void*>(&PlayerPrefsGetString));
    ScriptingAddInternalCall("RadirEngine.PlayerPrefs::HasKey", reinterpret_cast<const void*>(&PlayerPrefsHasKey));
}
} // namespace

// Binds nothing yet; the names are added when the registration list is run.
void RegisterPlayerPrefsInternalCalls()
{
    AddEngineInternalCallRegistration(&AddPlayerPrefsInternalCalls);
}
