#pragma once

#include <cstdint>

// The calls the engine makes through its GL entry-point table, recorded so that the same calls
// can be made again with no engine around them: a frame's clears, state changes, uploads and
// draws on the engine's own GL objects, in the same order. Queries and debug labels are passed
// through and not made again; fences are made again and waited on as the engine's were; objects the
// frame makes are made (and deleted) by the replay too. A call whose data cannot be kept (an
// upload of a format not known here, client-memory vertices, a shader built) is counted: a
// recording holding one does not replay the frame faithfully.
//
// Threads: the GL thread only.
namespace GLFrameRecorder
{
// Puts the recording entry points into the current GL interface's table; false without one.
bool Install();
// Empties the recording and starts one; Stop ends it.
void Start();
void Stop();

int32_t RecordedCalls();
int32_t RecordedClears();
int32_t RecordedDraws();
int32_t UnreplayableCalls();
// The name of the first call counted by UnreplayableCalls; null when none.
const char* FirstUnreplayableCall();

// Makes every recorded call again, in order.
void Replay();
// A checksum of the default framebuffer's pixels (where the frame is shown); 0 without GL.
uint64_t ChecksumOfShownFrame(int width, int height);
// glFinish through the real entry point.
void Finish();
} // namespace GLFrameRecorder
