#include "Platform/NetworkTransport/ConnectCookie.h"

#include <gtest/gtest.h>

#include <vector>

using namespace transport;

TEST(ConnectCookie, TheHashIsSipHashTwoFour)
{
    // The reference vectors: key 00..0f, message 00.. of the length.
    const uint64_t key[2] = {0x0706050403020100ull, 0x0F0E0D0C0B0A0908ull};
    std::vector<uint8_t> message;
    for (uint8_t i = 0; i < 15; ++i)
        message.push_back(i);
    EXPECT_EQ(ConnectCookie::SipHash(key, message.data(), 0), 0x726FDB47DD0E0E31ull);
    EXPECT_EQ(ConnectCookie::SipHash(key, message.data(), 15), 0xA129CA6149BE45E5ull);
}

TEST(ConnectCookie, ACookieHoldsOnlyForItsAddressAttemptAndTime)
{
    const ConnectCookie cookies;
    const NetworkAddress from = NetworkAddress::FromHostOrder(0x7F000001, 4000);
    const uint64_t now = 100 * ConnectCookie::kPeriodMs + 1;
    const uint64_t cookie = cookies.Make(from, 11, 22, now);
    EXPECT_TRUE(cookies.Check(cookie, from, 11, 22, now));
    EXPECT_TRUE(cookies.Check(cookie, from, 11, 22, now + ConnectCookie::kPeriodMs));
    EXPECT_FALSE(cookies.Check(cookie, from, 11, 22, now + 2 * ConnectCookie::kPeriodMs));
    EXPECT_FALSE(cookies.Check(cookie, NetworkAddress::FromHostOrder(0x7F000001, 4001), 11, 22, now));
    EXPECT_FALSE(cookies.Check(cookie, from, 12, 22, now));
    EXPECT_FALSE(cookies.Check(cookie, from, 11, 23, now));
    // Another peer's key makes other cookies.
    EXPECT_FALSE(ConnectCookie().Check(cookie, from, 11, 22, now));
}
