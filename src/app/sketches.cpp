#include "sketches.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "ui_helpers.h"

namespace {

const QColor kSoil(232, 218, 190);
const QColor kSoilLine(150, 120, 80);
const QColor kSteel(62, 72, 90);
const QColor kTendon(30, 80, 150);
const QColor kGrout(160, 160, 165);
const QColor kDimension(60, 60, 60);
const QColor kLeader(140, 140, 140);

// A ground surface from x0 to x1 at y with the soil symbol (short slanted strokes) below it.
void DrawGroundLine(QPainter& p, qreal x0, qreal x1, qreal y) {
    p.setPen(QPen(kSoilLine, 1.6));
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    p.setPen(QPen(kSoilLine, 1.0));
    for (qreal x = x0 + 4; x < x1 - 2; x += 8) p.drawLine(QPointF(x, y), QPointF(x - 5, y + 5));
}

// An arrowhead at `tip`, pointing along (dx, dy).
void DrawArrowHead(QPainter& p, QPointF tip, qreal dx, qreal dy, qreal size = 6) {
    const qreal len = std::hypot(dx, dy);
    if (len <= 0) return;
    dx /= len;
    dy /= len;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - QPointF(dx * size - dy * size * 0.35, dy * size + dx * size * 0.35));
    head.lineTo(tip - QPointF(dx * size + dy * size * 0.35, dy * size - dx * size * 0.35));
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// A vertical dimension between y0 and y1 at x with ticks at both ends and the symbol beside it.
void DrawVerticalDimension(QPainter& p, qreal x, qreal y0, qreal y1, const QString& symbol,
                           const QFont& font) {
    p.setPen(QPen(kDimension, 1.0));
    p.drawLine(QPointF(x, y0), QPointF(x, y1));
    p.drawLine(QPointF(x - 4, y0), QPointF(x + 4, y0));
    p.drawLine(QPointF(x - 4, y1), QPointF(x + 4, y1));
    if (y1 - y0 > 14) {
        DrawArrowHead(p, QPointF(x, y0), 0, -1, 5);
        DrawArrowHead(p, QPointF(x, y1), 0, 1, 5);
    }
    p.setFont(font);
    const QRectF box(x + 2, (y0 + y1) / 2 - 9, 18, 18);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, symbol);
}

// A thin dashed leader from the wall out to a dimension line.
void DrawLeader(QPainter& p, qreal x0, qreal x1, qreal y) {
    QPen pen(kLeader, 0.8, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// A tieback from the wall face at (x, y) into the retained soil on the left, sloping down by
// `angle` degrees over `length` pixels: the free length, then the grouted bond zone.
void DrawTieback(QPainter& p, qreal x, qreal y, qreal length, qreal angle) {
    const qreal dx = -std::cos(qDegreesToRadians(angle));
    const qreal dy = std::sin(qDegreesToRadians(angle));
    const QPointF head(x, y);
    const QPointF bondStart = head + QPointF(dx, dy) * (length * 0.42);
    const QPointF end = head + QPointF(dx, dy) * length;
    QPen grout(kGrout, 7, Qt::SolidLine, Qt::RoundCap);
    p.setPen(grout);
    p.drawLine(bondStart, end);
    p.setPen(QPen(kTendon, 1.8));
    p.drawLine(head, end);
    // The anchor head bearing on the wall's excavation face.
    p.setPen(Qt::NoPen);
    p.setBrush(kTendon);
    p.drawRect(QRectF(x + 3, y - 5, 4, 10));
    p.setBrush(Qt::NoBrush);
}

// A pin support drawn under a point: a triangle on a hatched base.
void DrawPin(QPainter& p, QPointF at, qreal size) {
    QPainterPath tri;
    tri.moveTo(at);
    tri.lineTo(at + QPointF(-size * 0.6, size));
    tri.lineTo(at + QPointF(size * 0.6, size));
    tri.closeSubpath();
    p.setPen(QPen(kSteel, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(tri);
    p.setBrush(Qt::NoBrush);
    const qreal yb = at.y() + size + 1.5;
    p.drawLine(QPointF(at.x() - size, yb), QPointF(at.x() + size, yb));
    for (qreal x = at.x() - size + 3; x <= at.x() + size; x += 4)
        p.drawLine(QPointF(x, yb), QPointF(x - 3, yb + 3));
}

// Depths of the tiebacks as fractions of h: the cantilever a a little shorter than the spans.
std::vector<qreal> TiebackFractions(int tiebacks) {
    std::vector<qreal> f;
    const qreal total = 0.8 + tiebacks;
    for (int i = 0; i < tiebacks; ++i) f.push_back((0.8 + i) / total);
    return f;
}

}  // namespace

void PaintWallSketch(QPainter& p, const QRectF& area, int tiebacks) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal left = area.left() + 4;
    const qreal right = area.right() - 4;
    const qreal top = area.top() + 24;
    const qreal bottom = area.bottom() - 6;
    const qreal tipY = bottom - 24;
    const qreal hPx = (tipY - top) / 1.1;
    const qreal boeY = top + hPx;
    const qreal wallX = left + (right - left) * 0.48;

    // Retained soil on the left, the soil below the excavation on the right.
    p.fillRect(QRectF(left, top, wallX - left, bottom - top), kSoil);
    p.fillRect(QRectF(wallX, boeY, right - wallX, bottom - boeY), kSoil);
    DrawGroundLine(p, left, wallX, top);
    DrawGroundLine(p, wallX, right, boeY);

    // Tiebacks.
    const std::vector<qreal> levels = TiebackFractions(tiebacks);
    QFont small = ArialPx(10);
    for (size_t i = 0; i < levels.size(); ++i) {
        const qreal y = top + levels[i] * hPx;
        DrawTieback(p, wallX, y, wallX - left - 6, 15);
        p.setPen(kTendon);
        p.setFont(small);
        p.drawText(QRectF(wallX - 40, y - 17, 34, 12), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("TB %1").arg(i + 1));
    }

    // The soldier pile, pinned at its tip.
    p.setPen(Qt::NoPen);
    p.setBrush(kSteel);
    p.drawRect(QRectF(wallX - 3, top - 8, 6, tipY - top + 8));
    p.setBrush(Qt::NoBrush);
    DrawPin(p, QPointF(wallX, tipY), 7);

    // Dimensions: the chain a, b, ... down to the excavation, then h and L.
    const qreal chainX = wallX + 22;
    const qreal hX = chainX + 28;
    const qreal lX = hX + 28;
    QFont symbol = ArialPx(13, true);
    symbol.setItalic(true);
    DrawLeader(p, wallX + 8, lX + 4, top);
    std::vector<qreal> marks{top};
    for (qreal f : levels) marks.push_back(top + f * hPx);
    marks.push_back(boeY);
    for (size_t i = 1; i + 1 < marks.size(); ++i) DrawLeader(p, wallX + 8, chainX + 4, marks[i]);
    DrawLeader(p, wallX + 4, hX + 4, boeY);
    DrawLeader(p, wallX + 10, lX + 4, tipY);
    static const char* const kLetters[] = {"a", "b", "c", "d", "e"};
    for (size_t i = 0; i + 1 < marks.size(); ++i)
        DrawVerticalDimension(p, chainX, marks[i], marks[i + 1], QString::fromLatin1(kLetters[i]),
                              symbol);
    DrawVerticalDimension(p, hX, top, boeY, QStringLiteral("h"), symbol);
    DrawVerticalDimension(p, lX, top, tipY, QStringLiteral("L"), symbol);

    // Names of the two reference levels.
    p.setFont(small);
    p.setPen(kDimension);
    p.drawText(QRectF(chainX + 4, boeY + 4, hX - chainX + 10, 12), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("B.O.E."));
    p.drawText(QRectF(left, area.top() + 2, wallX - left - 6, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ground surface"));
    p.drawText(QRectF(left, bottom - 16, wallX - left - 6, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("L = 1.1 h"));
    p.restore();
}

namespace {

// The apparent earth-pressure diagram acting on a vertical beam from the left: load arrows
// under a trapezoid, tieback supports on the right, the pin at L.
void PaintBeamModel(QPainter& p, const QRectF& r, int tiebacks) {
    const qreal beamX = r.left() + r.width() * 0.55;
    const qreal top = r.top() + 10;
    const qreal tip = r.bottom() - 22;
    const qreal hPx = (tip - top) / 1.1;
    const qreal wMax = r.width() * 0.42;
    // w(x) as a fraction of the plateau: rising over the top 20 %, constant to h, falling to L.
    auto load = [&](qreal depth) {
        const qreal x = depth / hPx;
        if (x < 0.2) return 0.2 + 0.8 * x / 0.2;
        if (x <= 1.0) return 1.0;
        return 1.0 - 0.8 * (x - 1.0) / 0.1;
    };
    QPainterPath outline;
    outline.moveTo(beamX, top);
    for (qreal d = 0; d <= tip - top + 0.1; d += 2) outline.lineTo(beamX - wMax * load(d), top + d);
    outline.lineTo(beamX, tip);
    outline.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(79, 129, 189, 45));
    p.drawPath(outline);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(79, 129, 189), 1.6));
    p.drawPath(outline);
    for (qreal d = 10; d < tip - top - 4; d += 22) {
        const qreal len = wMax * load(d);
        if (len < 10) continue;
        p.drawLine(QPointF(beamX - len, top + d), QPointF(beamX - 2, top + d));
        DrawArrowHead(p, QPointF(beamX - 1, top + d), 1, 0, 6);
    }
    // The beam.
    p.setPen(QPen(kSteel, 4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(beamX, top), QPointF(beamX, tip));
    // Supports at the tiebacks: a link to a hatched anchorage on the right.
    p.setPen(QPen(kTendon, 1.6));
    for (qreal f : TiebackFractions(tiebacks)) {
        const qreal y = top + f * hPx;
        p.drawLine(QPointF(beamX + 2, y), QPointF(beamX + 26, y));
        p.drawEllipse(QPointF(beamX + 4, y), 2.2, 2.2);
        p.drawLine(QPointF(beamX + 26, y - 8), QPointF(beamX + 26, y + 8));
        for (qreal yy = y - 8; yy < y + 8; yy += 4)
            p.drawLine(QPointF(beamX + 26, yy), QPointF(beamX + 30, yy + 3));
    }
    DrawPin(p, QPointF(beamX, tip), 8);
    // The deflected shape, bulging towards the excavation between the supports.
    p.setPen(QPen(QColor(192, 80, 77), 1.6, Qt::DashLine));
    QPainterPath bent;
    const std::vector<qreal> levels = TiebackFractions(tiebacks);
    std::vector<qreal> supports{0.0};
    for (qreal f : levels) supports.push_back(f);
    supports.push_back(1.1);
    bent.moveTo(beamX - 6, top);
    for (qreal d = 0; d <= tip - top + 0.1; d += 2) {
        const qreal x = d / hPx;
        qreal bulge = 0;
        for (size_t i = 1; i < supports.size(); ++i) {
            if (x >= supports[i - 1] && x <= supports[i]) {
                const qreal s = (x - supports[i - 1]) / (supports[i] - supports[i - 1]);
                bulge = i == 1 ? -6 * (1 - s) : 12 * std::sin(s * M_PI);
            }
        }
        bent.lineTo(beamX + bulge, top + d);
    }
    p.drawPath(bent);
}

}  // namespace

void PaintHomePicture(QPainter& p, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Two panels side by side, each as tall as the page allows and no wider than it should be.
    const qreal h = area.height();
    const qreal panelW = std::min(area.width() * 0.36, h * 0.62);
    const qreal gap = std::min(area.width() * 0.08, 70.0);
    const qreal total = panelW * 2 + gap;
    const qreal x0 = area.left() + (area.width() - total) / 2;
    const QRectF section(x0, area.top(), panelW, h);
    const QRectF model(x0 + panelW + gap, area.top(), panelW, h);
    PaintWallSketch(p, section, 3);
    PaintBeamModel(p, model.adjusted(0, 24, 0, -6), 3);

    // A light arrow from the wall to its model.
    const qreal midY = area.top() + h * 0.45;
    p.setPen(QPen(QColor(120, 120, 120), 2));
    p.drawLine(QPointF(section.right() + 8, midY), QPointF(model.left() - 8, midY));
    DrawArrowHead(p, QPointF(model.left() - 6, midY), 1, 0, 9);
    p.restore();
}

SketchPicture::SketchPicture(Painter painter, QWidget* parent)
    : QWidget(parent), painter_(std::move(painter)) {}

QImage SketchPicture::render(const QSize& size) const {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    painter_(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

void SketchPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    painter_(p, QRectF(rect()));
}
