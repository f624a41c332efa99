#pragma once

#include <string>

// Writes "<data folder>/Metadata/global-metadata.dat": the description of every managed image and
// class compiled into this program (the engine's script library among them), which the runtime
// checks its binary against and binds at start-up. Creates the folder when missing. On success
// `writtenPath` (when given) receives the file's path; on failure `error` says why.
bool WriteScriptingMetadataFile(const std::string& dataFolder, std::string* writtenPath, std::string* error);
