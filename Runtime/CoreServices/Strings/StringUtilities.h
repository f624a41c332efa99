#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <string_view>

// Byte-wise text helpers. Case folding is ASCII only.

// Difference of the first differing bytes (as unsigned bytes), 0 when equal.
int StrCmp(const char* a, const char* b);
// StrCmp after mapping 'A'-'Z' to 'a'-'z' on both sides.
int StrICmp(const char* a, const char* b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The text with 'A'-'Z' mapped to 'a'-'z'.
CoreString ToLowerASCII(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);

CoreString ConcatStrings(std::string_view a, std::string_view b);
// a, the separator when both a and b are non-empty, then b.
CoreString JoinWithSeparator(std::string_view a, std::string_view separator, std::string_view b);

CoreString IntToString(int value);
// Leading decimal integer of the text (after white space and an optional sign), 0 when there is
// none; values beyond the int range saturate.
int StringToInt(const char* text);

// Optional sign, digits, optional '.' and digits; no exponent. The number of characters consumed
// (a '.' without digits included) goes to *consumed when given.
float ParseSimpleFloat(const char* text, int* consumed = nullptr);

// The text without the leading and trailing characters that occur in the set.
CoreString TrimCharacters(std::string_view text, std::string_view set);

// Appends the non-empty pieces between separators. With maxPieces n > 1 the n-th piece is the
// rest of the text, separators included; 1 gives the whole text; 0 or less means no limit.
void SplitString(std::string_view text, char separator, dynamic_array<CoreString>& out, int maxPieces = 0);
dynamic_array<CoreString> SplitStringSkipEmpty(std::string_view text, char separator);
