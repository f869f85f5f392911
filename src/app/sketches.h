#pragma once
// The window's drawings: the explanation sketch of a wall with one to four tiebacks (the same
// drawing the report prints) and the picture of the Home page. Both are drawn with QPainter at
// whatever size their control has, on a transparent ground.

#include <QRectF>
#include <QWidget>
#include <functional>

class QPainter;

// The part of the explanation sketch that holds the drawing (in the sketch's own units), the
// same for every tieback count; the empty band the report keeps free is left out.
QRectF ExplanationSketchBounds();
// Draws the explanation sketch of `tiebacks` levels as large as `area` allows, undistorted,
// centred (at the top of `area` when `top`), and without its empty margins; returns the
// rectangle it filled.
QRectF PaintWindowExplanation(QPainter& p, const QRectF& area, int tiebacks, bool top = false);

// The Home page picture: a tied-back excavation beside the beam model that the program solves.
void PaintHomePicture(QPainter& p, const QRectF& area);

// A control that draws itself with a painting function, scaled to its current size.
class SketchPicture : public QWidget {
  public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    explicit SketchPicture(Painter painter, QWidget* parent = nullptr);
    // The drawing at a given size, for a screenshot or a report.
    QImage render(const QSize& size) const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Painter painter_;
};
