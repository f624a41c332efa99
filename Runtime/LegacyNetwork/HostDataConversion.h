#pragma once

#include "Runtime/LegacyNetwork/MasterServerInterface.h"
#include "ScriptApi/Networking/HostData.h"

// A master server's host between its native record and the script HostData, field by field in
// field order. Missing managed texts read as empty, a missing address array as none.
RadirEngine::HostData* HostRecordToScript(const HostRecord& record);
HostRecord HostRecordFromScript(const RadirEngine::HostData& host);
