#include "diagram_picture.h"

#include <QPainter>
#include <QResizeEvent>

DiagramPicture::DiagramPicture(QWidget* parent) : QWidget(parent) {}

void DiagramPicture::setImage(const QImage& image) {
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        shown_ = QImage();
    } else {
        shown_ = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = shown_.pixel(0, shown_.height() - 1);
        for (int y = 0; y < shown_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
            for (int x = 0; x < shown_.width(); ++x)
                if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
        }
    }
    update();
}

void DiagramPicture::paintEvent(QPaintEvent*) {
    if (shown_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, shown_);
}

void DiagramPicture::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (e->size() != e->oldSize()) emit resized();
}
