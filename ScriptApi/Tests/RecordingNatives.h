#pragma once

#include <string>
#include <vector>

namespace managed
{
struct Object;
}

// Natives for the script API's internal calls that the bridge does not provide yet: each one
// records "Class::Member(arguments)" and answers zero (false, null, nothing written). Registered
// once for the test process, before any extern method resolves.
namespace ScriptApiTests
{
void RegisterRecordingNatives();
// Every call so far, oldest first; tests clear it.
std::vector<std::string>& RecordedCalls();
// The last call, "" when none.
std::string LastRecordedCall();
// The game object of each recorded GameObject::SendMessage, in order.
std::vector<managed::Object*>& MessageTargets();
} // namespace ScriptApiTests
