#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <string_view>

// The process-wide copy-buffer text used by the immediate-mode GUI; empty at start and not
// connected to any system pasteboard. Thread-safe.
CoreString GetSystemCopyBuffer();
void SetSystemCopyBuffer(std::string_view text);
