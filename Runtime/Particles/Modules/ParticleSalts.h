#pragma once

#include <cstdint>

// Each module's constant added to a particle's seed (modulo 2^32) for its per-particle random
// choices, so the choices of different modules are independent.
constexpr uint32_t kRotationSignSalt = uint32_t(-13913692);
constexpr uint32_t kRotationCurveSalt = 1793934638u;
constexpr uint32_t kRotationBySpeedCurveSalt = uint32_t(-557535583);
constexpr uint32_t kSizeCurveSalt = uint32_t(-1926462415);
constexpr uint32_t kSizeBySpeedCurveSalt = uint32_t(-209354897);
constexpr uint32_t kColorSalt = 1494990940u;
constexpr uint32_t kColorBySpeedSalt = 1089181156u;
constexpr uint32_t kSheetFrameSalt = 326370691u;
constexpr uint32_t kSheetRowSalt = uint32_t(-1353703356);
constexpr uint32_t kForceSalt = 306581307u;
constexpr uint32_t kStartSpeedSalt = uint32_t(-1767223837);
constexpr uint32_t kInheritVelocitySalt = 3401255u;
constexpr uint32_t kVelocitySalt = uint32_t(-520366028);
constexpr uint32_t kClampVelocitySalt = 322376503u;
