#pragma once

#include <cstdio>
#include <string>

// Files and folders the player keeps for its user alone: files 0600, folders 0700, whatever the
// process's umask, so no other local user reads a preference, a score or the device identifier.

// Creates the file or truncates it, as a stdio stream for writing; null (errno set) on failure.
// A symbolic link in the last place is not followed.
FILE* OpenPrivateFileForWriting(const std::string& path);
// Flushes, syncs and closes the stream: true when every byte is on the disk.
bool SyncAndCloseFile(FILE* file);
// Makes the folder and any missing parents; true when it is a folder afterwards.
bool CreatePrivateFolders(const std::string& path);

// The temporary file a durable write of `path` goes through (`path` + ".tmp"); one left behind by a
// killed write is garbage, since the file itself is whole.
std::string DurableTemporaryPath(const std::string& path);
// Replaces the file at `path` with the bytes, privately: a synced temporary file is renamed over it
// and then the folder is synced, so a kill, a power cut or a full disk leaves the old file or the
// new one whole, never an empty or partial one. False (the old file untouched) on any failure.
bool WritePrivateFileDurably(const std::string& path, const void* data, size_t size);
// Syncs a folder's entries (a rename is durable only then); file systems that cannot say EINVAL,
// which counts as synced.
bool SyncFolder(const std::string& folder);
