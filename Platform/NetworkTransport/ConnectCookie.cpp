/*
 * Derives connection cookies from a keyed hash, so that checking one means computing it again
 * rather than looking it up. The constructor draws the two key words, and Make and Check both
 * reach SipHash through ForPeriod, so a cookie matches only under the same key, address, GUID,
 * nonce and period. Time enters as a period number, nowMs divided by kPeriodMs. A failed random or
 * hash call aborts the process, so no caller has an error to handle.
 */
#include "Platform/NetworkTransport/ConnectCookie.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>

namespace transport
{
ConnectCookie::ConnectCookie()
{
    m_Key[0] = RandomWord();
    m_Key[1] = RandomWord();
}

uint64_t ConnectCookie::RandomWord()
{
    uint64_t word = 0;
    // Without the system's random bits there is no safe token or cookie key to make.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&word), sizeof(word)) != 1)
        std::abort();
    return word != 0 ? word : 1;
}

uint64_t ConnectCookie::SipHash(const uint64_t key[2], const uint8_t* data, size_t length)
{
    // libcrypto's SipHash-2-4 with its 64-bit output; the key bytes are the two words little-endian.
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_SIPHASH, nullptr);
    uint8_t keyBytes[16];
    for (int i = 0; i < 16; ++i)
        keyBytes[i] = static_cast<uint8_t>(key[i / 8] >> (8 * (i % 8)));
    // The size is asked for because libcrypto's SipHash otherwise gives 16 bytes, which would not
    // fit out.
    unsigned int size = 8;
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_SIZE, &size), OSSL_PARAM_construct_end()};
    uint8_t out[8] = {};
    size_t written = 0;
    EVP_MAC_CTX* context = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
    const bool done = context != nullptr && EVP_MAC_init(context, keyBytes, sizeof(keyBytes), params) == 1
        && EVP_MAC_update(context, data, length) == 1 && EVP_MAC_final(context, out, &written, sizeof(out)) == 1
        && written == sizeof(out);
    // Freeing a null context does nothing, so this also serves the path where none was made.
    EVP_MAC_CTX_free(context);
    if (!done)
        std::abort();
    uint64_t result = 0;
    for (int i = 0; i < 8; ++i)
        result |= static_cast<uint64_t>(out[i]) << (8 * i);
    return result;
}

uint64_t ConnectCookie::ForPeriod(const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t period) const
{
    // Fields are packed by hand at offsets 0, 4, 6, 14 and 22. Hashing a struct instead could take
    // in padding bytes, and equal inputs might then hash differently.
    uint8_t input[30];
    std::memcpy(input, &from.binaryAddress, 4);
    std::memcpy(input + 4, &from.port, 2);
    std::memcpy(input + 6, &guid, 8);
    std::memcpy(input + 14, &nonce, 8);
    std::memcpy(input + 22, &period, 8);
    return SipHash(m_Key, input, sizeof(input));
}

uint64_t ConnectCookie::Make(const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t nowMs) const
{
    return ForPeriod(from, guid, nonce, nowMs / kPeriodMs);
}

bool ConnectCookie::Check(
    uint64_t cookie, const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t nowMs) const
{
    // A cookie made at 9999 ms (period 1) passes up to 14999 ms (period 2) and fails from 15000
    // ms. In period 0 there is no earlier period, and period - 1 would wrap around.
    const uint64_t period = nowMs / kPeriodMs;
    return cookie == ForPeriod(from, guid, nonce, period)
        || (period > 0 && cookie == ForPeriod(from, guid, nonce, period - 1));
}
} // namespace transport
