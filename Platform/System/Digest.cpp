#include "Platform/System/Digest.h"

#include <openssl/evp.h>

// Both from libcrypto; the one-shot MD5 and SHA1 calls are deprecated in OpenSSL 3, the digest
// interface is the current one.
void ComputeSHA1Digest(const void* data, size_t length, uint8_t digest[kSHA1DigestLength])
{
    EVP_Digest(data, length, digest, nullptr, EVP_sha1(), nullptr);
}

void ComputeMD5Digest(const void* data, size_t length, uint8_t digest[kMD5DigestLength])
{
    EVP_Digest(data, length, digest, nullptr, EVP_md5(), nullptr);
}
