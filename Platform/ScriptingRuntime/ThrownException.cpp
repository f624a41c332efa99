/*
 * Gives each ThrownException its own root cell, allocated on construction or copy and freed on
 * destruction, so copies made during unwinding never share one.
 */
#include "Platform/ScriptingRuntime/ThrownException.h"

#include "Platform/ScriptingRuntime/Heap.h"

#include <cstdio>
#include <cstdlib>

namespace managed
{
static Exception** NewRoot(Exception* exception)
{
    auto** root = static_cast<Exception**>(Heap::AllocateRoot(sizeof(Exception*)));
    if (root == nullptr)
    {
        // Throwing a ThrownException here would itself need a root cell, so the failure ends the
        // process.
        std::fputs("managed runtime: out of memory while raising an exception\n", stderr);
        std::abort();
    }
    *root = exception;
    return root;
}

ThrownException::ThrownException(Exception* exception)
    : m_root(NewRoot(exception))
{
}

ThrownException::ThrownException(const ThrownException& other)
    : m_root(NewRoot(other.GetException()))
{
}

// Overwrites the cell this object already owns; nothing is allocated or freed.
ThrownException& ThrownException::operator=(const ThrownException& other)
{
    *m_root = other.GetException();
    return *this;
}

ThrownException::~ThrownException()
{
    Heap::FreeRoot(m_root);
}

} // namespace managed
