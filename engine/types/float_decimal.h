// A float as the decimal data files keep it, read as a double: the decimal std::to_chars(float)
// writes, found without it (the web build's library has none for floating point).
#pragma once

namespace engine {

// The shortest decimal that reads back as `value` (0.3, not 0.30000001); among those of
// that length, the nearest. A whole number that is shorter written out than in exponent form
// keeps all its digits (33600888, not 33600890), as to_chars writes it. `value` must be finite.
double ShortestDecimal(float value);

}  // namespace engine
