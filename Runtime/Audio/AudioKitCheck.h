#pragma once

// Reports a failed kit call that does not stop the operation, in the one form every audio file
// uses: "<file>(<line>) : Error executing <statement> (<kit text>)". Answers whether the call
// succeeded.
bool ReportAudioKitResult(int result, const char* file, int line, const char* statement);

#define AUDIO_KIT_CHECK(call, statement) ReportAudioKitResult((call), __FILE__, __LINE__, (statement))
