#pragma once

// Two-letter code of a system-language number; "" for numbers outside the table.
const char* GetLanguageCode(int systemLanguage);
