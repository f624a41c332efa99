#pragma once

#include "Game/Flow/Results/ResultsServices.h"

namespace Game
{
// The results screen's video-recording client: the recorder's last recording, which the level's
// session stopped when the results showed, takes the run's metadata and plays back from the
// screen's replay button.
class RecorderGameplayRecording : public GameplayRecording
{
public:
    static void Install();

    bool HasRecording() const override;
    void SetMetadata(const std::string& key, const std::string& value) override;
    void SetMetadata(const std::string& key, double value) override;
    void PlayLastRecording() override;
};
} // namespace Game
