#include "Runtime/Platform/iOS/WebRequest/StatusHelper.h"

bool StatusHelper::DeliversBody() const
{
    const int64_t code = m_StatusCode;
    if (code == 100 || code == 101)
        return false;
    return !((code >= 300 && code <= 303) || code == 305 || code == 307);
}

bool StatusHelper::IsRedirect() const
{
    const int64_t code = m_StatusCode;
    return code >= 300 && code <= 307 && code != 304 && code != 306;
}
