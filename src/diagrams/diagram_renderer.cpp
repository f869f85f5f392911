#include "diagram_renderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "beam_shapes.h"
#include "misc.h"
#include "number_format.h"

namespace {

// The widest tick label expected; ticks closer than this (plus 3 pixels) would touch.
const QString kWidestLabel = QStringLiteral("-9.9E-9");

// Ticks per axis are bounded by the pixels (a step is chosen so that they lie MinTickSpacing
// apart); this only stops the accumulation when the step is lost in the magnitude of the values.
constexpr int kMaxTicks = 10000;

// Pixel coordinates far outside any image but safely inside int: keeps a rounding of a wild
// value from overflowing.
constexpr long double kPixelLimit = 1e7L;

// Round half to even, as every pixel position of the diagram is rounded. rint rounds in the
// current mode (to nearest, even on ties, which nothing here changes) as nearbyint does, but
// without saving and restoring the floating-point environment around it: it is one instruction
// rather than a library call, and every point of a curve is rounded twice.
int RoundPixel(long double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::rint(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

// A solid black pen one pixel wide. Flat ends leave out the end pixel of a thin line, as a
// move-to and line-to does, so a grid line stops at the edge of the plot box.
QPen BlackPen(Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    return QPen(QColor(Qt::black), 1, Qt::SolidLine, cap, join);
}

}  // namespace

tPoint2D MakePoint2D(double x, double y) {
    return tPoint2D{x, y};
}

int PickTickStep(int pixels, int minPixelsPerTick, double range) {
    if (range < 0 || SameValue(range, 0) || std::isnan(range)) return -1;
    for (int i = 0; i < static_cast<int>(TickSteps.size()); ++i) {
        const long double perTick =
            static_cast<long double>(pixels) / (static_cast<long double>(range) / TickSteps[i]);
        if (perTick >= minPixelsPerTick) return i;
    }
    return -1;
}

void TextOutRotated(QPainter& painter, int x, int y, const QString& text, int angle) {
    if (text.isEmpty()) return;
    const QFontMetrics fm(painter.font(), painter.device());
    painter.save();
    painter.translate(x, y);
    if (angle != 0) painter.rotate(-angle / 10.0);  // counter-clockwise on the screen
    if (painter.backgroundMode() == Qt::OpaqueMode)
        painter.fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()),
                         painter.background());
    painter.drawText(0, fm.ascent(), text);
    painter.restore();
}

QString TickText(double value, const QString& separator) {
    QString text = QString::fromStdString(FormatGeneral(value, 15, '.'));
    if (separator != QLatin1String(".")) text.replace(QLatin1Char('.'), separator);
    return text;
}

QString TickExponentText(double value, const QString& separator) {
    if (!std::isfinite(value)) return TickText(value, separator);
    int d0 = 0, d1 = 0, exponent = 0;
    if (value != 0) {
        // 21 significant digits, then rounded half away from zero to two.
        char buf[64];
        *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific,
                       20)
             .ptr = '\0';
        d0 = buf[0] - '0';
        d1 = buf[2] - '0';
        exponent = std::atoi(std::strchr(buf, 'e') + 1);
        if (buf[3] >= '5' && ++d1 == 10) {
            d1 = 0;
            if (++d0 == 10) {
                d0 = 1;
                ++exponent;
            }
        }
    }
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += QChar('0' + d0);
    text += separator;
    text += QChar('0' + d1);
    text += exponent < 0 ? QLatin1String("E-") : QLatin1String("E+");
    text += QString::number(std::abs(exponent));
    return text;
}

QRect tDrawnLabel::Box() const {
    if (Angle == 900) return QRect(X, Y - Width, Height, Width);
    return QRect(X, Y, Width, Height);
}

long double tPlotFrame::ExactRow(double x) const {
    return (static_cast<long double>(x) - MinX) * PlotH / (static_cast<long double>(MaxX) - MinX) +
           Top;
}

long double tPlotFrame::ExactCol(double y) const {
    return (static_cast<long double>(y) - MinY) * PlotW / (static_cast<long double>(MaxY) - MinY) +
           Left;
}

int tPlotFrame::Row(double x) const {
    return RoundPixel(ExactRow(x));
}
int tPlotFrame::Col(double y) const {
    return RoundPixel(ExactCol(y));
}

tDiagram2D::tDiagram2D()
    : Brush(Qt::white, Qt::SolidPattern),
      ValueGridPen(BlackPen(Qt::FlatCap, Qt::MiterJoin)),
      DistanceGridPen(BlackPen(Qt::FlatCap, Qt::MiterJoin)),
      AxisPen(BlackPen(Qt::FlatCap, Qt::MiterJoin)),
      CurvePen(BlackPen(Qt::RoundCap, Qt::RoundJoin)),
      TextColor(Qt::black) {
    // The separator of the C library's numeric locale, as every other number of the window.
    DecimalSeparator = QString(QLatin1Char(LocaleDecimalSeparator()));
}

void tDiagram2D::AddPoint(tPoint2D point) {
    // The points before it are already sorted, so the neighbour-swapping passes of SortByX would
    // only carry the new point back past every point of strictly greater X: do that directly.
    Points.push_back(point);
    for (std::size_t i = Points.size() - 1; i > 0 && Points[i - 1].X > Points[i].X; --i)
        std::swap(Points[i - 1], Points[i]);
}

void tDiagram2D::SortByX() {
    if (Points.size() < 2) return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
            if (Points[i].X > Points[i + 1].X) {
                std::swap(Points[i], Points[i + 1]);
                swapped = true;
            }
        }
    }
}

void tDiagram2D::GetBounds(tPoint2D& min, tPoint2D& max) const {
    bool anyX = false, anyY = false;
    min = max = tPoint2D{};
    for (const tPoint2D& p : Points) {
        if (std::isfinite(p.X)) {
            if (!anyX || p.X < min.X) min.X = p.X;
            if (!anyX || p.X > max.X) max.X = p.X;
            anyX = true;
        }
        if (std::isfinite(p.Y)) {
            if (!anyY || p.Y < min.Y) min.Y = p.Y;
            if (!anyY || p.Y > max.Y) max.Y = p.Y;
            anyY = true;
        }
    }
}

void tDiagram2D::ExpandBounds(tPoint2D& min, tPoint2D& max) {
    auto widen = [](double& lo, double& hi) {
        if (SameValue(lo, hi)) {
            lo = static_cast<double>(lo * 0.9L);
            hi = static_cast<double>(hi * 1.1L);
        } else {
            const long double d = static_cast<long double>(hi) - lo;
            lo = static_cast<double>(lo - 0.1L * d);
            hi = static_cast<double>(hi + 0.1L * d);
        }
    };
    widen(min.X, max.X);
    widen(min.Y, max.Y);
}

// One axis after rounding to whole steps: its ticks as the grid and the marks visit them (plain
// accumulation) and as the labels visit them (a tick equal to zero becomes exactly zero).
struct tDiagram2D::Axis {
    double Min = 0, Max = 0, Step = 0;
    int Length = 0;  // pixels of the plot box along the axis
    std::vector<double> Ticks, LabelTicks;
};

namespace {

std::vector<double> AccumulateTicks(double min, double max, double step, bool snapZero) {
    std::vector<double> ticks;
    for (double v = min; (v < max || SameValue(v, max)) && ticks.size() < kMaxTicks;) {
        if (snapZero && SameValue(v, 0)) v = 0;
        ticks.push_back(v);
        const double next = v + step;
        if (next == v) break;  // the step vanishes against the magnitude of v
        v = next;
    }
    return ticks;
}

long double FloorTo(double v, double step) {
    return std::floor(v / static_cast<long double>(step)) * step;
}
long double CeilTo(double v, double step) {
    return std::ceil(v / static_cast<long double>(step)) * step;
}

}  // namespace

tDiagram2D::Style tDiagram2D::CurrentStyle(int dotsPerMeterX, int dotsPerMeterY) const {
    return Style{Width,        Height,          Margin,   dotsPerMeterX,   dotsPerMeterY, Brush,
                 ValueGridPen, DistanceGridPen, AxisPen,  CurvePen,        CaptionFont,   TickFont,
                 TextColor,    XCaption,        YCaption, DecimalSeparator};
}

namespace {

// Bit for bit, so that -0 and 0 (which may print differently) or two NaNs are told apart
// safely: a difference only costs drawing again.
bool SamePoints(const std::vector<tPoint2D>& a, const std::vector<tPoint2D>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(tPoint2D)) == 0);
}

}  // namespace

const QImage* tDiagram2D::Render() {
    if (Width < 1 || Height < 1) {
        Bitmap = QImage();
        HasBitmap = false;
        Labels.clear();
        Frame = tPlotFrame{};
        return nullptr;
    }
    // The resolution a new image gets now (the screen's logical one), which the font sizes
    // follow.
    const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    Style style = CurrentStyle(probe.dotsPerMeterX(), probe.dotsPerMeterY());
    if (HasBitmap && style == Drawn && SamePoints(Points, DrawnPoints)) return &Bitmap;

    Labels.clear();
    Frame = tPlotFrame{};
    // Drawing over the previous image saves allocating and clearing fresh memory; the fill
    // below covers every pixel.
    const bool reuse = HasBitmap && Bitmap.width() == Width && Bitmap.height() == Height &&
                       Bitmap.format() == QImage::Format_ARGB32_Premultiplied &&
                       Bitmap.dotsPerMeterX() == style.DotsPerMeterX &&
                       Bitmap.dotsPerMeterY() == style.DotsPerMeterY;
    HasBitmap = false;
    if (!reuse) {
        Bitmap = QImage();
        Bitmap = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
        if (Bitmap.isNull()) return nullptr;  // too large to allocate
    }
    HasBitmap = true;
    Drawn = std::move(style);
    DrawnPoints = Points;
    QPainter painter(&Bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(Bitmap.rect(), Brush);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Band heights of the captions (Hc) and the tick labels (Ht), measured on this image: the
    // height of a line of text, ascent plus descent, which holds every letter, digit and sign.
    const QFontMetrics captionMetrics(CaptionFont, &Bitmap);
    const QFontMetrics tickMetrics(TickFont, &Bitmap);
    const int hc = captionMetrics.height();
    const int ht = tickMetrics.height();
    MinTickSpacing = tickMetrics.horizontalAdvance(kWidestLabel) + 3;

    // The plot box: above and left of it, from the outside in, the margin, the caption band, 3
    // pixels, the tick-label band, 3 pixels; below and right of it only the margin.
    const int band = hc + 3 + ht + 3;
    tPlotFrame f;
    f.Left = f.Top = Margin + band;
    f.PlotW = Width - (2 * Margin + band);
    f.PlotH = Height - (2 * Margin + band);
    if (MinTickSpacing > f.PlotW || MinTickSpacing > f.PlotH) return &Bitmap;

    tPoint2D lo, hi;
    GetBounds(lo, hi);
    const double firstX = lo.X, lastX = hi.X;  // the least and greatest distance of the points
    ExpandBounds(lo, hi);
    if (!(lo.X >= 0)) lo.X = 0;  // the distance axis never starts above the top of the wall

    const int iX = PickTickStep(f.PlotH, MinTickSpacing, hi.X - lo.X);
    const int iY = PickTickStep(f.PlotW, MinTickSpacing, hi.Y - lo.Y);
    if (iX < 0 || iY < 0) return &Bitmap;
    f.StepX = TickSteps[iX];
    f.StepY = TickSteps[iY];

    // Whole steps. The distance range is not rounded outward by a whole step where that would
    // leave more than half a step of empty plot before the first or after the last point.
    const long double c = CeilTo(lo.X, f.StepX);
    f.MinX = static_cast<double>(c < firstX - f.StepX / 2.0L ? c : FloorTo(lo.X, f.StepX));
    f.MinY = static_cast<double>(FloorTo(lo.Y, f.StepY));
    const long double fl = FloorTo(hi.X, f.StepX);
    f.MaxX = static_cast<double>(fl > lastX + f.StepX / 2.0L ? fl : CeilTo(hi.X, f.StepX));
    f.MaxY = static_cast<double>(CeilTo(hi.Y, f.StepY));
    if (!(f.MaxX > f.MinX) || !(f.MaxY > f.MinY)) return &Bitmap;  // lost to overflow
    f.Drawn = true;
    Frame = f;

    Axis ax{f.MinX, f.MaxX, f.StepX, f.PlotH, {}, {}};
    Axis ay{f.MinY, f.MaxY, f.StepY, f.PlotW, {}, {}};
    for (Axis* a : {&ax, &ay}) {
        a->Ticks = AccumulateTicks(a->Min, a->Max, a->Step, false);
        a->LabelTicks = AccumulateTicks(a->Min, a->Max, a->Step, true);
    }

    // Grid.
    painter.setPen(DistanceGridPen);
    for (double v : ax.Ticks) painter.drawLine(f.Left, f.Row(v), f.Left + f.PlotW, f.Row(v));
    painter.setPen(ValueGridPen);
    for (double v : ay.Ticks) painter.drawLine(f.Col(v), f.Top, f.Col(v), f.Top + f.PlotH);

    // The curve through the points in their order; a point that is not a finite number breaks
    // it. Repeated pixels are dropped: they draw nothing more.
    painter.setPen(CurvePen);
    QPolygon run;
    run.reserve(static_cast<int>(Points.size()));
    auto flush = [&] {
        if (run.size() == 1) run.append(run.front());
        if (!run.isEmpty()) painter.drawPolyline(run);
        run.clear();
    };
    for (const tPoint2D& p : Points) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) {
            flush();
            continue;
        }
        const QPoint q(f.Col(p.Y), f.Row(p.X));
        if (run.isEmpty() || run.back() != q) run.append(q);
    }
    flush();

    // Text is opaque on the brush colour, so later labels hide the grid and curve beneath.
    painter.setBackground(Brush);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setPen(QPen(TextColor));

    // Captions: the distance caption centred along the left side reading upward, the value
    // caption centred above the box.
    painter.setFont(CaptionFont);
    if (!XCaption.isEmpty()) {
        const int w = captionMetrics.horizontalAdvance(XCaption);
        const int x = Margin, y = f.Top + (f.PlotH - w) / 2 + w;
        TextOutRotated(painter, x, y, XCaption, 900);
        Labels.push_back({tLabelKind::XCaption, XCaption, 0, x, y, 900, w, hc, 0});
    }
    if (!YCaption.isEmpty()) {
        const int w = captionMetrics.horizontalAdvance(YCaption);
        const int x = f.Left + (f.PlotW - w) / 2, y = Margin;
        TextOutRotated(painter, x, y, YCaption, 0);
        Labels.push_back({tLabelKind::YCaption, YCaption, 0, x, y, 0, w, hc, 0});
    }

    painter.setFont(TickFont);
    DrawTickLabels(painter, ax, true, hc, ht);
    DrawTickLabels(painter, ay, false, hc, ht);
    painter.setBackgroundMode(Qt::TransparentMode);

    // The zero axes (zero clamped into the ranges) and the tick marks lie on top of everything.
    const double x0 = std::clamp(0.0, f.MinX, f.MaxX);
    const double y0 = std::clamp(0.0, f.MinY, f.MaxY);
    const int r0 = f.Row(x0), c0 = f.Col(y0);
    painter.setPen(AxisPen);
    painter.drawLine(f.Left, r0, f.Left + f.PlotW, r0);
    painter.drawLine(c0, f.Top, c0, f.Top + f.PlotH);
    for (double v : ax.Ticks) painter.drawLine(c0 - 3, f.Row(v), c0, f.Row(v));
    for (double v : ay.Ticks) painter.drawLine(f.Col(v), r0 - 3, f.Col(v), r0);
    return &Bitmap;
}

// The labels of one axis. A label that does not fit between its neighbours sends the next one
// to a second row just inside the plot box; one that does not fit even in two spacings is
// shortened to the exponent form.
void tDiagram2D::DrawTickLabels(QPainter& painter, const Axis& axis, bool distance, int hc,
                                int ht) {
    const QFontMetrics fm(TickFont, &Bitmap);
    const tPlotFrame& f = Frame;
    const int s = RoundPixel(axis.Step / (static_cast<long double>(axis.Max) - axis.Min) *
                             axis.Length);  // pixels between ticks
    bool stagger = false;
    for (double v : axis.LabelTicks) {
        QString text = TickText(v, DecimalSeparator);
        int w = fm.horizontalAdvance(text);
        int shift = 0;
        int room = s - 3, room2 = 2 * s - 3;
        if (SameValue(v, axis.Min) || SameValue(v + axis.Step, axis.Max)) {
            // Beside an end label, which is aligned to its tick rather than centred on it.
            const int w2 = fm.horizontalAdvance(TickText(v + axis.Step, DecimalSeparator));
            if (w2 > s / 2) {
                room = s / 2;
                room2 = s - 3;
            }
        }
        if (stagger) shift = AxisPen.width() / 2 + ht + 3;
        if (w <= room) {
            stagger = false;
        } else {
            stagger = !stagger;
            if (w > room2) {
                text = TickExponentText(v, DecimalSeparator);
                w = fm.horizontalAdvance(text);
            }
        }
        const bool atMin = SameValue(v, axis.Min), atMax = SameValue(v, axis.Max);
        const int band = Margin + hc + 3 + shift;  // outer edge of the label
        if (distance) {
            const long double r = f.ExactRow(v);
            const int x = band;
            const int y = RoundPixel(atMin ? r + w : atMax ? r : r + w / 2.0L);
            TextOutRotated(painter, x, y, text, 900);
            Labels.push_back({tLabelKind::DistanceTick, text, v, x, y, 900, w, ht, shift});
        } else {
            const long double c = f.ExactCol(v);
            const int x = RoundPixel(atMin ? c : atMax ? c - w : c - w / 2.0L);
            const int y = band;
            TextOutRotated(painter, x, y, text, 0);
            Labels.push_back({tLabelKind::ValueTick, text, v, x, y, 0, w, ht, shift});
        }
    }
}
