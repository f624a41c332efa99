#pragma once

#include <optional>
#include <string>

// An HTTP date as "Expires" carries it ("Sun, 06 Nov 1994 08:49:37 GMT": day and month names in
// English, a zone abbreviation), in seconds since 2001-01-01 00:00:00 UTC; none when the text
// has another form.
std::optional<double> FNParseHttpDate(const std::string& text);
