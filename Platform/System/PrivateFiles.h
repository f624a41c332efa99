#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Files and folders the player keeps for its user alone: files 0600, folders 0700, whatever the
// process's umask, so no other local user reads a preference, a score or the device identifier.

// Creates the file or truncates it, as a stdio stream for writing; null (errno set) on failure.
// A symbolic link in the last place is not followed.
FILE* OpenPrivateFileForWriting(const std::string& path);
// Flushes, syncs and closes the stream: true when every byte is on the disk.
bool SyncAndCloseFile(FILE* file);
// Creates a new file for writing, as a stdio stream; null (errno EEXIST) when anything has the
// name already, a symbolic link or a link to nothing included.
FILE* CreatePrivateFile(const std::string& path);
// Opens the file to append to it, creating it when missing; a link in the last place is not
// followed, and an existing file is made owner-only too.
FILE* OpenPrivateFileForAppending(const std::string& path);
// Makes the folder and any missing parents; true when it is a folder afterwards.
bool CreatePrivateFolders(const std::string& path);

// Whether the folder is the user's own: looked at without following a link in its last place, a
// folder, owned by the user and not writable by the group or others. Else false with the reason
// ("it is a symbolic link", ...).
bool IsPrivateFolder(const std::string& path, std::string& reason);
// One name in a folder, as the folder lists it: `regularFile` is false for links, folders and
// anything else.
struct PrivateFolderEntry
{
    std::string name;
    bool regularFile = false;
};
// The entries of a folder IsPrivateFolder accepts, read through a descriptor opened without
// following a link; false with the reason otherwise.
bool ListPrivateFolder(const std::string& path, std::vector<PrivateFolderEntry>& entries, std::string& reason);
// Removes one name of the folder relative to the folder opened without following a link: a link
// is removed itself, never what it points at; a folder only when empty. False (errno set) on failure.
bool RemoveFromFolder(const std::string& folder, const std::string& name);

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
