#pragma once

#include "Platform/AppKit/PlatformValue.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Platform values to managed ones and back, for notification user info. Main thread; they raise
// script exceptions ("Invalid key/value type." for what cannot be converted), so they run inside
// internal calls only.

// A new System.Collections.Hashtable of the dictionary's entries (empty for null). A key that is
// not a string raises; an entry whose value converts to nothing is skipped.
ScriptingObjectPtr UserInfoToManaged(const PlatformValue* dictionary);
// Null for a number of an encoding other than "c", "d", "f", "i" and "q".
ScriptingObjectPtr NSObjectToManaged(const PlatformValue& value);
// The managed dictionary's entries; keys must be strings.
PlatformValue::Ref UserInfoFromManaged(ScriptingObjectPtr dictionary);
// Null for null.
PlatformValue::Ref ManagedToNSObject(ScriptingObjectPtr object);

// 2001-01-01 00:00:00 in ticks of 100 ns since 0001-01-01.
constexpr int64_t kReferenceDateTicks = 631139040000000000ll;
