#pragma once

#include <cstddef>
#include <cstdint>

// The platform's message digests, both computed by OpenSSL's libcrypto.
inline constexpr size_t kSHA1DigestLength = 20;
void ComputeSHA1Digest(const void* data, size_t length, uint8_t digest[kSHA1DigestLength]);
inline constexpr size_t kMD5DigestLength = 16;
void ComputeMD5Digest(const void* data, size_t length, uint8_t digest[kMD5DigestLength]);
