// Layer masks for ray casts: bit n stands for scene-object layer n (0 to 31).
#pragma once

#include <cstdint>

namespace engine {

// Objects on this layer are passed over by ray casts against the default layers.
inline constexpr int IGNORE_RAYCAST_LAYER = 2;
inline constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
inline constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ALL_LAYERS & ~(1u << IGNORE_RAYCAST_LAYER);

// A layer's bit; the layer is taken modulo 32, as masks only have 32 bits.
constexpr uint32_t LayerBit(int layer) { return 1u << (static_cast<uint32_t>(layer) & 31u); }

}  // namespace engine
