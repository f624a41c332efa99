#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

// Reading the members of the service's answers the way the platform's numbers and texts answer
// their value messages: a number gives its value, a text its leading number ("42" is 42), a flag
// 0 or 1; a missing member, null or any other type reads as 0, false or none.

// The member under the key of an object; null for a missing key or a value that is no object.
const nlohmann::json* FNMember(const nlohmann::json& object, const char* key);

int64_t FNIntegerValue(const nlohmann::json* value);
uint64_t FNUnsignedValue(const nlohmann::json* value);
double FNDoubleValue(const nlohmann::json* value);
// Numbers other than 0; texts beginning (after blanks, a sign and zeros) with Y, y, T, t or 1-9.
bool FNBoolValue(const nlohmann::json* value);
// A text member; none for null, missing and other types.
std::optional<std::string> FNTextValue(const nlohmann::json* value);
// The value as a JSON member: the text or null.
nlohmann::json FNTextOrNull(const std::optional<std::string>& text);
