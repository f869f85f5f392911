#include "multi_span.h"

#include <cmath>
#include <type_traits>

namespace {
using LD = long double;
// Doubles from one row of the span table to the next.
constexpr std::ptrdiff_t kRowStride = sizeof(SpanRow) / sizeof(double);
inline double D(LD x) {
    return static_cast<double>(x);
}
// A double stays as it is: the double path of the steps never passes through long double.
inline double D(double x) {
    return x;
}
}  // namespace

tMultiSpan::tMultiSpan(int tiebacks)
    : n_(tiebacks),
      nodalForces_(2 * tiebacks + 2, 0.0),
      nodalMoments_(2 * tiebacks, 0.0),
      K_(static_cast<uint8_t>(tiebacks), static_cast<uint8_t>(tiebacks)),
      S_(static_cast<uint8_t>(tiebacks + 1), static_cast<uint8_t>(tiebacks)),
      inverseK_(static_cast<uint8_t>(tiebacks), static_cast<uint8_t>(tiebacks)),
      moments_(static_cast<uint8_t>(tiebacks), 1),
      theta_(static_cast<uint8_t>(tiebacks), 1),
      changes_(static_cast<uint8_t>(tiebacks + 1), 1),
      rotations_(tiebacks, 0.0),
      corrections_(tiebacks + 1, 0.0) {}

double tMultiSpan::LastSpanLength(const SpanGeometry& g) const {
    LD l = static_cast<LD>(g.L) - g.a;
    for (int k = 0; k < n_ - 1; ++k) l -= g.spans[k];
    return D(l);
}

int tMultiSpan::SpanPointCount(int span) const {
    return (span >= 1 && span < n_) ? spanCounts_[span - 1] : 0;
}

int tMultiSpan::PointCount() const {
    int count = upperCount_ + LastSpanSteps() + 1;
    for (int k = 0; k < n_ - 1; ++k) count += spanCounts_[k];
    return count;
}

DiagramSampling tMultiSpan::Sampling(const SpanGeometry& g) const {
    DiagramSampling s;
    s.segments = n_;
    s.spacing = Div(LastSpanLength(g), LastSpanSteps() + 1);
    s.points[0] = RoundToInt(Div(g.a, s.spacing), "the number of diagram points");
    for (int k = 0; k < n_ - 1; ++k)
        s.points[k + 1] = RoundToInt(Div(g.spans[k], s.spacing), "the number of diagram points");
    return s;
}

void tMultiSpan::ComputePointCounts(const SpanGeometry& g) {
    const DiagramSampling s = Sampling(g);
    upperCount_ = s.points[0];
    for (int k = 0; k < n_ - 1; ++k) spanCounts_[k] = s.points[k + 1];
}

tMultiSpan::Segments tMultiSpan::TableSegments(const SpanGeometry& g) const {
    Segments segs{};
    int first = 0;
    LD depth = g.a;
    for (int k = 0; k < n_; ++k) {
        Segment& s = segs[k];
        s.first = first;
        s.start = D(depth);
        if (k < n_ - 1) {
            s.count = spanCounts_[k];
            s.length = g.spans[k];
            s.step = D(Div(s.length, s.count - 1));  // a span of one point divides by zero
            depth += g.spans[k];
        } else {
            s.count = LastSpanSteps() + 1;
            s.length = LastSpanLength(g);
            s.step = D(static_cast<LD>(s.length) / LastSpanSteps());
        }
        first += s.count;
    }
    return segs;
}

tMultiSpan::Segments tMultiSpan::DiagramSegments(const SpanGeometry& g) const {
    const Segments spans = TableSegments(g);
    Segments segs{};
    segs[0] = {0, upperCount_, 0.0, g.a, D(static_cast<LD>(g.a) / (upperCount_ - 1))};
    for (int k = 0; k < n_; ++k) {
        segs[k + 1] = spans[k];
        segs[k + 1].first += upperCount_;
    }
    return segs;
}

// Spans between tiebacks are restrained at both ends (slope and deflection vanish at the end);
// the last span is pinned at L (moment and deflection vanish there). Either way a 2 × 2 system in
// the start shear and moment, solved by its explicit inverse; 0 for a singular system.
tMultiSpan::EndActions tMultiSpan::FixedEndActions(const SpanGeometry& g, int span,
                                                   double EI) const {
    if (table_.empty() || span < 1 || span > n_) return {};
    // The span's last row and length, as TableSegments places them.
    int endRow = span < n_ ? spanCounts_[span - 1] - 1 : LastSpanSteps();
    for (int k = 0; k < span - 1; ++k) endRow += spanCounts_[k];
    const SpanRow& end = table_[endRow];
    const LD l = span < n_ ? g.spans[span - 1] : LastSpanLength(g);
    const LD beta = Div(l * l / 2, EI), gamma = Div(l * l * l / 6, EI);
    if (span < n_) {
        const LD alpha = Div(l, EI);
        const LD det = beta * beta - alpha * gamma;
        if (SameValue(0, D(det))) return {};
        const LD f = 1 / det;
        return {D((f * beta) * end.Slope0 - (f * alpha) * end.Deflection0),
                D((f * beta) * end.Deflection0 - (f * gamma) * end.Slope0)};
    }
    const LD det = l * beta - 1 * gamma;
    if (SameValue(0, D(det))) return {};
    const LD f = 1 / det;
    return {D((f * beta) * end.Moment0 - f * end.Deflection0),
            D((f * l) * end.Deflection0 - (f * gamma) * end.Moment0)};
}

double tMultiSpan::SpanFixedShear(const SpanGeometry& g, int span, double EI) const {
    return FixedEndActions(g, span, EI).shear;
}

double tMultiSpan::SpanFixedMoment(const SpanGeometry& g, int span, double EI) const {
    return FixedEndActions(g, span, EI).moment;
}

namespace {

// Down one span's rows, the trapezoid rule twice: `first` integrates the column In with the
// factor c1 on each pair of rows, `second` integrates `first` with the factor c2 (a minus sign
// goes into c2: adding the negated product is subtracting it, to the bit). Both hold their last
// values on return. kKeepFirst and kKeepSecond say whether every row receives that value; a
// column of which a calculation needs only the last value is not written.
template <typename R, double SpanRow::*In, double SpanRow::*Out1, double SpanRow::*Out2,
          bool kKeepFirst, bool kKeepSecond = kKeepFirst>
inline void IntegrateTwice(SpanRow* row, int count, R c1, R c2, double& first, double& second) {
    if constexpr (kKeepFirst) row[0].*Out1 = first;
    if constexpr (kKeepSecond) row[0].*Out2 = second;
    for (int i = 1; i < count; ++i) {
        const double next = D(first + c1 * (static_cast<R>(row[i].*In) + row[i - 1].*In));
        second = D(second + c2 * (static_cast<R>(next) + first));
        first = next;
        if constexpr (kKeepFirst) row[i].*Out1 = first;
        if constexpr (kKeepSecond) row[i].*Out2 = second;
    }
}

// The trapezoid's step × (a + b) / 2 is written (step / 2) × (a + b): halving is exact, so the
// sums are the same to the bit and each takes one multiplication fewer.
template <typename R>
struct SpanFactors {
    R half, halfOverEI;
    SpanFactors(double step, int count, R ei)
        : half(static_cast<R>(step) / 2),
          halfOverEI((count > 1 ? Quotient<R>(step, ei) : 0) / 2) {}  // also checks EI
};

}  // namespace

// Each span's rows: depth, load and the zero-start integrals of shear, moment (with a minus
// sign), slope and deflection; then, from the span's fixed-end actions, the shear and moment
// again. The analysis needs only some of these columns whole (depth, load, the zero-start
// moment) and of the others only the first and last rows; SpanTable fills in the rest when asked,
// with the same arithmetic. The running values are kept in locals (R), so that no sum waits for
// its own store.
template <typename R>
void tMultiSpan::IntegrateSpans(const SpanGeometry& g, const PressurePoints& p, double EI) {
    tableComplete_ = true;  // until this calculation has made its rows
    if (IsDegenerate(p)) {
        table_.clear();
        return;
    }
    int rows = LastSpanSteps() + 1;
    for (int k = 0; k < n_ - 1; ++k) rows += spanCounts_[k];
    table_.resize(rows);
    const LoadRule load(p);
    const R ei = EI;

    int first = 0;
    LD depth = g.a;  // depths in long double on either path: both sample the same depths
    for (int k = 0; k < n_; ++k) {
        const bool last = k == n_ - 1;
        const int count = last ? LastSpanSteps() + 1 : spanCounts_[k];
        // Each step is formed before its run, whatever the count.
        const double s = last ? D(static_cast<LD>(LastSpanLength(g)) / LastSpanSteps())
                              : D(Div(g.spans[k], count - 1));
        const SpanFactors<R> f(s, count, ei);
        // A start depth that is a double gives the diagrams the very depths of these rows.
        exactStart_[k] = depth == static_cast<LD>(D(depth));
        SpanRow* const row = table_.data() + first;
        SpanRow& end = row[count - 1];
        load.template FillLoads<R>(
            count, [&](int i) { return D(depth + i * static_cast<LD>(s)); }, &row[0].X, &row[0].W,
            kRowStride);
        // Zero start values on the first row. The shear and moment first, then the slope and
        // deflection from the stored moments: two short chains of dependent sums per row instead
        // of one long one, so that more rows are in flight at once.
        double V = 0, M = 0, T = 0, Y = 0;
        IntegrateTwice<R, &SpanRow::W, &SpanRow::Shear0, &SpanRow::Moment0, false, true>(
            row, count, f.half, -f.half, V, M);
        IntegrateTwice<R, &SpanRow::Moment0, &SpanRow::Slope0, &SpanRow::Deflection0, false>(
            row, count, f.halfOverEI, f.half, T, Y);
        CheckFinite(V, M, T, Y);
        end.Shear0 = V, end.Slope0 = T, end.Deflection0 = Y;
        // Span 1 starts from the negated end moment, the others from the value as returned; the
        // node terms of the nodal loads make up for the difference.
        const EndActions fixed = FixedEndActions(g, k + 1, EI);
        tableStarts_[k] = {fixed.shear, k == 0 ? -fixed.moment : fixed.moment};
        V = tableStarts_[k].shear, M = tableStarts_[k].moment;
        row[0].Shear = V, row[0].Moment = M;
        IntegrateTwice<R, &SpanRow::W, &SpanRow::Shear, &SpanRow::Moment, false>(row, count, f.half,
                                                                                 -f.half, V, M);
        CheckFinite(V, M);
        end.Shear = V, end.Moment = M;
        tableSteps_[k] = s;
        first += count;
        if (!last) depth += g.spans[k];
    }
    tableExtended_ = std::is_same_v<R, long double>;
    tableEI_ = EI;
    tableComplete_ = false;
}

const std::vector<SpanRow>& tMultiSpan::SpanTable() const {
    if (!tableComplete_) {
        tableExtended_ ? FillColumns<long double>() : FillColumns<double>();
        tableComplete_ = true;
    }
    return table_;
}

// The columns IntegrateSpans left out, from its rows, steps, start values and number type: the
// same sums again, now kept in every row; then the slope and deflection from the fixed-end
// actions, from zero at each span's first row. The divisor was checked by the calculation; a sum
// that is not finite is stored as it comes.
template <typename R>
void tMultiSpan::FillColumns() const {
    const R ei = tableEI_;
    SpanRow* row = table_.data();
    for (int k = 0; k < n_; ++k) {
        const int count = k == n_ - 1 ? LastSpanSteps() + 1 : spanCounts_[k];
        const double s = tableSteps_[k];
        const SpanFactors<R> f(s, count, ei);
        double V = 0, M = 0, T = 0, Y = 0;
        IntegrateTwice<R, &SpanRow::W, &SpanRow::Shear0, &SpanRow::Moment0, true>(
            row, count, f.half, -f.half, V, M);
        IntegrateTwice<R, &SpanRow::Moment0, &SpanRow::Slope0, &SpanRow::Deflection0, true>(
            row, count, f.halfOverEI, f.half, T, Y);
        V = tableStarts_[k].shear, M = tableStarts_[k].moment;
        IntegrateTwice<R, &SpanRow::W, &SpanRow::Shear, &SpanRow::Moment, true>(row, count, f.half,
                                                                                -f.half, V, M);
        T = 0, Y = 0, M = row[0].Moment;
        row[0].Slope = T, row[0].Deflection = Y;
        for (int i = 1; i < count; ++i) {
            SpanRow& r = row[i];
            const double M1 = r.Moment;
            const double T1 = D(T + s * (static_cast<R>(M1) + M) / 2 / ei);
            const double Y1 = D(Y + s * (static_cast<R>(T1) + T) / 2);
            T = T1, Y = Y1, M = M1;
            r.Slope = T, r.Deflection = Y;
        }
        row += count;
    }
}

// --- equivalent nodal loads --------------------------------------------------------------------

void tMultiSpan::ComputeNodalLoads(const SpanGeometry& g, const PressurePoints& p, double EI) {
    std::fill(nodalForces_.begin(), nodalForces_.end(), 0.0);
    std::fill(nodalMoments_.begin(), nodalMoments_.end(), 0.0);
    if (table_.empty()) return;
    const auto [F0, M0] = CantileverLoad(p, g.a, g.L);
    const auto segs = TableSegments(g);
    nodalForces_[0] = D(F0);
    nodalMoments_[0] = D(M0);
    nodalForces_[1] = D(F0 - SpanFixedShear(g, 1, EI));
    nodalMoments_[1] = D(SpanFixedMoment(g, 1, EI) - M0);
    for (int k = 2; k <= n_; ++k) {
        const int B = segs[k - 1].first;  // first row of span k, at tieback k
        nodalForces_[2 * k - 1] = D(static_cast<LD>(table_[B - 1].Shear) - table_[B].Shear);
        // The true end moment of the span above plus the start term of the span below. Span 1's
        // Moment column is the true moment; spans 2 onward start from their end moment as
        // returned, twice off the true start value, which carries to their last row.
        LD endAbove = table_[B - 1].Moment;
        if (k >= 3) endAbove -= 2 * static_cast<LD>(SpanFixedMoment(g, k - 1, EI));
        nodalMoments_[2 * k - 1] = D(endAbove + table_[B].Moment);
    }
    nodalForces_[2 * n_ + 1] = table_.back().Shear;
}

// --- stiffness solution ------------------------------------------------------------------------

void tMultiSpan::ZeroSolution() {
    for (int r = 0; r < K_.Rows(); ++r)
        for (int c = 0; c < K_.Cols(); ++c) K_.SetValue(r, c, 0.0);
    for (int r = 0; r < S_.Rows(); ++r)
        for (int c = 0; c < S_.Cols(); ++c) S_.SetValue(r, c, 0.0);
    std::fill(rotations_.begin(), rotations_.end(), 0.0);
    std::fill(corrections_.begin(), corrections_.end(), 0.0);
}

void tMultiSpan::AssembleStiffness(const SpanGeometry& g, double EI) {
    ZeroSolution();
    try {
        const LD ei = EI;
        // Spans between tiebacks: 4EI/l and 2EI/l on the rotations of their ends, end reactions
        // ±6EI/l² per unit rotation.
        for (int j = 0; j < n_ - 1; ++j) {
            const LD l = g.spans[j];
            const LD k4 = Div(ei * 4, l), k2 = Div(ei * 2, l), s6 = Div(ei * 6, l * l);
            K_.SetValue(j, j, D(K_.GetValue(j, j) + k4));
            K_.SetValue(j, j + 1, D(k2));
            K_.SetValue(j + 1, j, D(k2));
            K_.SetValue(j + 1, j + 1, D(k4));
            S_.SetValue(j, j, D(S_.GetValue(j, j) + s6));
            S_.SetValue(j, j + 1, D(s6));
            S_.SetValue(j + 1, j, D(-s6));
            S_.SetValue(j + 1, j + 1, D(-s6));
        }
        // The last span, pinned at L: 3EI/l and ∓3EI/l².
        const LD l = LastSpanLength(g);
        const int j = n_ - 1;
        K_.SetValue(j, j, D(K_.GetValue(j, j) + Div(ei * 3, l)));
        S_.SetValue(j, j, D(S_.GetValue(j, j) + Div(ei * 3, l * l)));
        S_.SetValue(j + 1, j, D(Div(ei * -3, l * l)));

        if (n_ == 2) {  // explicit inverse of the 2 × 2 system
            const LD P1 = nodalMoments_[1], P2 = nodalMoments_[3];
            const LD K11 = K_.GetValue(0, 0), K12 = K_.GetValue(0, 1), K21 = K_.GetValue(1, 0),
                     K22 = K_.GetValue(1, 1);
            const LD f = D(Div(1, K11 * K22 - K12 * K21));
            rotations_[0] = D(P1 * (K22 * f) + P2 * (-K12 * f));
            rotations_[1] = D(P1 * (-K21 * f) + P2 * (K11 * f));
            for (int i = 0; i < 3; ++i)
                corrections_[i] = D(static_cast<LD>(S_.GetValue(i, 0)) * rotations_[0] +
                                    static_cast<LD>(S_.GetValue(i, 1)) * rotations_[1]);
        } else {
            if (!K_.InverseInto(inverseK_))
                throw ArithmeticError("The stiffness matrix has no inverse.");
            for (int i = 0; i < n_; ++i) moments_.SetValue(i, 0, nodalMoments_[2 * i + 1]);
            inverseK_.MultiplyInto(moments_, theta_);
            S_.MultiplyInto(theta_, changes_);
            for (int i = 0; i < n_; ++i) rotations_[i] = theta_.GetValue(i, 0);
            for (int i = 0; i <= n_; ++i) corrections_[i] = changes_.GetValue(i, 0);
        }
        for (double v : rotations_)
            if (!std::isfinite(v)) throw ArithmeticError("Floating point overflow.");
        for (double v : corrections_)
            if (!std::isfinite(v)) throw ArithmeticError("Floating point overflow.");
    } catch (const ArithmeticError&) {
        ZeroSolution();
    }
}

double tMultiSpan::Rotation(int tieback) const {
    return (tieback >= 1 && tieback <= n_) ? rotations_[tieback - 1] : 0.0;
}

double tMultiSpan::ReactionCorrection(int support) const {
    return (support >= 1 && support <= n_ + 1) ? corrections_[support - 1] : 0.0;
}

double tMultiSpan::Reaction(int support) const {
    if (support < 1 || support > n_ + 1) return 0.0;
    return D(static_cast<LD>(corrections_[support - 1]) - nodalForces_[2 * support - 1]);
}

// --- diagrams ----------------------------------------------------------------------------------
// Indexes: the cantilever, then each span; every tieback depth occurs twice, at the last index
// of the segment above it and the first of the segment below it. Each diagram integrates the one
// before it by the trapezoid rule, segment by segment, with the running value rounded to a double
// after every point as it is stored.

template <typename R>
void tMultiSpan::BuildDiagrams(const SpanGeometry& g, const PressurePoints& p, double EI,
                               uint8_t unitSystem) {
    if (IsDegenerate(p)) {
        for (DiagramPoints* d : {&loading_, &shear_, &moment_, &slope_, &deflection_}) d->clear();
        extremes_ = {};
        return;
    }
    const int count = PointCount();
    for (DiagramPoints* d : {&loading_, &shear_, &moment_, &slope_, &deflection_})
        d->resize(count);  // every index is written below
    DiagramPoint *const w = loading_.data(), *const V = shear_.data(), *const M = moment_.data(),
                        *const T = slope_.data(), *const Y = deflection_.data();
    const Segments segs = DiagramSegments(g);
    const R ei = EI;
    Quotient<R>(1, ei);  // EI is checked once; the loops divide by it

    // Depths and loads of the segments that form their own: the cantilever, and a span whose
    // first depth is not a double. A span that starts on a double has the very depths and loads
    // of its table rows (formed the same way), and the pass below takes them from there. Depths
    // are formed in long double on either path, so that both sample the same depths.
    const LoadRule load(p);
    const SpanRow* tableRows[kMaxTiebacks + 1] = {};
    for (int s = 0; s <= n_; ++s) {
        const Segment& seg = segs[s];
        if (s > 0 && exactStart_[s - 1]) {
            tableRows[s] = table_.data() + (seg.first - upperCount_);
            continue;
        }
        DiagramPoint* const ws = w + seg.first;
        load.template FillLoads<R>(
            seg.count, [&](int i) { return D(seg.start + i * static_cast<LD>(seg.step)); },
            &ws[0].X, &ws[0].Value, 2);
    }

    // One pass per segment builds every diagram, which keeps each running value in a register
    // from one point to the next. The shear jumps by each tieback's reaction at the top of the
    // span below it (the pin's reaction at L is not added). The cantilever's slope is integrated
    // unshifted: its last value fixes the shift that makes the slope at tieback 1 its rotation
    // from the stiffness solution, and its deflection follows once that is known. The deflection
    // is stored as integrated until tiebacks 1 and 2 fix its reference (the mean of its values
    // there), then converted to in or mm: the points above tieback 2 afterwards, the rest as they
    // are formed. The trapezoid's step × (a + b) / 2 is written (step / 2) × (a + b): halving
    // is exact, so the sums are the same to the bit.
    enum Deflection { kNone, kAsIntegrated, kConverted };
    const R f = unitSystem == kUnitsUS ? 12 : unitSystem == kUnitsSI ? 1000 : 0;
    double v = 0, m = 0, t = 0, y = 0, shift = 0, o = 0;
    ExtremeSearch shearExtreme, momentExtreme, deflectionExtreme;
    shearExtreme.Start(0);
    momentExtreme.Start(0);
    auto run = [&](int s, auto mode) {
        constexpr Deflection kMode = decltype(mode)::value;
        const Segment& seg = segs[s];
        const R half = static_cast<R>(seg.step) / 2;
        const int k0 = seg.first;
        // Depth and load of point i: from the table rows, or as formed above.
        const double* const src = tableRows[s] ? &tableRows[s]->X : &w[k0].X;
        const std::ptrdiff_t stride = tableRows[s] ? kRowStride : 2;
        const double x0 = src[0], w0 = src[1];
        w[k0] = {x0, w0};
        if (s > 0) v = D(v + static_cast<R>(Reaction(s)));
        V[k0] = {x0, v};
        M[k0] = {x0, m};
        shearExtreme.Add(k0, v);
        double wp = w0, vp = v, mp = m, tp = 0;
        if constexpr (kMode == kNone) {
            T[k0] = {x0, t};
        } else {
            tp = D(t - static_cast<R>(shift));
            T[k0] = {x0, tp};
            if constexpr (kMode == kAsIntegrated) {
                Y[k0] = {x0, y};
            } else {
                const double converted = D(f * (static_cast<R>(o) - y));
                Y[k0] = {x0, converted};
                deflectionExtreme.Add(k0, converted);
            }
        }
        for (int i = 1; i < seg.count; ++i) {
            const int k = k0 + i;
            const double x = src[i * stride], wi = src[i * stride + 1];
            v = D(v + half * (static_cast<R>(wi) + wp));
            m = D(m + half * (static_cast<R>(v) + vp));
            t = D(t + LoopQuotient<R>(half * (static_cast<R>(m) + mp), ei));
            w[k] = {x, wi};
            V[k] = {x, v};
            M[k] = {x, m};
            shearExtreme.Add(k, v);
            momentExtreme.Add(k, m);
            wp = wi, vp = v, mp = m;
            if constexpr (kMode == kNone) {
                T[k] = {x, t};
            } else {
                const double ti = D(t - static_cast<R>(shift));
                y = D(y + half * (static_cast<R>(ti) + tp));
                T[k] = {x, ti};
                tp = ti;
                if constexpr (kMode == kAsIntegrated) {
                    Y[k] = {x, y};
                } else {
                    const double converted = D(f * (static_cast<R>(o) - y));
                    Y[k] = {x, converted};
                    deflectionExtreme.Add(k, converted);
                }
            }
        }
    };
    using NoDeflection = std::integral_constant<Deflection, kNone>;
    using AsIntegrated = std::integral_constant<Deflection, kAsIntegrated>;
    using Converted = std::integral_constant<Deflection, kConverted>;

    run(0, NoDeflection{});
    shift = D(static_cast<R>(t) - rotations_[0]);
    {
        const R half = static_cast<R>(segs[0].step) / 2;
        double tp = D(T[0].Value - static_cast<R>(shift));
        T[0].Value = tp;
        Y[0] = {T[0].X, y};
        for (int k = 1; k < upperCount_; ++k) {
            const double ti = D(T[k].Value - static_cast<R>(shift));
            y = D(y + half * (static_cast<R>(ti) + tp));
            T[k].Value = ti;
            Y[k] = {T[k].X, y};
            tp = ti;
        }
    }
    run(1, AsIntegrated{});
    const int aboveTieback2 = upperCount_ + spanCounts_[0];
    o = D((static_cast<R>(Y[upperCount_ - 1].Value) + Y[aboveTieback2 - 1].Value) / 2);
    Y[0].Value = D(f * (static_cast<R>(o) - Y[0].Value));
    deflectionExtreme.Start(Y[0].Value);
    for (int k = 1; k < aboveTieback2; ++k) {
        const double converted = D(f * (static_cast<R>(o) - Y[k].Value));
        Y[k].Value = converted;
        deflectionExtreme.Add(k, converted);
    }
    for (int s = 2; s <= n_; ++s) run(s, Converted{});
    CheckFinite(v, m, t, y);
    extremes_ = {shearExtreme.Result(shear_), momentExtreme.Result(moment_),
                 deflectionExtreme.Result(deflection_)};
}

template void tMultiSpan::IntegrateSpans<double>(const SpanGeometry&, const PressurePoints&,
                                                 double);
template void tMultiSpan::IntegrateSpans<long double>(const SpanGeometry&, const PressurePoints&,
                                                      double);
template void tMultiSpan::BuildDiagrams<double>(const SpanGeometry&, const PressurePoints&, double,
                                                uint8_t);
template void tMultiSpan::BuildDiagrams<long double>(const SpanGeometry&, const PressurePoints&,
                                                     double, uint8_t);
