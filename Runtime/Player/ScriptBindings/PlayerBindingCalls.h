#pragma once

// The internal calls that read the player's managers (Application, DebugLogHandler, Input,
// QualitySettings, SystemInfo, Time):
// adds their registration to the engine's list once. Before the scripting runtime starts.
void AddPlayerBindingCalls();

void RegisterApplicationBindingCalls();
void RegisterInputBindingCalls();
// QualitySettings and SystemInfo.
void RegisterSettingsBindingCalls();
void RegisterTimeBindingCalls();

// The script log type's log mode; unknown types are asserts.
int ScriptLogTypeToLogMode(int logType);
