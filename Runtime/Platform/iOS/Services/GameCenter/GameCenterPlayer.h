#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The local player and the loads of friends and users, with their photos. Main thread; the
// service's completions reach it through the application's main queue.
void AuthenticateLocalPlayer();
bool IsLocalPlayerAuthenticated();
ScriptingStringPtr GetLocalPlayerAlias();
ScriptingStringPtr GetLocalPlayerID();
bool IsLocalPlayerUnderage();
ScriptingObjectPtr GetLocalPlayerImageOrPlaceholder();
void LoadGameCenterFriends();
void LoadGameCenterUsers(ScriptingArrayPtr userIDs);
