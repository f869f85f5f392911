#pragma once
// The explanation picture of page 1: a soldier-pile wall with one to four tiebacks, the retained
// soil, the excavation and the dimensions a, b (c, d, e), h and L that the inputs name. Drawn as
// line art with QPainter, so it stays sharp on paper and in a PDF.

#include <QRectF>
#include <QSizeF>

class QPainter;

// The sketch's own proportions (width x height); it is drawn into a rectangle of this shape.
inline constexpr QSizeF kExplanationSketchSize(200, 500);

// Paints the sketch for `tiebacks` levels (1 to 4; other values draw as the nearest) into
// `target`, scaled uniformly from kExplanationSketchSize. The painter's state is restored.
void PaintExplanationSketch(QPainter& painter, const QRectF& target, int tiebacks);
