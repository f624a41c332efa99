#pragma once

class AudioDownload;

// The kit's user-file callbacks over a download that is still arriving: the file name the kit is
// given is the download itself. The reported file size is an estimate (bytes so far divided by the
// progress); reads and seeks past what has arrived answer "not ready" or "could not seek" until
// more comes. Called on the kit's file thread; every access to the download is under its lock.
int DownloadFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
int DownloadFileClose(void* handle, void* userData);
int DownloadFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
int DownloadFileSeek(void* handle, unsigned int position, void* userData);

// The name to give the kit for a download.
inline const char* DownloadFileName(AudioDownload* download)
{
    return reinterpret_cast<const char*>(download);
}
