// The main window's life: creation from the catalogue, the pages and the menu, destruction,
// the data folder, resizing and the 10 ms poll of the dirty mark.

#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "levels.h"
#include "charts_page.h"
#include "diagram_renderer.h"
#include "file_drop.h"
#include "help_windows.h"
#include "home_page.h"
#include "project_session.h"
#include "recent_files.h"
#include "results_page.h"
#include "rollout.h"
#include "shape_database.h"
#include "tieback_page.h"
#include "ui_helpers.h"
#include "user_settings.h"

namespace {

const QString kProjectFilter = QStringLiteral("Vorlund data files (*.vlr);;All files (*)");

// The picture formats a logo may have, as far as this platform reads them.
QString LogoFilter() {
    const struct {
        const char* name;
        const char* format;
        const char* patterns;
    } kFormats[] = {
        {"PNG", "png", "*.png"},   {"JPEG", "jpeg", "*.jpg *.jpeg"}, {"Bitmaps", "bmp", "*.bmp"},
        {"Icons", "ico", "*.ico"}, {"GIF", "gif", "*.gif"},
    };
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList all, each;
    for (const auto& f : kFormats) {
        if (!readable.contains(QByteArray(f.format))) continue;
        all << QString::fromLatin1(f.patterns);
        each << QStringLiteral("%1 (%2)").arg(QLatin1String(f.name), QLatin1String(f.patterns));
    }
    return QStringLiteral("All pictures (%1);;").arg(all.join(' ')) + each.join(";;") +
           QStringLiteral(";;All files (*)");
}

}  // namespace

TMainForm::TMainForm(const QString& cataloguePath, std::unique_ptr<WindowDialogs> dialogs,
                     QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs ? std::move(dialogs) : MakeQtDialogs()) {
    BuildWindow();
    FormCreate(cataloguePath);
}

TMainForm::~TMainForm() {
    FormDestroy();
}

void TMainForm::BuildWindow() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(TessalineIcon());
    setFont(ArialPx(11));
    setMinimumSize(800, 600);
    resize(800, 654);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }

    pgcMain_ = new QTabWidget(this);
    pgcMain_->setObjectName(QStringLiteral("pgcMain"));
    pgcMain_->tabBar()->setFont(ArialPx(16));
    pgcMain_->setDocumentMode(false);
    home_ = new HomePage;
    tieback_ = new TiebackPage;
    results_ = new ResultsPage;
    charts_ = new ChartsPage;
    pgcMain_->addTab(home_, QStringLiteral("Home"));
    pgcMain_->addTab(tieback_, QStringLiteral("Tieback Parameters"));
    pgcMain_->addTab(results_, QStringLiteral("Results"));
    pgcMain_->addTab(charts_, QStringLiteral("Charts"));
    setCentralWidget(pgcMain_);

    session_ = new ProjectSession(this, *dialogs_);
    BuildMenus();

    openDialog_ = {QStringLiteral("Open"), QString(), QString(), kProjectFilter,
                   QStringLiteral("vlr")};
    saveDialog_ = {QStringLiteral("Save"), QString(), QString(), kProjectFilter,
                   QStringLiteral("vlr")};
    logoDialog_ = {QStringLiteral("Company Logo"), QString(), QString(), LogoFilter(), QString()};
    pdfDialog_ = {QStringLiteral("Export PDF"), QString(), QString(),
                  QStringLiteral("PDF files (*.pdf);;All files (*)"), QStringLiteral("pdf")};

    timerMain_ = new QTimer(this);
    timerMain_->setObjectName(QStringLiteral("timerMain"));
    timerMain_->setInterval(10);
    connect(timerMain_, &QTimer::timeout, this, &TMainForm::timerMainTimer);
    timerMain_->start();

    ConnectInputs();
    ConnectCommands();
    // The project's inputs mark it modified; the report footer is the user's, not the project's.
    session_->WatchInputs(tieback_, {QStringLiteral("eInfo_ReportFooter")});
    auto* drop = new FileDropFilter(this);
    connect(drop, &FileDropFilter::projectDropped, this, &TMainForm::OpenProjectFile);
}

void TMainForm::BuildMenus() {
    menuBar()->setFont(ArialPx(13));
    const auto addItem = [this](QMenu* menu, const QString& text, const char* name,
                                const QList<QKeySequence>& keys = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        return a;
    };

    // The items of the classic menu keep their order (New, Open, Save, Exit); the new ones sit
    // beside their kin.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    file->setFont(ArialPx(13));
    new1_ =
        addItem(file, QStringLiteral("&New"), "New1", QKeySequence::keyBindings(QKeySequence::New));
    file->addSeparator();
    open1_ = addItem(file, QStringLiteral("&Open..."), "Open1",
                     QKeySequence::keyBindings(QKeySequence::Open));
    QMenu* recentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    recentMenu->setObjectName(QStringLiteral("OpenRecent1"));
    recent_ = new RecentFiles(recentMenu, this);
    save1_ = addItem(file, QStringLiteral("&Save"), "Save1",
                     QKeySequence::keyBindings(QKeySequence::Save));
    QAction* saveAs = addItem(file, QStringLiteral("Save &As..."), "SaveAs1",
                              QKeySequence::keyBindings(QKeySequence::SaveAs));
    file->addSeparator();
    print1_ = addItem(file, QStringLiteral("&Print..."), "Print1",
                      QKeySequence::keyBindings(QKeySequence::Print));
    // The same eight pages as Print, into a PDF file: for a user without a printer.
    exportPdf1_ = addItem(file, QStringLiteral("&Export PDF..."), "ExportPdf1",
                          {QKeySequence(Qt::CTRL | Qt::Key_E)});
    file->addSeparator();
    QAction* askToSave = addItem(file, QStringLiteral("Ask to Save Before &Calculating"),
                                 "AskToSaveBeforeCalculating1");
    askToSave->setCheckable(true);
    askToSave->setChecked(UserSettings::AskToSaveBeforeCalculating());
    file->addSeparator();
    exit1_ = addItem(file, QStringLiteral("E&xit"), "Exit1",
                     QKeySequence::keyBindings(QKeySequence::Quit));
    // Like Print, the report items need a finished calculation; the poll enables them.
    exportPdf1_->setEnabled(false);
    print1_->setEnabled(false);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    help->setFont(ArialPx(13));
    QAction* guide = addItem(help, QStringLiteral("&User Guide"), "UserGuide1",
                             QKeySequence::keyBindings(QKeySequence::HelpContents));
    help->addSeparator();
    QAction* about = addItem(help, QStringLiteral("&About Tessaline"), "About1");

    // Calculate from anywhere in the window, without a menu item of its own: the button is on
    // the Tieback Parameters page.
    auto* calculate = new QAction(QStringLiteral("Calculate"), this);
    calculate->setObjectName(QStringLiteral("Calculate1"));
    calculate->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                             QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    calculate->setShortcutContext(Qt::WindowShortcut);
    addAction(calculate);

    connect(saveAs, &QAction::triggered, this, &TMainForm::SaveAs1Click);
    connect(print1_, &QAction::triggered, this, &TMainForm::btnTieback1_PrintClick);
    connect(askToSave, &QAction::toggled, this, &UserSettings::SetAskToSaveBeforeCalculating);
    connect(recent_, &RecentFiles::openRequested, this, &TMainForm::OpenProjectFile);
    connect(calculate, &QAction::triggered, this, [this] {
        // A number typed but not yet committed (the focus is still in its edit) is part of
        // what the user means to calculate: leaving the edit commits it.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        const tTieback_Level1* m = CurrentModel();
        if (ready_ && m && m->NeedsCalculation()) btnTieback1_CalculateClick();
    });
    connect(guide, &QAction::triggered, this, [this] {
        if (!userGuide_) userGuide_ = new UserGuideWindow(this);
        userGuide_->show();
        userGuide_->raise();
        userGuide_->activateWindow();
    });
    connect(about, &QAction::triggered, this, [this] {
        if (!about_) about_ = new AboutDialog(this);
        about_->show();
        about_->raise();
        about_->activateWindow();
    });
}

void TMainForm::FormCreate(const QString& cataloguePath) {
    collapsingRollouts_ = false;
    ready_ = false;
    refreshing_ = false;

    // The catalogue, both tables, once. Without it there is nothing to design with.
    try {
        Catalogue catalogue = LoadCatalogue(cataloguePath.toStdString());
        shapesUS_ = std::move(catalogue.ShapesUS);
        shapesSI_ = std::move(catalogue.ShapesSI);
    } catch (const std::exception& e) {
        // Not only a CatalogueError: running out of memory, or anything else a hostile file
        // provokes, must end in this message and not in an abort.
        startupFailed_ = true;
        startupError_ = QString::fromStdString(e.what());
        timerMain_->stop();
        dialogs_->ShowMessage(
            this, WindowDialogs::MessageKind::Error, QStringLiteral("Tessaline"),
            startupError_ + QStringLiteral("\n\nThe program cannot run without its shape "
                                           "catalogue and will close."));
        return;
    }

    FillShapeSelector(shapesUS_.get());
    cbBeamShape_SelectBeamShapeChange();

    CreateModels();

    {
        QSignalBlocker block(tieback_->cbTiebackLevel);
        tieback_->cbTiebackLevel->setCurrentIndex(0);
    }
    RefreshInputs(0);

    CreateRenderers();

    {
        QSignalBlocker block(tieback_->cbUnitSystem_SelectUnitSystem);
        tieback_->cbUnitSystem_SelectUnitSystem->setCurrentIndex(0);
    }
    cbTiebackLevelChange();
    tieback_->rolloutUnitSystem->expand();
    tieback_->pnRolloutsHolder->adjustSize();
    LoadLogoSetting();
    tieback_->eInfo_ReportFooter->setText(UserSettings::ReportFooterSetting());
    tieback_->eInfo_ReportFooter->setPlaceholderText(UserSettings::DefaultReportFooter());

    // What creation wrote into the inputs is the new, untitled project.
    session_->Reset(QString());
    ready_ = true;
    pgcMain_->setCurrentIndex(kHomePage);
}

void TMainForm::CreateModels() {
    level1Model_ = std::make_unique<tTieback_Level1>(true);
    level1Model_->SetShapes(kUnitsUS, shapesUS_.get());
    level1Model_->SetShapes(kUnitsSI, shapesSI_.get());
    level2Model_ = std::make_unique<tTieback_Level2>(true);
    level2Model_->SetShapes(kUnitsUS, shapesUS_.get());
    level2Model_->SetShapes(kUnitsSI, shapesSI_.get());
    level3Model_ = std::make_unique<tTieback_Level3>(true);
    level3Model_->SetShapes(kUnitsUS, shapesUS_.get());
    level3Model_->SetShapes(kUnitsSI, shapesSI_.get());
    level4Model_ = std::make_unique<tTieback_Level4>(true);
    level4Model_->SetShapes(kUnitsUS, shapesUS_.get());
    level4Model_->SetShapes(kUnitsSI, shapesSI_.get());
}

void TMainForm::FormDestroy() {
    // No handler may reach the objects from here on: the controls go first, while the window
    // is still whole, then the objects, before the lists they refer to, then the renderers.
    ready_ = false;
    timerMain_->stop();
    delete pgcMain_;
    pgcMain_ = nullptr;
    home_ = nullptr;
    tieback_ = nullptr;
    results_ = nullptr;
    charts_ = nullptr;
    level1Model_.reset();
    level2Model_.reset();
    level3Model_.reset();
    level4Model_.reset();
    shapesUS_.reset();
    shapesSI_.reset();
    DestroyRenderers();
}

tTieback_Level1* TMainForm::Level1Model() const {
    return level1Model_.get();
}
tTieback_Level2* TMainForm::Level2Model() const {
    return level2Model_.get();
}
tTieback_Level3* TMainForm::Level3Model() const {
    return level3Model_.get();
}
tTieback_Level4* TMainForm::Level4Model() const {
    return level4Model_.get();
}

tTieback_Level1* TMainForm::Model(int countIndex) const {
    switch (countIndex) {
        case 0:
            return level1Model_.get();
        case 1:
            return level2Model_.get();
        case 2:
            return level3Model_.get();
        case 3:
            return level4Model_.get();
        default:
            return nullptr;
    }
}

int TMainForm::CountIndex() const {
    return tieback_ ? tieback_->cbTiebackLevel->currentIndex() : -1;
}

tTieback_Level1* TMainForm::CurrentModel() const {
    return Model(CountIndex());
}

void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::FormShow() {
    ResolveDataFolder();
    openDialog_.folder = dataFolder_;
    saveDialog_.folder = dataFolder_;
    pdfDialog_.folder = dataFolder_;
}

void TMainForm::ResolveDataFolder() {
    // Neither tested nor created: the dialogs fall back on their own when it is missing.
    dataFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                  QStringLiteral("/Vorlund/");
}

void TMainForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TMainForm::FormResize() {
    if (!charts_) return;
    charts_->SetColumnWidth(width() / 4);
    if (!ready_) return;
    DrawLoadingChart();
    DrawShearChart();
    DrawMomentChart();
    DrawSlopeChart();
    DrawDeflectionChart();
}

void TMainForm::timerMainTimer() {
    if (!ready_) return;
    const tTieback_Level1* model = CurrentModel();
    if (!model) return;
    const bool needs = model->NeedsCalculation();
    if (pgcMain_->isTabEnabled(kResultsPage) == needs)
        pgcMain_->setTabEnabled(kResultsPage, !needs);
    if (pgcMain_->isTabEnabled(kChartsPage) == needs) pgcMain_->setTabEnabled(kChartsPage, !needs);
    if (tieback_->btnTieback1_Calculate->isEnabled() != needs)
        tieback_->btnTieback1_Calculate->setEnabled(needs);
    if (tieback_->btnTieback1_Print->isEnabled() == needs)
        tieback_->btnTieback1_Print->setEnabled(!needs);
    if (exportPdf1_->isEnabled() == needs) exportPdf1_->setEnabled(!needs);
    if (print1_->isEnabled() == needs) print1_->setEnabled(!needs);
}

void TMainForm::Exit1Click() {
    close();
}

void TMainForm::closeEvent(QCloseEvent* e) {
    if (session_->MaybeSave([this] { return Save1Click(); }))
        e->accept();
    else
        e->ignore();
}
