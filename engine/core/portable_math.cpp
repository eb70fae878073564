#include "engine/core/portable_math.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// Every function works in double on a float argument: the polynomials below are then
// accurate far past float's 24 bits, and the one rounding to float at the end gives the
// nearest float but for results within about 2^-50 of halfway between two. The series are
// Taylor's, with terms until the next is below double's last bit over the reduced range.

namespace engine {

namespace {

constexpr double PI_D = 3.141592653589793;
constexpr double HALF_PI_D = 1.5707963267948966;
constexpr double QUARTER_PI_D = 0.7853981633974483;
constexpr double LN2_D = 0.6931471805599453;

// 2/pi in binary, 32 bits a word from the binary point on, behind a word of zeros: the
// reduction takes a window of it starting up to 25 bits before the point.
constexpr uint32_t TWO_OVER_PI_BITS[] = {0x00000000, 0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0,
                                         0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561};

// |x| as quarter turns n and a rest r in [-pi/4, pi/4]: |x| = n * pi/2 + r, n taken mod 4.
struct QuarterTurns {
  unsigned n;
  double r;
};

// Exact for any float, however large: |x| = m * 2^e with a 24-bit integer m, and m times the
// bits of 2/pi that fall between 2 and 2^-126 after the product gives |x| * 2/pi mod 4 to
// 126 bits; the bits of 2/pi before those make whole multiples of 4 turns, those after change
// the rest by less than 2^-102 of a turn. Argument: finite, |x| > pi/4.
QuarterTurns ReduceQuarterTurns(float x) {
  uint32_t bits = std::bit_cast<uint32_t>(x) & 0x7fffffffu;
  int exponent = static_cast<int>(bits >> 23) - 127;
  uint64_t mantissa = (bits & 0x7fffffu) | 0x800000u;
  // The bit of 2/pi worth 2^-j sits at 31 + j in the table; the window's first is worth 2
  // after the product: j = exponent - 24.
  int at = exponent + 7;
  int word = at / 32;
  int shift = at % 32;
  uint32_t window[4];
  for (int i = 0; i < 4; ++i) {
    uint32_t high = TWO_OVER_PI_BITS[word + i];
    uint32_t low = TWO_OVER_PI_BITS[word + i + 1];
    window[i] = shift == 0 ? high : (high << shift) | (low >> (32 - shift));
  }
  // The product's low 128 bits: two bits of quarter turns, then 126 of the turn's fraction.
  uint32_t product[4];
  uint64_t carry = 0;
  for (int i = 3; i >= 0; --i) {
    uint64_t part = mantissa * window[i] + carry;
    product[i] = static_cast<uint32_t>(part);
    carry = part >> 32;
  }
  unsigned n = product[0] >> 30;
  bool negative = (product[0] >> 29) & 1u;
  if (negative) {
    // Past half a quarter turn: one turn more, and the rest 2^126 - fraction below it.
    ++n;
    uint64_t borrow = 1;
    for (int i = 3; i >= 0; --i) {
      uint64_t part = static_cast<uint64_t>(~product[i]) + borrow;
      product[i] = static_cast<uint32_t>(part);
      borrow = part >> 32;
    }
  }
  uint64_t high = (static_cast<uint64_t>(product[0] & 0x3fffffffu) << 32) | product[1];
  uint64_t low = (static_cast<uint64_t>(product[2]) << 32) | product[3];
  double turns = static_cast<double>(high) * 0x1p-62 + static_cast<double>(low) * 0x1p-126;
  return {n & 3u, (negative ? -turns : turns) * HALF_PI_D};
}

QuarterTurns Reduce(float x) {
  float size = std::fabs(x);
  if (size <= 0.78539816f) return {0, size};
  return ReduceQuarterTurns(x);
}

// Horner's rule: the coefficients from the highest power down.
template <std::size_t N>
double Polynomial(double z, const double (&coefficients)[N]) {
  double sum = coefficients[0];
  for (std::size_t i = 1; i < N; ++i) sum = sum * z + coefficients[i];
  return sum;
}

// -1/15!, 1/13!, ... -1/3!.
constexpr double SIN_TERMS[] = {-7.647163731819816e-13, 1.6059043836821613e-10, -2.505210838544172e-08,
                                2.7557319223985893e-06, -0.0001984126984126984, 0.008333333333333333,
                                -0.16666666666666666};
// 1/16!, -1/14!, ... -1/2!.
constexpr double COS_TERMS[] = {4.779477332387385e-14,  -1.1470745597729725e-11, 2.08767569878681e-09,
                                -2.755731922398589e-07, 2.48015873015873e-05,    -0.001388888888888889,
                                0.041666666666666664,   -0.5};
// 1/21, -1/19, ... -1/3.
constexpr double ATAN_TERMS[] = {0.047619047619047616, -0.05263157894736842, 0.058823529411764705,
                                 -0.06666666666666667, 0.07692307692307693,  -0.09090909090909091,
                                 0.1111111111111111,   -0.14285714285714285, 0.2,
                                 -0.3333333333333333};
// 1/13!, 1/12!, ... 1/1!, 1.
constexpr double EXP_TERMS[] = {1.6059043836821613e-10, 2.08767569878681e-09,  2.505210838544172e-08,
                                2.755731922398589e-07,  2.7557319223985893e-06, 2.48015873015873e-05,
                                0.0001984126984126984,  0.001388888888888889,   0.008333333333333333,
                                0.041666666666666664,   0.16666666666666666,    0.5,
                                1.0,                    1.0};

// |r| <= pi/4.
double SinSeries(double r) {
  double z = r * r;
  return r + r * z * Polynomial(z, SIN_TERMS);
}

double CosSeries(double r) {
  double z = r * r;
  return 1.0 + z * Polynomial(z, COS_TERMS);
}

// atan of any finite t >= 0: three halvings of the angle, tan(a/2) = tan a / (1 + sqrt(1 +
// tan^2 a)), bring t under tan(pi/16), where the series is short.
double AtanOf(double t) {
  for (int i = 0; i < 3; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  double z = t * t;
  double series = t + t * z * Polynomial(z, ATAN_TERMS);
  return 8.0 * series;
}

// The angle of (across, up) in [0, pi/2], both finite, not negative and not both 0. The
// smaller over the larger keeps the quotient in [0, 1].
double FirstQuadrantAngle(double up, double across) {
  return up <= across ? AtanOf(up / across) : HALF_PI_D - AtanOf(across / up);
}

}  // namespace

float Sin(float radians) {
  if (!std::isfinite(radians)) return radians - radians;
  QuarterTurns q = Reduce(radians);
  double s = q.n & 1u ? CosSeries(q.r) : SinSeries(q.r);
  if (q.n & 2u) s = -s;
  return static_cast<float>(std::signbit(radians) ? -s : s);
}

float Cos(float radians) {
  if (!std::isfinite(radians)) return radians - radians;
  QuarterTurns q = Reduce(radians);
  double c = q.n & 1u ? -SinSeries(q.r) : CosSeries(q.r);
  if (q.n & 2u) c = -c;
  return static_cast<float>(c);
}

float Tan(float radians) {
  if (!std::isfinite(radians)) return radians - radians;
  QuarterTurns q = Reduce(radians);
  double s = SinSeries(q.r);
  double c = CosSeries(q.r);
  double t = q.n & 1u ? -c / s : s / c;
  return static_cast<float>(std::signbit(radians) ? -t : t);
}

float Atan(float x) {
  if (std::isnan(x)) return x;
  double angle = std::isinf(x) ? HALF_PI_D : AtanOf(std::fabs(x));
  return static_cast<float>(std::copysign(angle, x));
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  double across = std::fabs(x);
  double up = std::fabs(y);
  double angle;
  if (std::isinf(across)) {
    angle = std::isinf(up) ? QUARTER_PI_D : 0.0;
  } else if (std::isinf(up)) {
    angle = HALF_PI_D;
  } else if (up == 0.0 && across == 0.0) {
    angle = 0.0;
  } else {
    angle = FirstQuadrantAngle(up, across);
  }
  if (std::signbit(x)) angle = PI_D - angle;
  return std::copysign(static_cast<float>(angle), y);
}

float Asin(float x) {
  if (std::isnan(x)) return x;
  double v = x < -1.0f ? -1.0 : (x > 1.0f ? 1.0 : x);
  double across = std::sqrt((1.0 - v) * (1.0 + v));
  return std::copysign(static_cast<float>(FirstQuadrantAngle(std::fabs(v), across)), x);
}

float Acos(float x) {
  if (std::isnan(x)) return x;
  double v = x < -1.0f ? -1.0 : (x > 1.0f ? 1.0 : x);
  double up = std::sqrt((1.0 - v) * (1.0 + v));
  return static_cast<float>(v >= 0.0 ? FirstQuadrantAngle(up, v) : PI_D - FirstQuadrantAngle(up, -v));
}

float Exp2(float x) {
  if (std::isnan(x)) return x;
  if (x >= 128.0f) return std::numeric_limits<float>::infinity();
  // Below -150 the result is under half the least float.
  if (x < -150.0f) return 0.0f;
  double whole = std::floor(static_cast<double>(x) + 0.5);
  double u = (x - whole) * LN2_D;  // |u| <= ln2 / 2
  double e = Polynomial(u, EXP_TERMS);
  return static_cast<float>(std::ldexp(e, static_cast<int>(whole)));
}

float Cbrt(float x) {
  if (x == 0.0f || !std::isfinite(x)) return x;
  int exponent;
  double m = std::frexp(std::fabs(static_cast<double>(x)), &exponent);  // in [0.5, 1)
  // |x| = a * 2^(3k) with a = m * 2^rest in [0.5, 4): the root is cbrt(a) * 2^k.
  int rest = ((exponent % 3) + 3) % 3;
  constexpr double ROOT_OF_TWO_TO[] = {1.0, 1.2599210498948732, 1.5874010519681996};
  double a = std::ldexp(m, rest);
  // A parabola through cbrt at three points of [0.5, 1] is within 0.1 % of it; Newton's steps
  // square the error each, past double's precision in three.
  double root = (0.4966 + m * (0.6882 + m * -0.1853)) * ROOT_OF_TWO_TO[rest];
  for (int i = 0; i < 3; ++i) root -= (root * root * root - a) / (3.0 * root * root);
  return std::copysign(static_cast<float>(std::ldexp(root, (exponent - rest) / 3)), x);
}

}  // namespace engine
