// Printing the report from the window: both Print buttons and File / Export PDF. The report
// reads the current object after its calculation and the project information; it writes
// nothing back.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "main_window.h"
#include "beam_shapes.h"
#include "wall_analysis.h"
#include "tieback_page.h"
#include "user_settings.h"

ReportContent TMainForm::CurrentReportContent() const {
    ReportContent c;
    const TiebackPage* t = tieback_;
    c.DesignedBy = t->eInfo_DesignedBy->text();
    c.Organization = t->eInfo_Organization->text();
    c.Date = t->dpInfo_Date->date();
    c.Project = t->eInfo_Project->text();
    c.JobNumber = t->eInfo_JobNum->text();
    c.Client = t->eInfo_Client->text();
    // The logo prints only while the thumbnail shows it; after a failed choice LogoPath still
    // names the previous file, but there is no logo.
    if (HasLogo()) {
        c.LogoPath = logoPath_;
        c.Logo = logoImage_;
    }
    c.Model = CurrentModel();
    c.ShapesUS = shapesUS_.get();
    c.ShapesSI = shapesSI_.get();
    c.UnitIndex = t->cbUnitSystem_SelectUnitSystem->currentIndex();
    c.DecimalSeparator = QLatin1Char(LocaleDecimalSeparator());
    c.Footer = UserSettings::ReportFooter();
    return c;
}

void TMainForm::btnTieback1_PrintClick() {
    // The buttons are disabled while the object needs calculation; the report never shows
    // results of other inputs.
    const tTieback_Level1* m = CurrentModel();
    if (!m || m->NeedsCalculation()) return;
    QString error;
    if (!dialogs_->PrintReport(this, CurrentReportContent(), &error) && !error.isEmpty())
        dialogs_->ShowMessage(this, WindowDialogs::MessageKind::Error, QStringLiteral("Tessaline"),
                              QStringLiteral("The report could not be printed.\n\n") + error);
}

void TMainForm::ExportPdf1Click() {
    const tTieback_Level1* m = CurrentModel();
    if (!m || m->NeedsCalculation()) return;
    const QString path = dialogs_->ChooseSaveFile(this, pdfDialog_);
    if (path.isEmpty()) return;
    pdfDialog_.fileName = path;
    QString error;
    if (!WriteReportPdf(path, CurrentReportContent(), 1, kReportPageCount, &error))
        dialogs_->ShowMessage(
            this, WindowDialogs::MessageKind::Error, QStringLiteral("Tessaline"),
            QStringLiteral("The report could not be written to the PDF file.\n\n") + error);
}
