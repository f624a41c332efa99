#pragma once

// The network layer's three log functions, filtered by the network manager's debug level (0
// without a manager): errors from level 0, info lines from 1, full lines from 2. They format
// like printf and log with the context object's instance id (0 without context).
void NetworkError(int contextInstanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkInfo(int contextInstanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkLog(int contextInstanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Texts logged at every level: the engine log directly with the error or the log type.
void NetworkErrorAlways(int contextInstanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetworkLogAlways(int contextInstanceID, const char* format, ...) __attribute__((format(printf, 2, 3)));
