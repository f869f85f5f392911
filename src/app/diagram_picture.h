#pragma once
// A picture control for a rendered diagram. It keeps its own copy of the last image given to
// it and shows it transparently: every pixel of the colour of the image's bottom-left pixel
// (the renderer's background in the margin) lets the page colour show through.

#include <QImage>
#include <QWidget>

class DiagramPicture : public QWidget {
    Q_OBJECT

  public:
    explicit DiagramPicture(QWidget* parent = nullptr);

    // Takes a copy of `image`; a null image empties the picture.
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
};
