#pragma once

#include <string>
#include <vector>

namespace managed
{
struct Object;
}

// Natives for the script API's internal calls that the bridge does not provide in this program
// (the host's among them): each one records "Class::Member(arguments)" and answers zero (false,
// null, nothing written). The scene load is recorded in front of the bridge's own call, so that
// scripts show what they pass. Registered for the test process before any extern method resolves.
namespace ScriptApiTests
{
void RegisterRecordingNatives();
// Every call so far, oldest first; tests clear it.
std::vector<std::string>& RecordedCalls();
// The last call, "" when none.
std::string LastRecordedCall();
// The game object of each recorded GameObject::SendMessage, in order.
std::vector<managed::Object*>& MessageTargets();
// What the recorded scene load answers while set; while null the load goes on to the bridge's
// own call, which the recorder replaces.
managed::Object*& SceneLoadAnswer();
} // namespace ScriptApiTests
