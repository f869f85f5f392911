// The five diagram renderers of the window and the pictures they draw into: the earth-pressure
// sketch of the Tieback Parameters page and the shear, moment, slope and deflection charts.

#include <QComboBox>
#include <QTabWidget>

#include "main_window.h"
#include "wall_analysis.h"
#include "charts_page.h"
#include "diagram_picture.h"
#include "diagram_renderer.h"
#include "tieback_page.h"

void TMainForm::StyleRenderer(tDiagram2D& d, const QString& yCaption) {
    d.AxisPen.setWidth(2);
    d.DistanceGridPen.setColor(QColor(192, 192, 192));
    d.ValueGridPen.setColor(QColor(192, 192, 192));
    d.CurvePen.setColor(QColor(79, 129, 189));
    d.CurvePen.setWidth(3);
    d.SetXCaption(QStringLiteral("distance, x (ft)"));
    d.SetYCaption(yCaption);
    d.CaptionFont = QFont(QStringLiteral("Arial"));
    d.CaptionFont.setPointSize(10);
    d.CaptionFont.setBold(true);
    d.TickFont = QFont(QStringLiteral("Arial"));
    d.TickFont.setPointSize(8);
}

void TMainForm::CreateRenderers() {
    // Each renderer is a named child of the window, so that it can be found by its name; the
    // window still frees them itself, in the order of creation.
    auto make = [this](const char* name) {
        auto d = std::make_unique<tDiagram2D>();
        d->setObjectName(QString::fromLatin1(name));
        d->setParent(this);
        return d;
    };
    loadingDiagram_ = make("LoadingDiagram");
    StyleRenderer(*loadingDiagram_, QStringLiteral("loading, w (kip/ft)"));
    FillEarthPressureSketch();
    DrawLoadingChart();
    shearDiagram_ = make("ShearDiagram");
    StyleRenderer(*shearDiagram_, QStringLiteral("shear, V (kip)"));
    DrawShearChart();
    momentDiagram_ = make("MomentDiagram");
    StyleRenderer(*momentDiagram_, QStringLiteral("moment, M (kip-ft)"));
    DrawMomentChart();
    slopeDiagram_ = make("SlopeDiagram");
    StyleRenderer(*slopeDiagram_, QStringLiteral("slope (radians)"));
    DrawSlopeChart();
    deflectionDiagram_ = make("DeflectionDiagram");
    StyleRenderer(*deflectionDiagram_, QStringLiteral("deflection (in)"));
    DrawDeflectionChart();

    // A picture that changes size (the page laid out for the first time, a column widened) is
    // drawn again at its new size.
    auto redraw = [this](DiagramPicture* picture, void (TMainForm::*draw)()) {
        connect(picture, &DiagramPicture::resized, this, [this, draw] {
            if (ready_) (this->*draw)();
        });
    };
    redraw(tieback_->imgEarthPressureDiagram, &TMainForm::DrawLoadingChart);
    redraw(charts_->imgShear_Shear, &TMainForm::DrawShearChart);
    redraw(charts_->imgMoment_Moment, &TMainForm::DrawMomentChart);
    redraw(charts_->imgSlope_Slope, &TMainForm::DrawSlopeChart);
    redraw(charts_->imgDeflection_Deflection, &TMainForm::DrawDeflectionChart);
    connect(pgcMain_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == kChartsPage) tabChartsShow();
    });
}

void TMainForm::DestroyRenderers() {
    loadingDiagram_.reset();
    shearDiagram_.reset();
    momentDiagram_.reset();
    slopeDiagram_.reset();
    deflectionDiagram_.reset();
}

void TMainForm::FillEarthPressureSketch() {
    if (!loadingDiagram_) return;
    loadingDiagram_->Clear();
    const tTieback_Level1* model = CurrentModel();
    if (!model) return;
    // The renderer sorts the points by depth, so points entered out of order draw in order.
    for (int i = 0; i < 4; ++i)
        loadingDiagram_->AddPoint(MakePoint2D(model->GetPressureX(i), model->GetPressureW(i)));
}

void TMainForm::DrawInto(tDiagram2D* d, DiagramPicture* picture) {
    if (!d || !picture) return;
    d->SetWidth(picture->width());
    d->SetHeight(picture->height());
    const QImage* image = d->Render();
    picture->setImage(image ? *image : QImage());
}

void TMainForm::DrawLoadingChart() {
    if (tieback_) DrawInto(loadingDiagram_.get(), tieback_->imgEarthPressureDiagram);
}
void TMainForm::DrawShearChart() {
    if (charts_) DrawInto(shearDiagram_.get(), charts_->imgShear_Shear);
}
void TMainForm::DrawMomentChart() {
    if (charts_) DrawInto(momentDiagram_.get(), charts_->imgMoment_Moment);
}
void TMainForm::DrawSlopeChart() {
    if (charts_) DrawInto(slopeDiagram_.get(), charts_->imgSlope_Slope);
}
void TMainForm::DrawDeflectionChart() {
    if (charts_) DrawInto(deflectionDiagram_.get(), charts_->imgDeflection_Deflection);
}

void TMainForm::tabChartsShow() {
    DrawLoadingChart();
    DrawShearChart();
    DrawMomentChart();
    DrawSlopeChart();
    DrawDeflectionChart();
}
