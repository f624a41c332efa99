/*
 * Forwards each plain function to the HttpConnection object it is given. Create allocates that
 * object and Destroy deletes it, so the caller owns the pointer in between and must not use it
 * after Destroy.
 */
#include "Platform/Http/WWWConnection.h"

#include "Platform/Http/HttpConnection.h"

HttpConnection* WWWConnectionCreate(const WWWConnectionHooks& hooks, void* udata, const char* method,
    const WWWConnectionHeaders* headers, const char* url)
{
    // Null headers stand for an empty list.
    return new HttpConnection(hooks, udata, method, headers != nullptr ? *headers : WWWConnectionHeaders(), url);
}

void WWWConnectionStart(HttpConnection* connection, const void* body, size_t length)
{
    connection->Start(body, length);
}

bool WWWConnectionIsDone(HttpConnection* connection)
{
    return connection->IsDone();
}

void WWWConnectionWait(HttpConnection* connection)
{
    connection->Wait();
}

void WWWConnectionAbort(HttpConnection* connection)
{
    connection->Abort();
}

void WWWConnectionDestroy(HttpConnection* connection)
{
    delete connection;
}
