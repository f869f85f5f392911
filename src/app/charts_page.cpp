#include "charts_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "diagram_picture.h"
#include "ui_helpers.h"

namespace {

// A column: a panel holding a captioned group box whose picture fills it.
QWidget* MakeColumn(QWidget* parent, const char* panelName, const QString& caption,
                    const char* pictureName, DiagramPicture** picture) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(panelName));
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(2, 2, 2, 2);
    auto* group = new QGroupBox(caption, panel);
    auto* gl = new QVBoxLayout(group);
    gl->setContentsMargins(2, 4, 2, 2);
    *picture = new DiagramPicture(group);
    (*picture)->setObjectName(QString::fromLatin1(pictureName));
    gl->addWidget(*picture);
    pl->addWidget(group);
    return panel;
}

}  // namespace

ChartsPage::ChartsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabCharts"));
    setFont(ArialPx(13));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    pnShear =
        MakeColumn(this, "pnShear", QStringLiteral("Shear"), "imgShear_Shear", &imgShear_Shear);
    pnMoment = MakeColumn(this, "pnMoment", QStringLiteral("Moment"), "imgMoment_Moment",
                          &imgMoment_Moment);
    pnSlope =
        MakeColumn(this, "pnSlope", QStringLiteral("Slope"), "imgSlope_Slope", &imgSlope_Slope);
    pnDeflection = MakeColumn(this, "pnDeflection", QStringLiteral("Deflection"),
                              "imgDeflection_Deflection", &imgDeflection_Deflection);
    h->addWidget(pnShear);
    h->addWidget(pnMoment);
    h->addWidget(pnSlope);
    h->addWidget(pnDeflection, 1);
    SetColumnWidth(200);
}

void ChartsPage::SetColumnWidth(int width) {
    for (QWidget* p : {pnShear, pnMoment, pnSlope}) p->setFixedWidth(width);
}
