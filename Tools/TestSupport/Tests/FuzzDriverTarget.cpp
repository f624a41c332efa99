// The target FuzzDriverRuns.py drives: it reads one byte past its input when the input starts
// with "BUG" (a bit flip away from the seed "BUF"), aborts on "ABRT" and never returns from "HANG";
// every other input is fine.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 3 && std::memcmp(data, "BUG", 3) == 0)
    {
        volatile uint8_t past = data[size];
        (void)past;
    }
    if (size == 4 && std::memcmp(data, "ABRT", 4) == 0)
        std::abort();
    if (size == 4 && std::memcmp(data, "HANG", 4) == 0)
        for (;;)
            sleep(1);
    return 0;
}
