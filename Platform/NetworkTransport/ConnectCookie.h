#pragma once

#include "Platform/NetworkTransport/NetworkAddress.h"

#include <cstddef>
#include <cstdint>

namespace transport
{
// The stateless challenge a connecting system must answer before it is given a connection slot:
// a keyed hash (libcrypto's SipHash-2-4 under a random key of this peer) of its address, its GUID, the nonce
// of its attempt and the time. Only a system that receives what is sent to its address can send
// the cookie back, and the peer keeps nothing until it does.
class ConnectCookie
{
public:
    // A cookie is good for the period it was made in and the next one.
    static constexpr uint64_t kPeriodMs = 5000;

    ConnectCookie();

    uint64_t Make(const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t nowMs) const;
    bool Check(uint64_t cookie, const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t nowMs) const;

    // 64 random bits from the system; never 0.
    static uint64_t RandomWord();
    static uint64_t SipHash(const uint64_t key[2], const uint8_t* data, size_t length);

private:
    uint64_t ForPeriod(const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t period) const;

    uint64_t m_Key[2];
};
} // namespace transport
