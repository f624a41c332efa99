/*
 * Times CRC, string, Murmur and Spooky hashes over inputs of several sizes, with zlib's crc32 run
 * on the same bytes as UpdateCRC32 for comparison. Each benchmark builds its input before the
 * timed loop, keeps the result alive through DoNotOptimize and reports its throughput in bytes.
 */
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Hashing/StringHash.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> RandomBytes(size_t size)
{
    // The fixed seed makes the bytes depend on the size alone, so runs and hash functions are
    // compared on equal input.
    std::mt19937 random(1);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

void BM_UpdateCRC32(benchmark::State& state)
{
    const std::vector<uint8_t> data = RandomBytes(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CRCDone(UpdateCRC32(CRCBegin(), data.data(), data.size())));
    // Widened before multiplying, as the total soon passes 32 bits: 4096 iterations over 1 MiB are
    // already 4 GiB.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UpdateCRC32)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_ZlibCRC32(benchmark::State& state)
{
    const std::vector<uint8_t> data = RandomBytes(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, data.data(), uInt(data.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ZlibCRC32)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_HashString32(benchmark::State& state)
{
    // HashString32 gets no length, so the text must hold no zero byte before its end; random bytes
    // could cut it short.
    const std::string text(size_t(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(HashString32(text.c_str()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HashString32)->Arg(10)->Arg(64)->Arg(4096);

void BM_MurmurHash2A(benchmark::State& state)
{
    const std::vector<uint8_t> data = RandomBytes(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MurmurHash2A(data.data(), data.size(), 0x9747b28c));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MurmurHash2A)->Arg(12)->Arg(64)->Arg(4096);

void BM_MurmurHash64A(benchmark::State& state)
{
    const std::vector<uint8_t> data = RandomBytes(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MurmurHash64A(data.data(), data.size(), 0xdeadbeef186726feull));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MurmurHash64A)->Arg(12)->Arg(64)->Arg(4096);

void BM_SpookyHash128(benchmark::State& state)
{
    const std::vector<uint8_t> data = RandomBytes(size_t(state.range(0)));
    for (auto _ : state)
    {
        // Hash128 reads its seeds from these two variables and writes the hash back into them, so
        // they are reset in each iteration; otherwise every pass would be seeded with the previous
        // result.
        uint64_t a = 0, b = 0;
        SpookyHash::Hash128(data.data(), data.size(), &a, &b);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SpookyHash128)->Arg(64)->Arg(4096);
} // namespace
