#include "Runtime/CoreServices/Strings/RedactUrl.h"

#include <gtest/gtest.h>

TEST(RedactUrl, CredentialsAndQueryNeverShow)
{
    struct Case
    {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"https://user:secret@host/levels.bundle?sig=TOKEN", "https://***@host/levels.bundle"},
        {"https://user@host:8443/a/b.bundle#part", "https://***@host:8443/a/b.bundle"},
        {"http://a:b@c@host/x", "http://***@host/x"},
        {"https://host/path@not-userinfo?q=1", "https://host/path@not-userinfo"},
        {"https://user:secret@host?token=1", "https://***@host"},
        {"https://host/plain.bundle", "https://host/plain.bundle"},
        {"file:///data/levels.bundle", "file:///data/levels.bundle"},
        {"levels.bundle?x=1", "levels.bundle"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedactUrl(c.url), c.shown) << c.url;
}
