#pragma once

#include <cstdint>

// The humanoid vocabulary; each group's order is the index order of the humanoid data (avatar
// bones, a pose's 52 muscles, a hand's 20 finger muscles). An index outside its group gives "".
inline constexpr uint32_t kHumanFingerCount = 5;
inline constexpr uint32_t kHumanPhalangeCount = 3;
inline constexpr uint32_t kHumanFingerDoFCount = 4;
inline constexpr uint32_t kHumanBoneCount = 24;
inline constexpr uint32_t kHumanMuscleCount = 52;

const char* HumanFingerName(uint32_t finger);
const char* HumanPhalangeName(uint32_t phalange);
const char* HumanFingerDoFName(uint32_t degree);
const char* HumanBoneName(uint32_t bone);
const char* HumanMuscleName(uint32_t muscle);
