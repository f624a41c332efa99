#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

// The process arguments as the host hands them over once, at runtime start, before anything
// reads options. The texts are not copied: they live as long as the process. Argument 0 (the
// program path) takes part in every search. Option names are matched without regard to ASCII
// case; option values exactly.
void SetupCommandLineArguments(int argc, const char* const* argv);

// True when some argument is "-" followed by the name.
bool HasCommandLineArgument(const char* name);
// The arguments after the first "-name", up to the next argument that starts with '-'.
dynamic_array<CoreString> GetCommandLineArgumentValues(const char* name);
// The first of those values, or empty text.
CoreString GetFirstCommandLineArgumentValue(const char* name);

// False when "-batchmode" or "-automated" was given.
bool IsInteractiveSession();
// "-runNativeTests".
bool IsRunningNativeTests();
