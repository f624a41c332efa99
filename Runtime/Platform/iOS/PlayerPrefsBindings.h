#pragma once

// Registers the internal calls of RadirEngine.PlayerPrefs with the build's list; before the
// scripting runtime starts. A null string argument counts as the empty string.
void RegisterPlayerPrefsInternalCalls();
