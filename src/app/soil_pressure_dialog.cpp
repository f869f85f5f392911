#include "soil_pressure_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "beam_shapes.h"
#include "design_results.h"
#include "diagram_picture.h"
#include "diagram_renderer.h"
#include "input_rules.h"
#include "number_format.h"
#include "ui_helpers.h"
#include "unit_texts.h"
#include "value_edit.h"

namespace {

QString Unit(Quantity q, uint8_t units) {
    return QString::fromUtf8(UnitText(q, units));
}

ValueEdit* AddRow(QFormLayout* form, const QString& label, const char* name, double value) {
    auto* e = new ValueEdit;
    e->setObjectName(QLatin1String(name));
    e->setValue(value);
    form->addRow(label, e);
    return e;
}

}  // namespace

SoilPressureDialog::SoilPressureDialog(const EnvelopeGeometry& wall, QWidget* parent)
    : QDialog(parent), wall_(wall) {
    setObjectName(QStringLiteral("SoilPressureDialog"));
    setWindowTitle(QStringLiteral("Earth Pressure from the Soil"));
    setFont(ArialPx(13));
    const uint8_t u = wall.UnitSystem;
    const bool us = u == kUnitsUS;
    auto* page = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    page->addLayout(left);

    auto* top = new QFormLayout;
    cbSoil_Method = new QComboBox;
    cbSoil_Method->setObjectName(QStringLiteral("cbSoil_Method"));
    cbSoil_Method->addItems(
        {QStringLiteral("Sand"), QStringLiteral("Stiff to hard fissured clay")});
    top->addRow(QStringLiteral("Soil"), cbSoil_Method);
    veSoil_UnitWeight =
        AddRow(top, QStringLiteral("Unit weight γ (%1)").arg(Unit(Quantity::UnitWeight, u)),
               "veSoil_UnitWeight", us ? 120 : 19);
    veSoil_Spacing =
        AddRow(top, QStringLiteral("Pile spacing s (%1)").arg(Unit(Quantity::Length, u)),
               "veSoil_Spacing", us ? 8 : 2.5);
    veSoil_Surcharge =
        AddRow(top, QStringLiteral("Surcharge q (%1)").arg(Unit(Quantity::Surcharge, u)),
               "veSoil_Surcharge", 0);
    left->addLayout(top);

    sandRows_ = new QWidget;
    auto* sand = new QFormLayout(sandRows_);
    sand->setContentsMargins(0, 0, 0, 0);
    veSoil_FrictionAngle =
        AddRow(sand, QStringLiteral("Friction angle φ (°)"), "veSoil_FrictionAngle", 32);
    veSoil_Ka = AddRow(sand, QStringLiteral("Ka (0: from φ)"), "veSoil_Ka", 0);
    left->addWidget(sandRows_);
    clayRows_ = new QWidget;
    auto* clay = new QFormLayout(clayRows_);
    clay->setContentsMargins(0, 0, 0, 0);
    veSoil_ClayFactor =
        AddRow(clay, QStringLiteral("Clay factor k (0.1 to 0.6)"), "veSoil_ClayFactor", 0.3);
    veSoil_Kq = AddRow(clay, QStringLiteral("Surcharge coefficient Kq"), "veSoil_Kq", 0.5);
    left->addWidget(clayRows_);

    points_ = new QLabel;
    points_->setObjectName(QStringLiteral("lbSoil_Points"));
    points_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left->addWidget(points_);
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("lbSoil_Message"));
    message_->setWordWrap(true);
    message_->setMinimumWidth(320);
    left->addWidget(message_);
    auto* note = new QLabel(QStringLiteral(
        "The lower part of the trapezoid is carried to the end of the analysis beam L instead of "
        "the bottom of the excavation H, as the diagram's last point sits at L: a little more "
        "load, on the safe side."));
    note->setWordWrap(true);
    note->setMaximumWidth(340);
    left->addWidget(note);
    left->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("btnSoil_OK"));
    left->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    image_ = new DiagramPicture;
    image_->setObjectName(QStringLiteral("imgSoil_Diagram"));
    image_->setMinimumSize(240, 380);
    page->addWidget(image_, 1);
    picture_ = MakeWindowDiagram(DiagramId::Loading, this);
    picture_->setObjectName(QStringLiteral("SoilDiagram"));
    picture_->SetXCaption(QString::fromStdString(DepthCaption(u)));
    picture_->SetYCaption(QString::fromStdString(DiagramCaption(DiagramId::Loading, u)));
    connect(image_, &DiagramPicture::resized, this, &SoilPressureDialog::DrawPicture);

    connect(cbSoil_Method, &QComboBox::currentIndexChanged, this, &SoilPressureDialog::Update);
    for (ValueEdit* e : {veSoil_UnitWeight, veSoil_FrictionAngle, veSoil_Ka, veSoil_ClayFactor,
                         veSoil_Kq, veSoil_Surcharge, veSoil_Spacing}) {
        connect(e, &ValueEdit::valueChanged, this, &SoilPressureDialog::Update);
        connect(e, &ValueEdit::validityChanged, this, &SoilPressureDialog::Update);
    }
    Update();
}

SoilPressureDialog::~SoilPressureDialog() = default;

void SoilPressureDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    DrawPicture();
}

SoilInputs SoilPressureDialog::Inputs() const {
    SoilInputs s;
    s.Soil = cbSoil_Method->currentIndex() == 1 ? SoilKind::Clay : SoilKind::Sand;
    s.UnitWeight = veSoil_UnitWeight->value();
    s.FrictionAngle = veSoil_FrictionAngle->value();
    if (veSoil_Ka->value() != 0) s.Ka = veSoil_Ka->value();
    s.ClayFactor = veSoil_ClayFactor->value();
    s.Kq = veSoil_Kq->value();
    s.Surcharge = veSoil_Surcharge->value();
    s.Spacing = veSoil_Spacing->value();
    return s;
}

QString SoilPressureDialog::Message() const {
    return message_->text();
}

void SoilPressureDialog::Update() {
    const bool clay = cbSoil_Method->currentIndex() == 1;
    sandRows_->setVisible(!clay);
    clayRows_->setVisible(clay);
    const char sep = LocaleDecimalSeparator();
    const uint8_t u = wall_.UnitSystem;
    // A field whose text is not a number holds no value of the user's: nothing is built from
    // the number it showed before.
    QString refused;
    for (const ValueEdit* e : {veSoil_UnitWeight, veSoil_FrictionAngle, veSoil_Ka,
                               veSoil_ClayFactor, veSoil_Kq, veSoil_Surcharge, veSoil_Spacing})
        if (e->isVisibleTo(this) && !e->isValid() && refused.isEmpty()) refused = e->problem();
    if (!refused.isEmpty()) {
        pressure_.reset();
        message_->setText(refused);
    } else {
        try {
            pressure_ = SoilPressureFor(Inputs(), wall_);
            message_->clear();
        } catch (const InputError& e) {
            pressure_.reset();
            message_->setText(QString::fromStdString(e.Message(sep)));
        }
    }
    ok_->setEnabled(pressure_.has_value());
    picture_->Clear();
    if (!pressure_) {
        points_->clear();
    } else {
        const auto g = [sep](double v) { return QString::fromStdString(FormatGeneral(v, 4, sep)); };
        QString text =
            QStringLiteral("<table cellspacing=4><tr><th></th><th>x (%1)</th><th>w (%2)</th></tr>")
                .arg(Unit(Quantity::Length, u), Unit(Quantity::LineLoad, u));
        for (int i = 0; i < 4; ++i) {
            const PressurePoint& p = pressure_->Points[static_cast<size_t>(i)];
            text +=
                QStringLiteral("<tr><td>%1</td><td align=right>%2</td><td align=right>%3</td></tr>")
                    .arg(i)
                    .arg(g(p.X), g(p.W));
            picture_->AddPoint(MakePoint2D(p.X, p.W));
        }
        text += QStringLiteral("</table>");
        if (!clay) text += QStringLiteral("Ka = %1<br>").arg(g(pressure_->Ka));
        text += QStringLiteral("P = %1 %2, p = %3 %4")
                    .arg(g(pressure_->TotalLoad), Unit(Quantity::LineLoad, u),
                         g(pressure_->Ordinate), Unit(Quantity::SoilPressure, u));
        points_->setText(text);
    }
    DrawPicture();
}

void SoilPressureDialog::DrawPicture() {
    DrawDiagramInto(picture_.get(), image_);
}
