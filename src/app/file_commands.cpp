// The File commands New, Open and Save, the project file's way into and out of the window, and
// the connections of the window's commands (menu, buttons, logo).

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <cmath>
#include <exception>

#include "main_window.h"
#include "levels.h"
#include "project_model.h"
#include "project_session.h"
#include "recent_files.h"
#include "results_page.h"
#include "tieback_page.h"
#include "ui_helpers.h"
#include "user_settings.h"

namespace {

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

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

void TMainForm::ConnectCommands() {
    connect(new1_, &QAction::triggered, this, &TMainForm::New1Click);
    connect(open1_, &QAction::triggered, this, &TMainForm::Open1Click);
    connect(save1_, &QAction::triggered, this, &TMainForm::Save1Click);
    connect(exit1_, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(tieback_->btnTieback1_Calculate, &QPushButton::clicked, this,
            &TMainForm::btnTieback1_CalculateClick);
    connect(exportPdf1_, &QAction::triggered, this, &TMainForm::ExportPdf1Click);
    connect(tieback_->btnTieback1_Print, &QPushButton::clicked, this,
            &TMainForm::btnTieback1_PrintClick);
    connect(results_->btnResults_Print, &QPushButton::clicked, this,
            &TMainForm::btnTieback1_PrintClick);
    connect(tieback_->btnInfo_LoadLogo, &QPushButton::clicked, this,
            &TMainForm::btnInfo_LoadLogoClick);
    connect(tieback_->imgInfo_LogoThumb, &ClickLabel::clicked, this,
            &TMainForm::imgInfo_LogoThumbClick);
    connect(tieback_->eInfo_ReportFooter, &QLineEdit::editingFinished, this,
            [this] { UserSettings::SetReportFooterSetting(tieback_->eInfo_ReportFooter->text()); });
}

// --- save --------------------------------------------------------------------------------------

bool TMainForm::SaveProject(const QString& path, QString* error) {
    const tTieback_Level1* m = CurrentModel();
    if (!m) {
        if (error) *error = QStringLiteral("No tieback count is selected.");
        return false;
    }
    ProjectRecord record = RecordFromModel(*m);
    record.CountIndex = CountIndex();
    const TiebackPage* t = tieback_;
    ProjectInfo info;
    info.DesignedBy = t->eInfo_DesignedBy->text().toStdString();
    info.Organization = t->eInfo_Organization->text().toStdString();
    info.Date = DaysFromDateTime(t->dpInfo_Date->dateTime());
    info.Project = t->eInfo_Project->text().toStdString();
    info.JobNumber = t->eInfo_JobNum->text().toStdString();
    info.Client = t->eInfo_Client->text().toStdString();
    record.Info = info;
    try {
        WriteProjectFile(LocalPath(path), record);
    } catch (const std::exception& e) {
        if (error) *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

bool TMainForm::SaveProjectAs(const QString& path) {
    saveDialog_.fileName = path;  // offered again next time
    QString error;
    if (!SaveProject(path, &error)) {
        dialogs_->ShowMessage(this, WindowDialogs::MessageKind::Error, QStringLiteral("Tessaline"),
                              QStringLiteral("Error occured while saving file!\n\n") + error +
                                  QStringLiteral("\n\nThe project was not saved. Choose another "
                                                 "folder or name with File / Save As."));
        return false;
    }
    session_->Reset(path);
    recent_->Add(path);
    return true;
}

bool TMainForm::Save1Click() {
    if (session_->FilePath().isEmpty()) return SaveAs1Click();
    return SaveProjectAs(session_->FilePath());
}

bool TMainForm::SaveAs1Click() {
    FileDialogRequest request = saveDialog_;
    request.title = QStringLiteral("Save As");
    if (!session_->FilePath().isEmpty()) request.fileName = session_->FilePath();
    const QString path = dialogs_->ChooseSaveFile(this, request);
    if (path.isEmpty()) return false;
    return SaveProjectAs(path);
}

void TMainForm::OfferSaveBeforeCalculating() {
    if (!UserSettings::AskToSaveBeforeCalculating()) return;
    // The classic offer, with the project's own name and the reason it comes up.
    FileDialogRequest request = saveDialog_;
    request.title =
        QStringLiteral("Save the project before calculating? (Cancel calculates without saving)");
    if (!session_->FilePath().isEmpty()) request.fileName = session_->FilePath();
    const QString path = dialogs_->ChooseSaveFile(this, request);
    if (!path.isEmpty()) SaveProjectAs(path);
}

// --- open --------------------------------------------------------------------------------------

bool TMainForm::LoadProject(const QString& path, QString* error) {
    // The whole file is read and checked before anything in the window changes.
    ProjectRecord record;
    try {
        record = ReadProjectFile(LocalPath(path));
    } catch (const std::exception& e) {
        if (error) *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    tTieback_Level1* m = Model(record.CountIndex);
    if (!m) {  // the reader refuses such a file already
        if (error) *error = QStringLiteral("The file names no tieback count from one to four.");
        return false;
    }

    {
        QSignalBlocker block(tieback_->cbTiebackLevel);
        tieback_->cbTiebackLevel->setCurrentIndex(record.CountIndex);
    }
    ApplyProject(record, *m);
    if (record.Info) {
        const ProjectInfo& info = *record.Info;
        TiebackPage* t = tieback_;
        t->eInfo_DesignedBy->setText(QString::fromStdString(info.DesignedBy));
        t->eInfo_Organization->setText(QString::fromStdString(info.Organization));
        // A date outside the calendar leaves the picker as it was.
        const QDateTime date = DateTimeFromDays(info.Date);
        if (date.isValid()) t->dpInfo_Date->setDateTime(date);
        t->eInfo_Project->setText(QString::fromStdString(info.Project));
        t->eInfo_JobNum->setText(QString::fromStdString(info.JobNumber));
        t->eInfo_Client->setText(QString::fromStdString(info.Client));
    }

    // The panel shows the loaded object; its refresh spreads the shared inputs (shape,
    // properties, check inputs, angles) to the other three objects.
    pgcMain_->setCurrentIndex(kTiebackPage);
    cbTiebackLevelChange();
    ApplyUnitLabels(tieback_->cbUnitSystem_SelectUnitSystem->currentIndex());
    return true;
}

void TMainForm::Open1Click() {
    if (!session_->MaybeSave([this] { return Save1Click(); })) return;
    const QString path = dialogs_->ChooseOpenFile(this, openDialog_);
    if (path.isEmpty()) return;
    AdoptProjectFile(path);
}

bool TMainForm::OpenProjectFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        // Gone since it was listed: it has no place in Open Recent any more.
        const bool wasListed = recent_->Files().contains(QFileInfo(path).absoluteFilePath());
        recent_->Remove(path);
        dialogs_->ShowMessage(
            this, WindowDialogs::MessageKind::Warning, QStringLiteral("Tessaline"),
            QStringLiteral("The project file %1 does not exist any more.").arg(path) +
                (wasListed ? QStringLiteral("\n\nIt has been removed from File / Open Recent.")
                           : QString()));
        return false;
    }
    if (!session_->MaybeSave([this] { return Save1Click(); })) return false;
    return AdoptProjectFile(path);
}

bool TMainForm::AdoptProjectFile(const QString& path) {
    openDialog_.fileName = path;
    QString error;
    if (!LoadProject(path, &error)) {
        dialogs_->ShowMessage(this, WindowDialogs::MessageKind::Error, QStringLiteral("Tessaline"),
                              QStringLiteral("Error occured while loading file!\n\n") + error +
                                  QStringLiteral("\n\nThe project on screen is unchanged."));
        return false;
    }
    session_->Reset(path);
    recent_->Add(path);
    return true;
}

// --- new ---------------------------------------------------------------------------------------

void TMainForm::NewProject() {
    level1Model_.reset();
    level2Model_.reset();
    level3Model_.reset();
    level4Model_.reset();
    CreateModels();
    pgcMain_->setCurrentIndex(kTiebackPage);
    cbTiebackLevelChange();
    ApplyUnitLabels(tieback_->cbUnitSystem_SelectUnitSystem->currentIndex());
}

void TMainForm::New1Click() {
    if (!session_->MaybeSave([this] { return Save1Click(); })) return;
    NewProject();
    session_->Reset(QString());
}
