#pragma once

// Lets web requests whose response is an archive stream it into an asset bundle: each such
// response gets a StreamingBundleEntry, fed as the bytes arrive.
void InstallWebArchiveStreamHooks();
