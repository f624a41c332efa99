#pragma once

#include <cstdint>

// Bits given with every log entry; they decide how hooks classify the entry and which console
// printer writes it.
using LogMode = uint32_t;

// The one way to emit a log entry. Callable from any thread.
void WriteLogEntry(const char* message, int errorNumber, const char* file, int line, LogMode mode, int instanceID);
