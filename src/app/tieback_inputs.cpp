// What the Tieback Parameters page does with its controls: which roll-outs show for a tieback
// count, the accordion, the table that writes each committed edit into the analysis objects,
// the unit captions, the refresh that fills the page from an object, the earth-pressure
// picture and the company logo.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "beam_shapes.h"
#include "design_results.h"
#include "design_set.h"
#include "diagram_picture.h"
#include "diagram_renderer.h"
#include "levels.h"
#include "number_format.h"
#include "project_file.h"
#include "qt_file_io.h"
#include "rollout.h"
#include "shape_search_dialog.h"
#include "soil_pressure_dialog.h"
#include "tieback_page.h"
#include "ui_helpers.h"
#include "user_settings.h"
#include "value_edit.h"

namespace {

// Default steel for each system: E and fy in ksi or MPa.
struct UnitDefaults {
    uint8_t units;
    double E;
    double fy;
};
constexpr UnitDefaults kDefaults[] = {{kUnitsUS, 29000, 50}, {kUnitsSI, 200000, 340}};

// Unit captions of the page: the label, the text before the unit, its kind, the text after.
struct InputCaption {
    QLabel* TiebackPage::*label;
    const char* before;
    Quantity unit;
    const char* after;
};
// clang-format off
constexpr InputCaption kInputCaptions[] = {
    {&TiebackPage::lbEarthPressure_LabelX,          "x (",              Quantity::Length,       ")"},
    {&TiebackPage::lbEarthPressure_LabelW,          "w (",              Quantity::LineLoad,     ")"},
    {&TiebackPage::lbProperties_LabelE,             "E (",              Quantity::Stress,       ")"},
    {&TiebackPage::lbProperties_Label_fy,           "fy (",             Quantity::Stress,       ")"},
    {&TiebackPage::lbProperties_LabelMaxDeflection, "Max Deflection (", Quantity::Deflection,   ")"},
    {&TiebackPage::lbBeamShape_LabelAw,             "Aw (",             Quantity::Area,         ")"},
    {&TiebackPage::lbBeamShape_Label_I,             "I (",              Quantity::Inertia,      ")"},
    {&TiebackPage::lbBeamShape_LabelZ,              "Z (",              Quantity::Modulus,      ")"},
    {&TiebackPage::lbBeamShape_LabelS,              "S (",              Quantity::Modulus,      ")"},
    {&TiebackPage::lbLTBCheck_LabelLb,              "(",                Quantity::BracedLength, ") Distance between braced points"},
    {&TiebackPage::lbALMCheck_LabelP,               "(",                Quantity::Force,        ")"},
    {&TiebackPage::lbALMCheck_LabelL,               "(",                Quantity::Length,       ") Unbraced Length"},
};
// clang-format on

// Project dates count days from 30 December 1899; the fraction is the time of day.
const QDate kDayZero(1899, 12, 30);
// The calendar a project date may name: 1 January 100 to 31 December 9999.
constexpr double kFirstDay = -657434;
constexpr double kLastDay = 2958465;

// The date and time of a project-file date, or an invalid QDateTime for a value that is not a
// finite day number within the calendar (a damaged or hostile file).
QDateTime DateTimeFromDays(double days) {
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay + 1) return {};
    // Before day zero the whole part counts back and the fraction still runs forward in the day.
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const QDate date = kDayZero.addDays(static_cast<qint64>(whole));
    const int ms = std::min(static_cast<int>(std::lround(fraction * 86400000.0)), 86399999);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

double DaysFromDateTime(const QDateTime& dt) {
    const double whole = static_cast<double>(kDayZero.daysTo(dt.date()));
    const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return whole < 0 ? whole - fraction : whole + fraction;
}

// The logo is the user's, not the project's: remembered in the settings with the path enclosed
// in double quotes, and restored at every start.
const QString kLogoKey = QStringLiteral("LogoFile");

QSettings LogoSettings() {
    return QSettings(QStringLiteral("Velmora"), QStringLiteral("Vorlund"));
}

}  // namespace

TiebackPage::~TiebackPage() = default;

// --- binding the edits -------------------------------------------------------------------------

void TiebackPage::BindInputs() {
    using M = tTieback_Level1;
    const auto span = [](int k) { return [k](M& m, double v) { m.SetSpanHeight(k, v); }; };
    const auto angle = [](int k) { return [k](M& m, double v) { m.SetTiebackAngle(k, v); }; };
    // Any earth-pressure edit writes the whole diagram as the page shows it: the depths of
    // the current count go to the counts whose geometry differs too.
    const auto pressure = [this](M& m, double) {
        m.SetPressureX(1, veEarthPressure_x[1]->value());
        m.SetPressureX(2, veEarthPressure_x[2]->value());
        for (int i = 0; i < 4; ++i) m.SetPressureW(i, veEarthPressure_w[i]->value());
    };
    // Each count has its own Geometry and Tieback Data roll-out; an edit of one writes into
    // every object that has the input, so a change of count keeps it.
    for (const GeometryInputs& g : geometry) {
        bindings_.push_back({g.a, [](M& m, double v) { m.SetGeomA(v); }, 1, Binding::Geometry});
        bindings_.push_back({g.b, span(1), 1, Binding::Geometry});
        bindings_.push_back({g.c, span(2), 2, Binding::Geometry});
        bindings_.push_back({g.d, span(3), 3, Binding::Geometry});
        bindings_.push_back({g.e, span(4), 4, Binding::Geometry});
    }
    for (const TiebackInputs& d : tiebackData)
        for (int k = 1; k <= 4; ++k)
            bindings_.push_back({d.angle[k - 1], angle(k), k, Binding::None});
    // x0 and x3 are derived from the geometry and take no typing.
    for (ValueEdit* e : {veEarthPressure_x[1], veEarthPressure_x[2], veEarthPressure_w[0],
                         veEarthPressure_w[1], veEarthPressure_w[2], veEarthPressure_w[3]})
        bindings_.push_back({e, pressure, 1, Binding::Pressure});
    const Binding shared[] = {
        {veProperties_E, [](M& m, double v) { m.SetE(v); }, 1, Binding::None},
        {veProperties_fy, [](M& m, double v) { m.SetFy(v); }, 1, Binding::None},
        {veProperties_MaxDeflection, [](M& m, double v) { m.SetMaxDeflection(v); }, 1,
         Binding::None},
        {veLTBCheck_Lb, [](M& m, double v) { m.SetLb(v); }, 1, Binding::None},
        {veLTBCheck_Cb, [](M& m, double v) { m.SetCb(v); }, 1, Binding::None},
        {veALMCheck_P, [](M& m, double v) { m.SetAxialLoad(v); }, 1, Binding::None},
        {veALMCheck_L, [](M& m, double v) { m.SetUnbracedLength(v); }, 1, Binding::None},
        {veALMCheck_K, [](M& m, double v) { m.SetK(v); }, 1, Binding::None},
    };
    bindings_.insert(bindings_.end(), std::begin(shared), std::end(shared));
    // Edits a count lacks (c, d, e and the angles beyond it) are not on its roll-outs.
    std::erase_if(bindings_, [](const Binding& b) { return b.edit == nullptr; });
}

void TiebackPage::ConnectInputs() {
    BindInputs();
    for (const Binding& b : bindings_)
        connect(b.edit, &ValueEdit::valueChanged, this, [this, &b] { ValueCommitted(b); });
    connect(cbTiebackLevel, &QComboBox::currentIndexChanged, this, [this] {
        cbTiebackLevelChange();
        MarkEdited();
    });
    connect(cbUnitSystem_SelectUnitSystem, &QComboBox::currentIndexChanged, this, [this] {
        cbUnitSystem_SelectUnitSystemChange();
        MarkEdited();
    });
    connect(cbBeamShape_SelectBeamShape, &QComboBox::currentIndexChanged, this, [this] {
        cbBeamShape_SelectBeamShapeChange();
        MarkEdited();
    });
    for (Rollout* r : rollouts)
        connect(r, &Rollout::expanded, this, [this, r] { CollapseOtherRollouts(r); });

    // The project information is part of the project; the report footer is the user's.
    for (QLineEdit* e :
         {eInfo_DesignedBy, eInfo_Organization, eInfo_Project, eInfo_JobNum, eInfo_Client})
        connect(e, &QLineEdit::textChanged, this, &TiebackPage::MarkEdited);
    connect(dpInfo_Date, &QDateTimeEdit::dateTimeChanged, this, &TiebackPage::MarkEdited);
    connect(eInfo_ReportFooter, &QLineEdit::editingFinished, this,
            [this] { UserSettings::SetReportFooterSetting(eInfo_ReportFooter->text()); });
    connect(btnInfo_LoadLogo, &QPushButton::clicked, this, &TiebackPage::btnInfo_LoadLogoClick);
    connect(btnBeamShape_Lightest, &QPushButton::clicked, this,
            &TiebackPage::btnBeamShape_LightestClick);
    connect(btnEarthPressure_FromSoil, &QPushButton::clicked, this,
            &TiebackPage::btnEarthPressure_FromSoilClick);
    connect(imgInfo_LogoThumb, &ClickLabel::clicked, this, &TiebackPage::imgInfo_LogoThumbClick);
}

void TiebackPage::ValueCommitted(const Binding& b) {
    if (!started_) return;
    // The refresh writes the edits of the current object; the inputs the counts share then
    // spread from it to the other objects, while geometry and earth pressure stay each
    // object's own.
    if (refreshing_ && b.follow != Binding::None) return;
    const double v = b.edit->value();
    designs_.ForEachFrom(b.firstLevel, [&](tTieback_Level1& m) { b.write(m, v); });
    if (b.follow == Binding::Geometry) UpdateGeometry(CountIndex());
    if (b.follow == Binding::Pressure) RefreshInputs(CountIndex());
    MarkEdited();
}

void TiebackPage::MarkEdited() {
    // The program's own writes (the refresh, a project being opened) are not the user's edits.
    if (started_ && !refreshing_) emit edited();
}

// --- tieback count and roll-outs -------------------------------------------------------------

int TiebackPage::CountIndex() const {
    return cbTiebackLevel->currentIndex();
}

tTieback_Level1* TiebackPage::CurrentModel() const {
    return designs_.Model(CountIndex());
}

void TiebackPage::SelectCount(int index) {
    QSignalBlocker block(cbTiebackLevel);
    cbTiebackLevel->setCurrentIndex(index);
}

void TiebackPage::cbTiebackLevelChange() {
    const int index = CountIndex();
    ShowLevelInputs(index);
    for (int i = 0; i < 4; ++i) imgExplanation[i]->setVisible(i == index);
    if (index >= 0 && index < 4) geometry[index].rollout->expand();
    RefreshInputs(index);
}

void TiebackPage::ShowLevelInputs(int index) {
    for (int i = 0; i < 4; ++i) {
        geometry[i].rollout->setVisible(i == index);
        tiebackData[i].rollout->setVisible(i == index);
    }
    // Each roll-out in turn goes to the top of the stack, so the stack ends in stacking order.
    for (auto r = rollouts.rbegin(); r != rollouts.rend(); ++r) {
        rolloutStack->removeWidget(*r);
        rolloutStack->insertWidget(0, *r);
    }
    RelayoutStack();
}

void TiebackPage::CollapseOtherRollouts(Rollout* opened) {
    // Collapsing raises no `expanded`, but an expand from inside would come back here.
    if (collapsingRollouts_) return;
    collapsingRollouts_ = true;
    for (Rollout* r : rollouts)
        if (r != opened) r->collapse();
    collapsingRollouts_ = false;
}

void TiebackPage::UpdateGeometry(int index) {
    tTieback_Level1* m = designs_.Model(index);
    if (!m) return;
    // The earth-pressure diagram follows the geometry: the top point at the top of the wall,
    // the plateau from the first tieback to the bottom of excavation, the end at L.
    m->SetPressureX(0, 0);
    m->SetPressureX(1, m->GeomA());
    m->SetPressureX(2, m->GetShoredHeight());
    m->SetPressureX(3, m->GetTotalLength());
    if (!refreshing_) RefreshInputs(index);
}

// --- beam shape and unit system ------------------------------------------------------------------

void TiebackPage::cbBeamShape_SelectBeamShapeChange() {
    const int index = cbBeamShape_SelectBeamShape->currentIndex();
    if (started_) designs_.ForEachFrom(1, [index](tTieback_Level1& m) { m.SetShapeIndex(index); });
    const tBeamShapes* list = designs_.Shapes(cbUnitSystem_SelectUnitSystem->currentIndex());
    const tBeamShape* row = list ? list->Items(index) : nullptr;
    if (!row) {
        for (QLabel* l : {lbBeamShape_Aw, lbBeamShape_I, lbBeamShape_Z, lbBeamShape_S}) l->clear();
        return;
    }
    const char sep = LocaleDecimalSeparator();
    lbBeamShape_Aw->setText(QString::fromStdString(FormatGeneral(row->GetWebArea(), 15, sep)));
    lbBeamShape_I->setText(
        QString::fromStdString(VariantToText(row->GetColumn(tBeamShape::kIx), sep)));
    lbBeamShape_Z->setText(
        QString::fromStdString(VariantToText(row->GetColumn(tBeamShape::kZx), sep)));
    lbBeamShape_S->setText(
        QString::fromStdString(VariantToText(row->GetColumn(tBeamShape::kSx), sep)));
}

void TiebackPage::cbUnitSystem_SelectUnitSystemChange() {
    if (!started_) return;
    const int index = cbUnitSystem_SelectUnitSystem->currentIndex();
    if (index == 0 || index == 1) {
        // Nothing is converted: only the flag and the default steel of the system change.
        const UnitDefaults& d = kDefaults[index];
        designs_.ForEachFrom(1, [&d](tTieback_Level1& m) { m.SetUnitSystem(d.units); });
        designs_.ForEachFrom(1, [&d](tTieback_Level1& m) { m.SetE(d.E); });
        designs_.ForEachFrom(1, [&d](tTieback_Level1& m) { m.SetFy(d.fy); });
    }
    ApplyUnitLabels(index);
}

void TiebackPage::ApplyUnitLabels(int index) {
    if (index == 0 || index == 1) {
        ShowUnitCaptions(index);
        FillShapeSelector(designs_.Shapes(index));
    }
    RefreshInputs(CountIndex());
}

void TiebackPage::ShowUnitCaptions(int index) {
    const uint8_t units = index == 0 ? kUnitsUS : kUnitsSI;
    for (const InputCaption& c : kInputCaptions)
        (this->*c.label)
            ->setText(QString::fromUtf8(c.before) + QString::fromUtf8(UnitText(c.unit, units)) +
                      QString::fromUtf8(c.after));
    if (loadingDiagram_) {
        loadingDiagram_->SetXCaption(QString::fromStdString(DepthCaption(units)));
        loadingDiagram_->SetYCaption(
            QString::fromStdString(DiagramCaption(DiagramId::Loading, units)));
    }
    emit unitsShown(index);
}

void TiebackPage::FillShapeSelector(const tBeamShapes* list) {
    QComboBox* cb = cbBeamShape_SelectBeamShape;
    QSignalBlocker block(cb);
    cb->clear();
    if (!list) return;
    const char sep = LocaleDecimalSeparator();
    QStringList names;
    names.reserve(list->Count());
    for (int i = 0; i < list->Count(); ++i)
        names << QString::fromStdString(
            VariantToText(list->Items(i)->GetColumn(tBeamShape::kDesignation), sep));
    cb->addItems(names);
    cb->setCurrentIndex(-1);
}

// --- design aids --------------------------------------------------------------------------------

void TiebackPage::btnBeamShape_LightestClick() {
    const tTieback_Level1* m = CurrentModel();
    if (!started_ || !m) return;
    auto* dialog = new ShapeSearchDialog(CopyDesign(*m), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ShapeSearchDialog::shapeChosen, this,
            [this](int index) { cbBeamShape_SelectBeamShape->setCurrentIndex(index); });
    dialog->open();
}

void TiebackPage::btnEarthPressure_FromSoilClick() {
    const tTieback_Level1* m = CurrentModel();
    if (!started_ || !m) return;
    auto* dialog = new SoilPressureDialog(EnvelopeGeometryOf(*m), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::optional<SoilPressure>& p = dialog->Pressure();
        if (!p) return;
        // x0 = 0 and x3 = L stay where the geometry puts them.
        veEarthPressure_x[1]->setValue(p->Points[1].X);
        veEarthPressure_x[2]->setValue(p->Points[2].X);
        for (int i = 0; i < 4; ++i)
            veEarthPressure_w[i]->setValue(p->Points[static_cast<size_t>(i)].W);
    });
    dialog->open();
}

// --- start and refresh ---------------------------------------------------------------------------

void TiebackPage::Start() {
    FillShapeSelector(designs_.ShapesUS());
    cbBeamShape_SelectBeamShapeChange();
    SelectCount(0);
    RefreshInputs(0);
    CreateLoadingDiagram();
    {
        QSignalBlocker block(cbUnitSystem_SelectUnitSystem);
        cbUnitSystem_SelectUnitSystem->setCurrentIndex(0);
    }
    // The captions of the window are written here, from the unit table, and nowhere else.
    ShowUnitCaptions(0);
    cbTiebackLevelChange();
    rolloutUnitSystem->expand();
    pnRolloutsHolder->adjustSize();
    LoadLogoSetting();
    eInfo_ReportFooter->setText(UserSettings::ReportFooterSetting());
    eInfo_ReportFooter->setPlaceholderText(UserSettings::DefaultReportFooter());
    started_ = true;
}

void TiebackPage::RefreshInputs(int index) {
    tTieback_Level1* m = designs_.Model(index);
    if (!m) return;
    refreshing_ = true;
    const auto done = qScopeGuard([this] { refreshing_ = false; });

    // The selector mirrors the object's unit flag; its handler does not run for this.
    {
        QSignalBlocker block(cbUnitSystem_SelectUnitSystem);
        switch (m->UnitSystem()) {
            case kUnitsUS:
                cbUnitSystem_SelectUnitSystem->setCurrentIndex(0);
                break;
            case kUnitsSI:
                cbUnitSystem_SelectUnitSystem->setCurrentIndex(1);
                break;
            case 0:
                cbUnitSystem_SelectUnitSystem->setCurrentIndex(-1);
                break;
            default:
                break;
        }
    }

    const GeometryInputs& g = geometry[index];
    g.a->setValue(m->GeomA());
    g.b->setValue(m->GeomB());
    // The heights below tieback 2..4 of the counts that have them (c, d, e).
    ValueEdit* const below[] = {g.c, g.d, g.e};
    for (int k = 2; k <= m->TiebackCount(); ++k) below[k - 2]->setValue(m->SpanHeight(k));
    g.h->setValue(m->GetShoredHeight());
    g.L->setValue(m->GetTotalLength());

    for (int i = 0; i < 4; ++i) {
        veEarthPressure_x[i]->setValue(m->GetPressureX(i));
        veEarthPressure_w[i]->setValue(m->GetPressureW(i));
    }

    veProperties_E->setValue(m->ElasticModulus());
    veProperties_fy->setValue(m->YieldStress());
    veProperties_MaxDeflection->setValue(m->MaxDeflection());
    veLTBCheck_Lb->setValue(m->Lb());
    veLTBCheck_Cb->setValue(m->Cb());
    veALMCheck_P->setValue(m->AxialLoad());
    veALMCheck_L->setValue(m->UnbracedLength());
    veALMCheck_K->setValue(m->K());

    {
        QSignalBlocker block(cbBeamShape_SelectBeamShape);
        cbBeamShape_SelectBeamShape->setCurrentIndex(m->ShapeIndex());
    }
    cbBeamShape_SelectBeamShapeChange();

    const TiebackInputs& d = tiebackData[index];
    for (int k = 1; k <= m->TiebackCount(); ++k) d.angle[k - 1]->setValue(m->TiebackAngle(k));

    FillEarthPressureSketch();
    DrawLoadingChart();
}

ProjectInfo TiebackPage::Info() const {
    ProjectInfo info;
    info.DesignedBy = eInfo_DesignedBy->text().toStdString();
    info.Organization = eInfo_Organization->text().toStdString();
    info.Date = DaysFromDateTime(dpInfo_Date->dateTime());
    info.Project = eInfo_Project->text().toStdString();
    info.JobNumber = eInfo_JobNum->text().toStdString();
    info.Client = eInfo_Client->text().toStdString();
    return info;
}

void TiebackPage::SetInfo(const ProjectInfo& info) {
    eInfo_DesignedBy->setText(QString::fromStdString(info.DesignedBy));
    eInfo_Organization->setText(QString::fromStdString(info.Organization));
    // A date outside the calendar leaves the picker as it was.
    const QDateTime date = DateTimeFromDays(info.Date);
    if (date.isValid()) dpInfo_Date->setDateTime(date);
    eInfo_Project->setText(QString::fromStdString(info.Project));
    eInfo_JobNum->setText(QString::fromStdString(info.JobNumber));
    eInfo_Client->setText(QString::fromStdString(info.Client));
}

// --- the earth-pressure picture
// -------------------------------------------------------------------

void TiebackPage::CreateLoadingDiagram() {
    loadingDiagram_ = MakeWindowDiagram(DiagramId::Loading, this);
    FillEarthPressureSketch();
    DrawLoadingChart();
    // A picture that changes size (the page laid out for the first time) is drawn again.
    connect(imgEarthPressureDiagram, &DiagramPicture::resized, this, [this] {
        if (started_) DrawLoadingChart();
    });
}

void TiebackPage::FillEarthPressureSketch() {
    if (!loadingDiagram_) return;
    loadingDiagram_->Clear();
    const tTieback_Level1* model = CurrentModel();
    if (!model) return;
    // The renderer sorts the points by depth, so points entered out of order draw in order.
    for (int i = 0; i < 4; ++i)
        loadingDiagram_->AddPoint(MakePoint2D(model->GetPressureX(i), model->GetPressureW(i)));
}

void TiebackPage::DrawLoadingChart() {
    DrawDiagramInto(loadingDiagram_.get(), imgEarthPressureDiagram);
}

void TiebackPage::ShowLoading(const DesignDiagram& loading) {
    if (!loadingDiagram_) return;
    FillDiagram(*loadingDiagram_, loading);
    DrawLoadingChart();
}

// --- the company logo
// ------------------------------------------------------------------------------

bool TiebackPage::HasLogo() const {
    // The thumbnail's own state, not whether its roll-out happens to be open.
    return !imgInfo_LogoThumb->isHidden();
}

bool TiebackPage::ShowLogo(const QString& path) {
    ClickLabel* thumb = imgInfo_LogoThumb;
    thumb->show();
    QImage image;
    // Never blocks: a remembered path that now names a FIFO or a device is refused unread.
    if (!path.isEmpty()) image = ReadPictureFile(path);
    if (image.isNull()) {
        thumb->clear();
        thumb->hide();
        return false;
    }
    thumb->setPixmap(QPixmap::fromImage(
        image.scaled(thumb->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    logoImage_ = image;
    return true;
}

void TiebackPage::LoadLogoSetting() {
    logoPath_.clear();
    {
        QSettings settings = LogoSettings();
        if (settings.contains(kLogoKey)) {
            // The first and last characters are the enclosing quotes; they are dropped
            // unchecked, so a value written by hand without them loses two characters.
            const QString stored = settings.value(kLogoKey).toString();
            logoPath_ = stored.size() >= 2 ? stored.mid(1, stored.size() - 2) : QString();
        }
    }
    logoDialog_.fileName = logoPath_;
    if (!ShowLogo(logoPath_)) {
        // A logo that has gone or cannot be read: none, without a message; the setting stays.
        logoPath_.clear();
        logoDialog_.fileName.clear();
        logoImage_ = QImage();
    }
}

void TiebackPage::btnInfo_LoadLogoClick() {
    const QString path = dialogs_.ChoosePictureFile(window(), logoDialog_);
    if (path.isEmpty()) return;
    if (!ShowLogo(path)) {
        // Not a picture: no logo until another is chosen; the remembered one stays remembered.
        logoDialog_.fileName.clear();
        return;
    }
    logoPath_ = path;
    logoDialog_.fileName = path;
    QSettings settings = LogoSettings();
    settings.setValue(kLogoKey, QLatin1Char('"') + path + QLatin1Char('"'));
}

void TiebackPage::imgInfo_LogoThumbClick() {
    if (!HasLogo()) return;
    dialogs_.ShowPicture(window(), QStringLiteral("Logo Preview"), logoImage_);
}
