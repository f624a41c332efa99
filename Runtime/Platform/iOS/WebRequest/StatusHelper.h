#pragma once

#include <cstdint>

// The HTTP status of a response as the transport reports it; 0 until one arrives.
class StatusHelper
{
public:
    virtual ~StatusHelper() = default;

    virtual int64_t GetStatusCode() const { return m_StatusCode; }
    virtual void SetStatusCode(int64_t code) { m_StatusCode = code; }
    virtual bool IsError() const { return m_StatusCode >= 400; }
    // False for the statuses whose body is not the resource: 100, 101, 300-303, 305 and 307.
    virtual bool DeliversBody() const;
    // 300 to 307 except 304 and 306.
    virtual bool IsRedirect() const;

private:
    int64_t m_StatusCode = 0;
};
