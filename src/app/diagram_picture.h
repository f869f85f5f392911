#pragma once
// A picture control for a rendered diagram. It keeps its own copy of the last image given to
// it and shows it transparently: every pixel of the colour of the image's bottom-left pixel
// (the renderer's background in the margin) lets the page colour show through.

#include <QImage>
#include <QWidget>
#include <memory>

class tDiagram2D;
struct DesignDiagram;
enum class DiagramId;

class DiagramPicture : public QWidget {
    Q_OBJECT

  public:
    explicit DiagramPicture(QWidget* parent = nullptr);

    // Takes a copy of `image`; a null image empties the picture. The same image again (the same
    // QImage data, unchanged since) keeps the copy already made.
    void setImage(const QImage& image);
    void clear() { setImage(QImage()); }
    // The picture as shown: the copy with its background made transparent (null when empty).
    const QImage& image() const { return shown_; }

  signals:
    // The control changed size, so its picture should be drawn again at the new size.
    void resized();

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    QImage shown_;
    qint64 source_ = 0;  // cacheKey of the image the copy was made from
};

// A renderer in the window's style for one of the five diagrams, captioned in US units until
// the unit captions are applied, a named child of `parent` (so that it can be found by name)
// that its owner frees.
std::unique_ptr<tDiagram2D> MakeWindowDiagram(DiagramId id, QObject* parent);
// Replaces the renderer's points by a sampled diagram, point by point in index order: at a
// support the two values of the jump keep their order.
void FillDiagram(tDiagram2D& renderer, const DesignDiagram& diagram);
// Renders at the size of the picture and gives the picture a copy; nothing while either is
// missing.
void DrawDiagramInto(tDiagram2D* renderer, DiagramPicture* picture);
