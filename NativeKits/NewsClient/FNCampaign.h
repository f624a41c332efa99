#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FNCreative;
class FNImageCreative;
class FNNativeCreative;
class FNTextCreative;
class FNVideoCreative;

// One campaign of the session answer: its pacing and its creatives by kind, in the order read.
class FNCampaign : public std::enable_shared_from_this<FNCampaign>
{
public:
    static std::shared_ptr<FNCampaign> campaignWithDictionary(const nlohmann::json& dictionary);
    // Elements of "creatives" and "natives" that are no objects are skipped (a creative still
    // uses up its position).
    void initWithDictionary(const nlohmann::json& dictionary);

    // Every creative in ascending server order.
    std::vector<std::shared_ptr<FNCreative>> allCreatives() const;
    std::string description() const;

    int64_t identifier() const { return _identifier; }
    uint64_t secondsBetweenViews() const { return _secondsBetweenViews; }
    const std::vector<std::shared_ptr<FNTextCreative>>& textCreatives() const { return _textCreatives; }
    const std::vector<std::shared_ptr<FNImageCreative>>& imageCreatives() const { return _imageCreatives; }
    const std::vector<std::shared_ptr<FNVideoCreative>>& videoCreatives() const { return _videoCreatives; }
    const std::vector<std::shared_ptr<FNNativeCreative>>& nativeCreatives() const { return _nativeCreatives; }

private:
    FNCampaign() = default;
    void addCreative(uint64_t type, const nlohmann::json& element);

    int64_t _identifier = 0;
    uint64_t _secondsBetweenViews = 0;
    std::vector<std::shared_ptr<FNTextCreative>> _textCreatives;
    std::vector<std::shared_ptr<FNImageCreative>> _imageCreatives;
    std::vector<std::shared_ptr<FNVideoCreative>> _videoCreatives;
    std::vector<std::shared_ptr<FNNativeCreative>> _nativeCreatives;
};
