#include "NativeKits/QViOSRadirKit.h"
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

// 1,000 answers queued from a worker thread, as the game service's completions queue them, and
// delivered on this thread to one object. The kit's path builds each answer's JSON text and copies
// the three texts before queuing; beside it the bare queue entry with a ready text.
namespace
{
constexpr int kAnswers = 1000;
int s_Delivered = 0;
int s_Target = 0;

void* FindTarget(const char*)
{
    return &s_Target;
}

bool CountDelivery(void*, const char*, const ScriptMessageValue&)
{
    ++s_Delivered;
    return true;
}

const ScriptMessageReceiver kReceiver {&FindTarget, &CountDelivery};

std::string ScoreAnswer(int score)
{
    const PlatformValue::Ref object = PlatformValue::Dictionary({
        {PlatformValue::String("leaderboardID"), PlatformValue::String("world1.level3")},
        {PlatformValue::String("score"), PlatformValue::Int(score)},
        {PlatformValue::String("error"), PlatformValue::Int(0)},
    });
    return QViOSRadirKit::JSONStringFromJSONObject(*object).value_or(std::string());
}

template<class Queue> void RunAnswers(benchmark::State& state, Queue queue)
{
    SetScriptMessageReceiver(&kReceiver);
    for (auto _ : state)
    {
        s_Delivered = 0;
        std::thread worker(
            [&]
            {
                for (int i = 0; i < kAnswers; ++i)
                    queue(i);
            });
        worker.join();
        DeliverQueuedSendMessages(GetSendMessageQueue());
        if (s_Delivered != kAnswers)
            state.SkipWithError("an answer was lost");
    }
    SetScriptMessageReceiver(nullptr);
    state.SetItemsProcessed(state.iterations() * kAnswers);
}

void KitAnswers(benchmark::State& state)
{
    RunAnswers(state,
        [](int i) { QViOSRadirKit::sendMessage(ScoreAnswer(i).c_str(), kKitGameCenterManager, "ReportScoreHandler"); });
}

void BareEnqueueSendMessage(benchmark::State& state)
{
    const std::string answer = ScoreAnswer(0);
    RunAnswers(state, [&](int) { EnqueueSendMessage(kKitGameCenterManager, "ReportScoreHandler", answer.c_str()); });
}
} // namespace

BENCHMARK(KitAnswers)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BareEnqueueSendMessage)->Unit(benchmark::kMicrosecond)->UseRealTime();
