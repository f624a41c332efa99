#pragma once

#include <cstdint>

class Object;

// The messages the script calls make of a parameter call's status: only the exact codes 2, 4 and
// 16 are reported (as script warnings, with the context object's id); every other code, the OR
// of several among them included, is silent.
void ReportParameterError(uint32_t code, const char* name, const Object* context = nullptr);
// The same with "Hash %d" of the id as the name.
void ReportParameterHashError(uint32_t code, int32_t id, const Object* context = nullptr);
