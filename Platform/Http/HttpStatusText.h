#pragma once

// The system's short, lower-case text for an HTTP status code ("not found" for 404); codes
// without a text of their own get their class's ("client error" for 499).
const char* HttpStatusText(int code);
