#pragma once

namespace AudioKit
{
// The text of a result code; "Unknown error." for codes outside the table (above 95 or negative).
const char* ErrorString(int result);
} // namespace AudioKit
