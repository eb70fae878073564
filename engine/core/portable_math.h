// The engine's own sine, cosine, tangent, their inverses, exp2 and the cube root. The game's
// state must come out the same bits on every build that plays it (a desktop recording replays
// in the browser), and the C libraries disagree in the last bits of these functions: glibc's
// and the web build's musl round sinf, atan, cbrt and the like differently. These are worked
// out in double from + - * /, sqrt and exact operations alone (bit fields, floor, frexp,
// ldexp), then rounded once to float, so every IEEE platform and compiler gives the same
// bits; they are within an ulp of the true value.
//
// engine/ and game/ use these, never <cmath>'s transcendental functions, also where only a
// picture depends on them: one rule is easier to keep than a list of exceptions.
// scripts/check-portable-math.sh, run by .ci/run and ctest, fails on a call to one.
#pragma once

namespace engine {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);

// In [-pi/2, pi/2].
float Atan(float x);
// The angle of (x, y) in [-pi, pi], with the C library's signed zeros and infinities.
float Atan2(float y, float x);

// An argument outside [-1, 1] counts as -1 or 1, not as NaN: a dot product of unit vectors
// can land a rounding step out.
float Asin(float x);
float Acos(float x);

float Exp2(float x);
float Cbrt(float x);

// A double would be rounded to float unseen: a caller casts it, where the reader sees it.
double Sin(double) = delete;
double Cos(double) = delete;
double Tan(double) = delete;
double Atan(double) = delete;
double Atan2(double, double) = delete;
double Asin(double) = delete;
double Acos(double) = delete;
double Exp2(double) = delete;
double Cbrt(double) = delete;

}  // namespace engine
