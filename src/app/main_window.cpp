// The main window's life: creation from the catalogue, the pages and the menu and their wiring,
// destruction, the data folder, resizing and the 10 ms poll of the dirty mark.

#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "charts_page.h"
#include "design_set.h"
#include "file_commands.h"
#include "file_drop.h"
#include "help_windows.h"
#include "home_page.h"
#include "print_commands.h"
#include "project_session.h"
#include "recent_files.h"
#include "results_page.h"
#include "tieback_page.h"
#include "ui_helpers.h"
#include "user_settings.h"
#include "wall_analysis.h"

TMainForm::TMainForm(const QString& cataloguePath, std::unique_ptr<WindowDialogs> dialogs,
                     QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs ? std::move(dialogs) : MakeQtDialogs()),
      designs_(std::make_unique<DesignSet>()) {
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
    tieback_ = new TiebackPage(*designs_, *dialogs_);
    results_ = new ResultsPage;
    charts_ = new ChartsPage;
    pgcMain_->addTab(home_, QStringLiteral("Home"));
    pgcMain_->addTab(tieback_, QStringLiteral("Tieback Parameters"));
    pgcMain_->addTab(results_, QStringLiteral("Results"));
    pgcMain_->addTab(charts_, QStringLiteral("Charts"));
    setCentralWidget(pgcMain_);

    session_ = new ProjectSession(this, *dialogs_);
    BuildMenus();
    files_ = new ProjectFiles(this, pgcMain_, *designs_, *tieback_, *session_, *recent_, *dialogs_);
    reports_ = new ReportCommands(this, *designs_, *tieback_, *dialogs_);

    timerMain_ = new QTimer(this);
    timerMain_->setObjectName(QStringLiteral("timerMain"));
    timerMain_->setInterval(10);
    connect(timerMain_, &QTimer::timeout, this, &TMainForm::timerMainTimer);
    timerMain_->start();

    ConnectCommands();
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
    saveAs1_ = addItem(file, QStringLiteral("Save &As..."), "SaveAs1",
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

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    view->setFont(ArialPx(13));
    liveResults1_ = addItem(view, QStringLiteral("&Live Results"), "LiveResults1");
    liveResults1_->setCheckable(true);
    liveResults1_->setChecked(UserSettings::LiveResults());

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

    connect(askToSave, &QAction::toggled, this, &UserSettings::SetAskToSaveBeforeCalculating);
    // The status bar carries the live messages; it shows only while Live Results is on.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setVisible(liveResults1_->isChecked());
    connect(liveResults1_, &QAction::toggled, this, [this](bool on) {
        UserSettings::SetLiveResults(on);
        statusBar()->clearMessage();
        statusBar()->setVisible(on);
        RecalculateLive();
    });
    connect(calculate, &QAction::triggered, this, [this] {
        // A number typed but not yet committed (the focus is still in its edit) is part of
        // what the user means to calculate: leaving the edit commits it.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        const tTieback_Level1* m = tieback_->CurrentModel();
        if (tieback_->Started() && m && m->NeedsCalculation()) btnTieback1_CalculateClick();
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

void TMainForm::ConnectCommands() {
    connect(new1_, &QAction::triggered, files_, &ProjectFiles::New1Click);
    connect(open1_, &QAction::triggered, files_, &ProjectFiles::Open1Click);
    connect(save1_, &QAction::triggered, files_, &ProjectFiles::Save1Click);
    connect(saveAs1_, &QAction::triggered, files_, &ProjectFiles::SaveAs1Click);
    connect(recent_, &RecentFiles::openRequested, files_, &ProjectFiles::OpenProjectFile);
    auto* drop = new FileDropFilter(this);
    connect(drop, &FileDropFilter::projectDropped, files_, &ProjectFiles::OpenProjectFile);
    connect(exit1_, &QAction::triggered, this, &QWidget::close);
    connect(tieback_->btnTieback1_Calculate, &QPushButton::clicked, this,
            &TMainForm::btnTieback1_CalculateClick);
    for (QPushButton* print : {tieback_->btnTieback1_Print, results_->btnResults_Print})
        connect(print, &QPushButton::clicked, reports_, &ReportCommands::Print);
    connect(print1_, &QAction::triggered, reports_, &ReportCommands::Print);
    connect(exportPdf1_, &QAction::triggered, reports_, &ReportCommands::ExportPdf);
    // What the user changes in the project marks it modified; nothing else does.
    connect(tieback_, &TiebackPage::edited, session_, [this] { session_->SetModified(true); });
    connect(tieback_, &TiebackPage::edited, this, &TMainForm::RecalculateLive);
    connect(files_, &ProjectFiles::designReplaced, this, &TMainForm::RecalculateLive);
    connect(tieback_, &TiebackPage::unitsShown, this, [this](int index) {
        const uint8_t units = index == 0 ? kUnitsUS : kUnitsSI;
        results_->SetUnits(units);
        charts_->SetUnits(units);
    });
}

void TMainForm::FormCreate(const QString& cataloguePath) {
    // The catalogue, both tables, once. Without it there is nothing to design with.
    try {
        designs_->Load(cataloguePath.toStdString());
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
    tieback_->Start();
    // What creation wrote into the inputs is the new, untitled project.
    session_->Reset(QString());
    pgcMain_->setCurrentIndex(kHomePage);
    RecalculateLive();
}

void TMainForm::FormDestroy() {
    // No handler may reach the objects from here on: the pages (and their renderers) go
    // first, while the window is still whole, then the objects and the lists they refer to.
    timerMain_->stop();
    delete pgcMain_;
    pgcMain_ = nullptr;
    home_ = nullptr;
    tieback_ = nullptr;
    results_ = nullptr;
    charts_ = nullptr;
    designs_->Clear();
}

void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        // Neither tested nor created: the dialogs fall back on their own when it is missing.
        dataFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                      QStringLiteral("/Vorlund/");
        files_->SetFolder(dataFolder_);
        reports_->SetFolder(dataFolder_);
    }
}

void TMainForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Each picture draws itself again when its size changes.
    if (charts_) charts_->SetColumnWidth(width() / 4);
}

void TMainForm::timerMainTimer() {
    if (!tieback_ || !tieback_->Started()) return;
    const tTieback_Level1* model = tieback_->CurrentModel();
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

void TMainForm::closeEvent(QCloseEvent* e) {
    if (session_->MaybeSave([this] { return files_->Save1Click(); }))
        e->accept();
    else
        e->ignore();
}
