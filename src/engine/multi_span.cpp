#include "multi_span.h"

#include <cmath>

namespace {
using LD = long double;
inline double D(LD x) {
    return static_cast<double>(x);
}
}  // namespace

tMultiSpan::tMultiSpan(int tiebacks)
    : n_(tiebacks),
      nodalForces_(2 * tiebacks + 2, 0.0),
      nodalMoments_(2 * tiebacks, 0.0),
      K_(static_cast<uint8_t>(tiebacks), static_cast<uint8_t>(tiebacks)),
      S_(static_cast<uint8_t>(tiebacks + 1), static_cast<uint8_t>(tiebacks)),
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

// --- span table --------------------------------------------------------------------------------

void tMultiSpan::BuildSpanTable(const SpanGeometry& g, const PressurePoints& p, double EI) {
    if (IsDegenerate(p)) {
        table_.clear();
        return;
    }
    int rows = LastSpanSteps() + 1;
    for (int k = 0; k < n_ - 1; ++k) rows += spanCounts_[k];
    table_.resize(rows);  // every field of every row is written below or by the integration
    const LoadRule load(p);

    int first = 0;
    LD depth = g.a;
    for (int k = 0; k < n_; ++k) {
        const bool last = k == n_ - 1;
        const int count = last ? LastSpanSteps() + 1 : spanCounts_[k];
        // Each step is formed before its run, whatever the count.
        const double s = last ? D(static_cast<LD>(LastSpanLength(g)) / LastSpanSteps())
                              : D(Div(g.spans[k], count - 1));
        const LD sOverEI = count > 1 ? Div(s, EI) : 0;
        for (int i = 0; i < count; ++i) {
            SpanRow& r = table_[first + i];
            r.X = D(depth + i * static_cast<LD>(s));
            r.W = D(load(r.X));
            if (i == 0) {  // zero start values on the first row of each span
                r.Shear0 = r.Moment0 = r.Slope0 = r.Deflection0 = 0;
                continue;
            }
            const SpanRow& q = table_[first + i - 1];
            r.Shear0 = D(q.Shear0 + s * (static_cast<LD>(r.W) + q.W) / 2);
            r.Moment0 = D(q.Moment0 - s * (static_cast<LD>(r.Shear0) + q.Shear0) / 2);
            r.Slope0 = D(q.Slope0 + sOverEI * (static_cast<LD>(r.Moment0) + q.Moment0) / 2);
            r.Deflection0 = D(q.Deflection0 + s * (static_cast<LD>(r.Slope0) + q.Slope0) / 2);
        }
        first += count;
        if (!last) depth += g.spans[k];
    }
}

// Spans between tiebacks are restrained at both ends (slope and deflection vanish at the end);
// the last span is pinned at L (moment and deflection vanish there). Either way a 2 × 2 system in
// the start shear and moment, solved by its explicit inverse; 0 for a singular system.
tMultiSpan::EndActions tMultiSpan::FixedEndActions(const SpanGeometry& g, int span,
                                                   double EI) const {
    if (table_.empty() || span < 1 || span > n_) return {};
    const Segment seg = TableSegments(g)[span - 1];
    const SpanRow& end = table_[seg.first + seg.count - 1];
    const LD l = seg.length;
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

void tMultiSpan::IntegrateSpanTable(const SpanGeometry& g, double EI) {
    if (table_.empty()) return;
    const auto segs = TableSegments(g);
    for (int k = 0; k < n_; ++k) {
        const Segment& seg = segs[k];
        SpanRow& r0 = table_[seg.first];
        const EndActions fixed = FixedEndActions(g, k + 1, EI);
        r0.Shear = fixed.shear;
        // Span 1 starts from the negated end moment, the others from the value as returned; the
        // node terms below make up for the difference.
        r0.Moment = k == 0 ? -fixed.moment : fixed.moment;
        r0.Slope = 0;
        r0.Deflection = 0;
        const double s = seg.step;  // a double operand keeps the sums in registers
        for (int r = seg.first + 1; r < seg.first + seg.count; ++r) {
            SpanRow& c = table_[r];
            const SpanRow& q = table_[r - 1];
            c.Shear = D(q.Shear + s * (static_cast<LD>(c.W) + q.W) / 2);
            c.Moment = D(q.Moment - s * (static_cast<LD>(c.Shear) + q.Shear) / 2);
            c.Slope = D(q.Slope + Div(s * (static_cast<LD>(c.Moment) + q.Moment) / 2, EI));
            c.Deflection = D(q.Deflection + s * (static_cast<LD>(c.Slope) + q.Slope) / 2);
        }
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
            const auto Ki = K_.Inverse();
            if (!Ki) throw ArithmeticError("The stiffness matrix has no inverse.");
            tMatrix P(static_cast<uint8_t>(n_), 1);
            for (int i = 0; i < n_; ++i) P.SetValue(i, 0, nodalMoments_[2 * i + 1]);
            const auto theta = Ki->Multiply(P);
            const auto dR = S_.Multiply(*theta);
            for (int i = 0; i < n_; ++i) rotations_[i] = theta->GetValue(i, 0);
            for (int i = 0; i <= n_; ++i) corrections_[i] = dR->GetValue(i, 0);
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
// of the segment above it and the first of the segment below it.

void tMultiSpan::BuildLoadingDiagram(const SpanGeometry& g, const PressurePoints& p) {
    if (IsDegenerate(p)) {
        loading_.clear();
        return;
    }
    loading_.resize(PointCount());  // every index is written below
    const LoadRule load(p);
    const Segments segs = DiagramSegments(g);
    for (int k = 0; k <= n_; ++k) {
        const Segment& s = segs[k];
        for (int i = 0; i < s.count; ++i) {
            const double x = D(s.start + i * static_cast<LD>(s.step));
            loading_[s.first + i] = {x, D(load(x))};
        }
    }
}

void tMultiSpan::IntegrateDiagram(const SpanGeometry& g, const DiagramPoints& source,
                                  DiagramPoints& target, double divisor,
                                  const std::array<double, kMaxTiebacks + 1>& jump) const {
    if (source.empty()) {
        target.clear();
        return;
    }
    target.resize(source.size());  // every index is written below
    const DiagramPoint* src = source.data();
    DiagramPoint* dst = target.data();
    dst[0] = {0, 0};
    double value = 0;  // the running integral, as stored
    const auto segs = DiagramSegments(g);
    for (int s = 0; s <= n_; ++s) {
        const Segment& seg = segs[s];
        int k = seg.first;
        if (s > 0) {  // a support: the value on its far side
            value = D(static_cast<LD>(value) + jump[s]);
            dst[k] = {seg.start, value};
        }
        const double step = seg.step;
        for (++k; k < seg.first + seg.count; ++k) {
            const LD area = step * (static_cast<LD>(src[k].Value) + src[k - 1].Value) / 2;
            value = D(value + (divisor == 1 ? area : Div(area, divisor)));
            dst[k] = {src[k].X, value};
        }
    }
}

void tMultiSpan::BuildShearDiagram(const SpanGeometry& g) {
    std::array<double, kMaxTiebacks + 1> jump{};
    for (int s = 1; s <= n_; ++s) jump[s] = Reaction(s);  // the pin's reaction is not added
    IntegrateDiagram(g, loading_, shear_, 1, jump);
}

void tMultiSpan::BuildMomentDiagram(const SpanGeometry& g) {
    IntegrateDiagram(g, shear_, moment_, 1, {});
}

void tMultiSpan::BuildSlopeDiagram(const SpanGeometry& g, double EI) {
    IntegrateDiagram(g, moment_, slope_, EI, {});
    if (slope_.empty()) return;
    // Shift so that the slope at tieback 1 is its rotation from the stiffness solution.
    const double t = D(static_cast<LD>(slope_[upperCount_ - 1].Value) - rotations_[0]);
    for (auto& p : slope_) p.Value = D(static_cast<LD>(p.Value) - t);
}

void tMultiSpan::BuildDeflectionDiagram(const SpanGeometry& g, uint8_t unitSystem) {
    IntegrateDiagram(g, slope_, deflection_, 1, {});
    if (deflection_.empty()) return;
    // Reference: the mean of the values at tiebacks 1 and 2; ft → in or m → mm.
    const double o = D((static_cast<LD>(deflection_[upperCount_ - 1].Value) +
                        deflection_[upperCount_ + spanCounts_[0] - 1].Value) /
                       2);
    const LD f = unitSystem == kUnitsUS ? 12 : unitSystem == kUnitsSI ? 1000 : 0;
    for (auto& p : deflection_) p.Value = D(f * (static_cast<LD>(o) - p.Value));
}
