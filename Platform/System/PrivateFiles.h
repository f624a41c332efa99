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
