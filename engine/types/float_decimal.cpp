#include "engine/types/float_decimal.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Nine significant digits always read back as the same float.
constexpr int MOST_DIGITS = 9;

// digits × 10^exponent, the sign apart.
struct Decimal {
  bool negative = false;
  long long digits = 0;
  int exponent = 0;
};

// The decimal `value` rounds to with `count` significant digits (printf rounds exactly).
Decimal Nearest(float value, int count) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
  Decimal d;
  const char* c = text;
  if (*c == '-') {
    d.negative = true;
    ++c;
  }
  for (; *c != 'e'; ++c) {
    if (*c != '.') d.digits = d.digits * 10 + (*c - '0');
  }
  d.exponent = std::atoi(c + 1) - (count - 1);
  return d;
}

double Read(const Decimal& d, float* asFloat) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%llde%d", d.negative ? "-" : "", d.digits, d.exponent);
  *asFloat = std::strtof(text, nullptr);
  return std::strtod(text, nullptr);
}

// The shortest decimal that reads back as `value` and its count of digits.
Decimal Shortest(float value, int* count) {
  for (*count = 1; *count < MOST_DIGITS; ++*count) {
    Decimal d = Nearest(value, *count);
    float back;
    double read = Read(d, &back);
    if (back == value) return d;
    // Just above a power of two the float below is twice as close as the one above, so the
    // nearest decimal may read back as the float below while the next one up, farther but
    // on the wider side, reads back as this one.
    if ((read < value) != d.negative) {
      ++d.digits;
      Read(d, &back);
      if (back == value) return d;
    }
  }
  return Nearest(value, MOST_DIGITS);
}

}  // namespace

double ShortestDecimal(float value) {
  int count;
  Decimal d = Shortest(value, &count);
  while (d.digits % 10 == 0 && d.digits != 0) {
    d.digits /= 10;
    ++d.exponent;
    --count;
  }
  // A whole number: as many characters as digits plus zeros written out, against the digits,
  // a point (past one digit) and "e+NN" in exponent form. Ties go to the written-out form,
  // which has every digit of the float.
  int exponentForm = count + (count > 1 ? 1 : 0) + 4;
  if (d.exponent >= 0 && count + d.exponent <= exponentForm) return value;
  float back;
  return Read(d, &back);
}

}  // namespace engine
