#include "number_format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The decimal digits of |v| as 0.d1d2d3… × 10^exponent, rounded half away from zero to at most
// `digits` significant digits (at least one). Trailing zeros are kept.
struct Decimal {
    std::string digits;  // d1 d2 … (no leading zero unless the value is zero)
    int exponent = 0;    // digits before the decimal point
    bool zero = true;
};

Decimal ToDecimal(double v, int digits) {
    Decimal d;
    if (v == 0 || digits <= 0) {
        d.digits = "0";
        return d;
    }
    // 24 significant digits are exact enough to round a double's decimal expansion correctly.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.23e", std::fabs(v));
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mant += *p;
    int exp10 = std::atoi(p + 1) + 1;
    if (static_cast<int>(mant.size()) > digits) {
        const bool up = mant[digits] >= '5';
        mant.resize(digits);
        if (up) {
            int i = digits - 1;
            while (i >= 0 && mant[i] == '9') mant[i--] = '0';
            if (i >= 0) {
                ++mant[i];
            } else {
                mant.insert(mant.begin(), '1');
                mant.pop_back();
                ++exp10;
            }
        }
    }
    d.digits = mant;
    d.exponent = exp10;
    d.zero = mant.find_first_not_of('0') == std::string::npos;
    return d;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

}  // namespace

std::string FormatGeneral(double value, int precision, char sep) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (precision < 1) precision = 1;
    Decimal d = ToDecimal(value, precision);
    if (d.zero) return "0";
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent > precision || d.exponent < -4) {
        out += d.digits[0];
        if (n > 1) {
            out += sep;
            out += d.digits.substr(1);
        }
        out += 'E';
        out += std::to_string(d.exponent - 1);
        return out;
    }
    if (d.exponent <= 0) {
        out += '0';
        out += sep;
        out += std::string(-d.exponent, '0');
        out += d.digits;
        return out;
    }
    if (n <= d.exponent) {
        out += d.digits + std::string(d.exponent - n, '0');
        return out;
    }
    out += d.digits.substr(0, d.exponent);
    out += sep;
    out += d.digits.substr(d.exponent);
    return out;
}

std::string FormatFixed(double value, int precision, int decimals, char sep) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (precision < 1) precision = 1;
    if (decimals < 0) decimals = 0;
    Decimal probe = ToDecimal(value, precision);
    if (!probe.zero && probe.exponent > precision) return FormatGeneral(value, precision, sep);
    // One rounding, to whichever is fewer: p significant digits or d decimals.
    const Decimal first = ToDecimal(value, 30);
    const int keep = std::min(precision, first.exponent + decimals);
    Decimal d;
    if (keep <= 0) {
        // Everything is below the last decimal kept: 0, or one unit in the last place when the
        // first dropped digit rounds up (only possible when keep == 0).
        d.digits = "0";
        d.exponent = 1;
        if (keep == 0 && first.digits[0] >= '5') {
            d.digits = "1";
            d.exponent = first.exponent + 1;
        }
    } else {
        d = ToDecimal(value, keep);
    }
    // Lay the digits out as integer part and exactly `decimals` decimals.
    const int n = static_cast<int>(d.digits.size());
    auto digitAt = [&](int pos) { return (pos >= 0 && pos < n) ? d.digits[pos] : '0'; };
    std::string intPart = "0", fracPart;
    if (d.exponent > 0) {
        intPart.clear();
        for (int i = 0; i < d.exponent; ++i) intPart += digitAt(i);
    }
    for (int i = 0; i < decimals; ++i) fracPart += digitAt(d.exponent + i);
    const bool allZero = intPart.find_first_not_of('0') == std::string::npos &&
                         fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !allZero) ? "-" : "";
    out += intPart;
    if (decimals > 0) {
        out += sep;
        out += fracPart;
    }
    return out;
}

std::string FormatPercent(double value) {
    if (!std::isfinite(value)) return NonFinite(value) + "%";
    const long double r = std::nearbyint(static_cast<long double>(value) * 100);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0Lf%%", r == 0 ? 0.0L : r);
    return buf;
}
