// The window's diagram renderers: their style, their points and drawing them into a picture.

#include <QFont>

#include "design_results.h"
#include "diagram_picture.h"
#include "diagram_renderer.h"

namespace {

const char* const kRendererNames[] = {"LoadingDiagram", "ShearDiagram", "MomentDiagram",
                                      "SlopeDiagram", "DeflectionDiagram"};

}  // namespace

std::unique_ptr<tDiagram2D> MakeWindowDiagram(DiagramId id, QObject* parent) {
    auto d = std::make_unique<tDiagram2D>();
    d->setObjectName(QString::fromLatin1(kRendererNames[static_cast<int>(id)]));
    d->setParent(parent);
    d->AxisPen.setWidth(2);
    d->DistanceGridPen.setColor(QColor(192, 192, 192));
    d->ValueGridPen.setColor(QColor(192, 192, 192));
    d->CurvePen.setColor(QColor(79, 129, 189));
    d->CurvePen.setWidth(3);
    d->SetXCaption(QString::fromStdString(DepthCaption(kUnitsUS)));
    d->SetYCaption(QString::fromStdString(DiagramCaption(id, kUnitsUS)));
    d->CaptionFont = QFont(QStringLiteral("Arial"));
    d->CaptionFont.setPointSize(10);
    d->CaptionFont.setBold(true);
    d->TickFont = QFont(QStringLiteral("Arial"));
    d->TickFont.setPointSize(8);
    return d;
}

void FillDiagram(tDiagram2D& renderer, const DesignDiagram& diagram) {
    renderer.Clear();
    for (const DiagramPoint& p : diagram.Points) renderer.AddPoint(MakePoint2D(p.X, p.Value));
}

void DrawDiagramInto(tDiagram2D* renderer, DiagramPicture* picture) {
    if (!renderer || !picture) return;
    renderer->SetWidth(picture->width());
    renderer->SetHeight(picture->height());
    const QImage* image = renderer->Render();
    picture->setImage(image ? *image : QImage());
}
