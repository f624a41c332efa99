#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <cstdint>
#include <vector>

class SampleDataSession;

// The immediate-mode GUI's built-in skin in the default resources: the skin asset, its script
// and the images its twenty styles draw, at the path ids the built-in resource registry names.
inline constexpr int64_t kSampleGUISkinPathID = 11000;
inline constexpr int64_t kSampleGUISkinTextureFirstPathID = 11001;
inline constexpr int kSampleGUISkinTextureCount = 26;
inline constexpr int64_t kSampleGUISkinScriptPathID = 12001;

// Adds the skin's objects to `entries`. The skin's fields are written by the scripting runtime, so
// without one running nothing is added and true is returned; false when an object cannot be made.
bool AddSampleGUISkin(SampleDataSession& session, std::vector<WriteObjectEntry>& entries);
