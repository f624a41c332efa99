/*
 * Turns a status code into a short text by scanning a table, then falling back to a text for the
 * code's hundred. The results are string literals, so callers may keep the pointers and must not
 * free them.
 */
#include "Platform/Http/HttpStatusText.h"

namespace
{
struct HttpStatusRow
{
    int code;
    const char* text;
};

// The scan compares every row in turn, so the order does not matter for the result, but a second
// row for the same code would never be reached.
constexpr HttpStatusRow kHttpStatusTexts[] = {{100, "continue"}, {101, "switching protocols"}, {200, "no error"},
    {201, "created"}, {202, "accepted"}, {203, "non-authoritative information"}, {204, "no content"},
    {205, "reset content"}, {206, "partial content"}, {300, "multiple choices"}, {301, "moved permanently"},
    {302, "found"}, {303, "see other"}, {304, "not modified"}, {305, "use proxy"}, {307, "temporarily redirected"},
    {308, "permanent redirect"}, {400, "bad request"}, {401, "unauthorized"}, {402, "payment required"},
    {403, "forbidden"}, {404, "not found"}, {405, "method not allowed"}, {406, "unacceptable"},
    {407, "proxy authentication required"}, {408, "request timed out"}, {409, "conflict"}, {410, "no longer exists"},
    {411, "length required"}, {412, "precondition failed"}, {413, "request too large"},
    {414, "requested URL too long"}, {415, "unsupported media type"}, {416, "requested range not satisfiable"},
    {417, "expectation failed"}, {429, "too many requests"}, {500, "internal server error"},
    {501, "unimplemented"}, {502, "bad gateway"}, {503, "service unavailable"}, {504, "gateway timed out"},
    {505, "unsupported version"}};
} // namespace

const char* HttpStatusText(int code)
{
    for (const HttpStatusRow& row : kHttpStatusTexts)
    {
        if (row.code == code)
            return row.text;
    }
    // Codes without a row end up here: 299 gives "success" and 306 "redirected". Whatever lies
    // outside 100 to 499, including 0 and negative codes, gets the last text, so the result is
    // never null.
    if (code >= 100 && code < 200)
        return "informational";
    if (code >= 200 && code < 300)
        return "success";
    if (code >= 300 && code < 400)
        return "redirected";
    if (code >= 400 && code < 500)
        return "client error";
    return "server error";
}
