#pragma once

#include <cstddef>
#include <cstdint>

// The platform's message digests, computed here by our own code.
inline constexpr size_t kSHA1DigestLength = 20;
void ComputeSHA1Digest(const void* data, size_t length, uint8_t digest[kSHA1DigestLength]);
