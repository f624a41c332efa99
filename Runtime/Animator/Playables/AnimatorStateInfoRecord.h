#pragma once

#include <cstdint>

// What a clip playable knows of the state that plays it, handed on with its event ranges.
struct AnimatorStateInfoRecord
{
    uint32_t nameID;
    uint32_t pathID;
    uint32_t fullPathID;
    float normalizedTime;
    float length;
    float speed;
    float speedMultiplier;
    uint32_t tagID;
    uint8_t loop;
};
