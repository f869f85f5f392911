#pragma once
// The window's own drawings: the explanation sketch of a wall with one to four tiebacks that
// names the geometry letters, and the picture of the Home page. Both are drawn with QPainter at
// whatever size their control has, on a transparent ground.

#include <QRectF>
#include <QWidget>
#include <functional>

class QPainter;

// A wall with `tiebacks` levels: retained soil, excavation, the soldier pile pinned at L, the
// tiebacks with their bonded zones, and the dimensions a, b (c, d, e), h and L.
void PaintWallSketch(QPainter& p, const QRectF& area, int tiebacks);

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
