#pragma once

namespace managed
{
struct Exception;

// The C++ exception that carries a managed exception while it unwinds. While in flight the
// managed object sits in a cell of uncollectable memory, since exception storage is invisible to
// the collector. Engine code never sees one: invoke catches it at the managed boundary.
class ThrownException
{
public:
    explicit ThrownException(Exception* exception);
    ThrownException(const ThrownException& other);
    ThrownException& operator=(const ThrownException& other);
    ~ThrownException();

    Exception* GetException() const { return *m_root; }

private:
    Exception** m_root;
};

} // namespace managed
