#pragma once

#include <cstdint>

// Transform paths below an animated root are hashed as they are walked: the running CRC-32 state
// of the parent continued with "/" and the child's name. The root's state is the fresh state
// 0xFFFFFFFF (the empty path), and its children continue it without the "/". A path's hash is
// the complement of its state.
inline constexpr uint32_t kRootPathState = 0xFFFFFFFFu;

// The state of the child `name` below a transform whose state is `state` (not complemented).
uint32_t AppendPathHash(uint32_t state, const char* name);
