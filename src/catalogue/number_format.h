#pragma once
// The number formats shown to the user by the window, the report and the command-line tool.
// Decimal digits are rounded half away from zero, as a desk calculator does, except in the
// percentage, which rounds half to even.

#include <string>

// F(p, d): rounded to p significant digits, then that decimal number written in fixed notation
// with exactly d decimals (rounded again, zeros padded), so 2.675 reads "2.68" with two decimals;
// the general format with p digits when the integer part needs more than p digits.
std::string FormatFixed(double value, int precision, int decimals, char sep = '.');

// G: general format with up to `precision` significant digits, the shortest form; scientific
// ("1E20", "1.5E-6") when the value needs more than `precision` integer digits or is below 1e-5.
std::string FormatGeneral(double value, int precision = 15, char sep = '.');

// P: value × 100 rounded to an integer (a half to the even neighbour), then "%".
std::string FormatPercent(double value);
