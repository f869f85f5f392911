#include "si_defaults.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerInch = 0.0254;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kKilonewtonsPerKip = 4.4482216152605;
constexpr double kKilonewtonsPerMetrePerKipPerFoot = kKilonewtonsPerKip / kMetresPerFoot;

// `v` to a multiple of `step` (wall lengths to 0.1 m).
double ToStep(double v, double step) {
    return std::round(v / step) * step;
}

// `v` to two significant figures (14.59 kN/m to 15, 133.4 kN to 130).
double TwoFigures(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 1);
    return std::round(v / scale) * scale;
}

}  // namespace

ProjectRecord SiDefaultsFrom(const ProjectRecord& us) {
    if (us.UnitSystem != 1) return us;
    ProjectRecord si = us;
    si.UnitSystem = 2;
    for (double* length : {&si.A, &si.B, &si.C, &si.D, &si.E, &si.X1, &si.X2, &si.UnbracedLength})
        *length = ToStep(*length * kMetresPerFoot, 0.1);
    // The pressure points stay within the shored height, where the defaults put point 2 (at
    // the bottom of the excavation); rounded spans may add up to a little less than x2 does.
    const double h = si.A + si.B + si.C + si.D + si.E;
    si.X1 = std::min(si.X1, h);
    si.X2 = std::min(si.X2, h);
    for (double* w : {&si.W0, &si.W1, &si.W2, &si.W3})
        *w = TwoFigures(*w * kKilonewtonsPerMetrePerKipPerFoot);
    si.ElasticModulus = kSiDefaultE;
    si.YieldStress = kSiDefaultFy;
    si.MaxDeflection = TwoFigures(us.MaxDeflection * kMillimetresPerInch);
    si.Lb = ToStep(us.Lb * kMetresPerInch, 0.01);  // Lb is in inches in US customary units
    si.AxialLoad = TwoFigures(us.AxialLoad * kKilonewtonsPerKip);
    return si;
}
