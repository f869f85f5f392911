// Renders the program's SVG icon into a square PNG for the desktop's fixed-size icon folders:
//     render_icon tessaline.svg 256 tessaline.png

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

// Parses the SVG, paints it onto an in-memory image and saves that, returning 1 at the first
// failed check.
int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon INPUT.svg SIZE OUTPUT.png\n");
        return 1;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    // atoi gives 0 for text with no leading number, so "abc" fails the size check below, while
    // "256px" passes as 256.
    const int size = std::atoi(argv[2]);
    if (!svg.isValid() || size <= 0) {
        std::fprintf(stderr, "render_icon: cannot read %s as an SVG picture\n", argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialized pixels; without this, areas the drawing leaves uncovered
    // would hold garbage.
    image.fill(Qt::transparent);
    {
        // The inner scope destroys the painter, ending painting before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    // The explicit format writes PNG whatever the output name's extension.
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
