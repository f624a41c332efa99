#pragma once

// The news client's lines on the system log; the format carries the "[FernNews] " prefix where
// the line has one. A line feed ends every line.
void FNLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
