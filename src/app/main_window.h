#pragma once
// The main window: it owns the two catalogue lists, the four analysis objects (one per tieback
// count) and the five diagram renderers for its whole life, and moves values between them and
// the pages. The pages only build their controls; every handler lives here.

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

#include "report.h"
#include "window_dialogs.h"

class QAction;
class QTabWidget;
class QTimer;
class tBeamShapes;
class tDiagram2D;
class DiagramPicture;
class tTieback_Level1;
struct DesignResults;
class tTieback_Level2;
class tTieback_Level3;
class tTieback_Level4;
class ValueEdit;
class HomePage;
class TiebackPage;
class ResultsPage;
class ChartsPage;
class ProjectSession;
class RecentFiles;
class UserGuideWindow;
class AboutDialog;

class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    // Page indexes of pgcMain.
    enum PageIndex { kHomePage = 0, kTiebackPage = 1, kResultsPage = 2, kChartsPage = 3 };

    // Creates the window from the catalogue at `cataloguePath`. When the catalogue cannot be
    // read, a message naming the file and the fault is shown through `dialogs` and the window
    // is left without lists or analysis objects: StartupFailed() is then true and the caller
    // ends the program with a non-zero status.
    explicit TMainForm(const QString& cataloguePath,
                       std::unique_ptr<WindowDialogs> dialogs = MakeQtDialogs(),
                       QWidget* parent = nullptr);
    ~TMainForm() override;

    bool StartupFailed() const { return startupFailed_; }
    QString StartupError() const { return startupError_; }

    // --- what the window owns ---------------------------------------------------------------
    const tBeamShapes* ShapesUS() const { return shapesUS_.get(); }
    const tBeamShapes* ShapesSI() const { return shapesSI_.get(); }
    tTieback_Level1* Level1Model() const;
    tTieback_Level2* Level2Model() const;
    tTieback_Level3* Level3Model() const;
    tTieback_Level4* Level4Model() const;
    // The object of a count index (0..3 for One..Four); null for any other index.
    tTieback_Level1* Model(int countIndex) const;
    // The object of the count selected in cbTiebackLevel.
    tTieback_Level1* CurrentModel() const;
    int CountIndex() const;

    // The five renderers: the earth-pressure picture of the Tieback Parameters page and the
    // four pictures of the Charts page.
    tDiagram2D* LoadingDiagram() const { return loadingDiagram_.get(); }
    tDiagram2D* ShearDiagram() const { return shearDiagram_.get(); }
    tDiagram2D* MomentDiagram() const { return momentDiagram_.get(); }
    tDiagram2D* SlopeDiagram() const { return slopeDiagram_.get(); }
    tDiagram2D* DeflectionDiagram() const { return deflectionDiagram_.get(); }

    const QString& DataFolder() const { return dataFolder_; }
    const QString& LogoPath() const { return logoPath_; }
    // The logo picture as loaded (null when none); the thumbnail and the preview show it.
    const QImage& LogoImage() const { return logoImage_; }
    // True while a logo is loaded: the thumbnail is shown and the report prints the logo.
    bool HasLogo() const;
    bool Ready() const { return ready_; }
    bool Refreshing() const { return refreshing_; }
    WindowDialogs& Dialogs() const { return *dialogs_; }

    // --- pages and the controls other commands use --------------------------------------------
    QTabWidget* pgcMain() const { return pgcMain_; }
    HomePage* homePage() const { return home_; }
    TiebackPage* tiebackPage() const { return tieback_; }
    ResultsPage* resultsPage() const { return results_; }
    ChartsPage* chartsPage() const { return charts_; }
    QAction* New1() const { return new1_; }
    QAction* Open1() const { return open1_; }
    QAction* Save1() const { return save1_; }
    QAction* ExportPdf1() const { return exportPdf1_; }
    QAction* Exit1() const { return exit1_; }
    // The other menu items are found by their object names: SaveAs1, Print1,
    // AskToSaveBeforeCalculating1, Calculate1, UserGuide1, About1, and the menus File1,
    // OpenRecent1 and Help1.

    // The project being edited: its file, the modified mark and the unsaved-changes question.
    ProjectSession& Session() const { return *session_; }
    RecentFiles& Recent() const { return *recent_; }

    // --- operations shared with the other commands ------------------------------------------
    // Fills the input panel from the object of a count index.
    void RefreshInputs(int index);
    // Sets every unit caption for unit index 0 ("ft") or 1 ("m"), relists the shape selector
    // and refreshes the panel.
    void ApplyUnitLabels(int index);
    // Shows the inputs, the sketch and the geometry roll-out of the selected count and fills
    // the panel from its object (also run by the program, e.g. after opening a project).
    void cbTiebackLevelChange();
    void ShowLevelInputs(int index);
    void CollapseOtherRollouts(const QString& name);
    void UpdateGeometry(int index);
    void cbBeamShape_SelectBeamShapeChange();
    void cbUnitSystem_SelectUnitSystemChange();
    // The diagram pictures. FillEarthPressureSketch puts the four earth-pressure points of the
    // current object into LoadingDiagram; each Draw renders its renderer at the size of its
    // picture and gives the picture a copy. All return at once while the renderer is missing.
    void FillEarthPressureSketch();
    void DrawLoadingChart();
    void DrawShearChart();
    void DrawMomentChart();
    void DrawSlopeChart();
    void DrawDeflectionChart();
    // The Charts page came to the front: every picture is drawn at its current size.
    void tabChartsShow();
    // Enables the result pages, Calculate and Print from the current object's dirty mark.
    void timerMainTimer();
    void ResolveDataFolder();
    void Exit1Click();

    // --- project files ------------------------------------------------------------------------
    // Writes the inputs of the current object and the project information to `path`. False,
    // with the reason in *error, when the file cannot be written; the previous file is then
    // left as it was.
    bool SaveProject(const QString& path, QString* error = nullptr);
    // Reads `path` into the object of the stored tieback count and the project information,
    // selects that count and refreshes the panel. False, with the reason in *error, when the
    // file cannot be opened or is not a whole project file; nothing is changed then.
    bool LoadProject(const QString& path, QString* error = nullptr);
    // Replaces the four objects by new default ones; the count, the project information, the
    // logo and the results shown so far stay.
    void NewProject();
    // New and Open first ask about unsaved changes; Cancel leaves everything as it was.
    void New1Click();
    void Open1Click();
    // Writes the project to its file; a project without one asks for a name (Save As). True
    // when the project was written.
    bool Save1Click();
    bool SaveAs1Click();
    // Opens a project named from outside the menu (the command line, a drop, Open Recent):
    // asks about unsaved changes, then reads the file; a message says why it could not be read.
    // True when the project was opened.
    bool OpenProjectFile(const QString& path);
    // What the Open, Save and logo dialogs start with.
    const FileDialogRequest& OpenDialog() const { return openDialog_; }
    const FileDialogRequest& SaveDialog() const { return saveDialog_; }
    const FileDialogRequest& LogoDialog() const { return logoDialog_; }

    // --- calculation and results -----------------------------------------------------------------
    // Offers to save, calculates the current object, fills the Results page and the diagrams
    // and brings the Results page to the front. An error of the calculation is shown in a
    // message box and leaves the object needing calculation.
    void btnTieback1_CalculateClick();

    // --- report
    // ------------------------------------------------------------------------------------ What the
    // report prints now: the project information, the logo while the thumbnail shows it, the
    // current object, the catalogue and the unit selector.
    ReportContent CurrentReportContent() const;
    // Both Print buttons: the print dialog, then the eight pages of the current design.
    void btnTieback1_PrintClick();
    // File / Export PDF...: the same pages into a PDF file chosen by the user.
    void ExportPdf1Click();
    const FileDialogRequest& PdfDialog() const { return pdfDialog_; }

    // --- project information and logo --------------------------------------------------------
    // Restores the logo remembered in the user's settings; silently none when it cannot be read.
    void LoadLogoSetting();
    void btnInfo_LoadLogoClick();
    void imgInfo_LogoThumbClick();

  protected:
    void showEvent(QShowEvent* e) override;
    // Closing asks about unsaved changes; Cancel, or a save that fails, keeps the window open.
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void FormCreate(const QString& cataloguePath);
    void FormDestroy();
    void FormShow();
    void FormResize();
    void BuildWindow();
    void BuildMenus();
    // Writes the project to `path`, which becomes its file; a message on failure.
    bool SaveProjectAs(const QString& path);
    // Reads a chosen project file and makes it the project's file; a message when it cannot.
    bool AdoptProjectFile(const QString& path);
    // The save that Calculate offers first, unless the user turned it off.
    void OfferSaveBeforeCalculating();
    void ConnectInputs();
    void CreateModels();
    void CreateRenderers();
    void DestroyRenderers();
    void StyleRenderer(tDiagram2D& d, const QString& yCaption);
    static void DrawInto(tDiagram2D* d, DiagramPicture* picture);

    // Input handlers: each writes the edit's committed value into the objects that have it.
    void veGeometry_aValueChanged(ValueEdit* sender);
    void veGeometry_bValueChanged(ValueEdit* sender);
    void veGeometry_cValueChanged(ValueEdit* sender);
    void veGeometry_dValueChanged(ValueEdit* sender);
    void veGeometry_eValueChanged(ValueEdit* sender);
    void veEarthPressureValueChanged();
    void veProperties_EValueChanged();
    void veProperties_fyValueChanged();
    void veProperties_MaxDeflectionValueChanged();
    void veTiebackData_AngleValueChanged(ValueEdit* sender);
    void veTiebackData_Angle2ValueChanged(ValueEdit* sender);
    void veTiebackData_Angle3ValueChanged(ValueEdit* sender);
    void veTiebackData_Angle4ValueChanged(ValueEdit* sender);
    void veLTBCheck_LbValueChanged();
    void veLTBCheck_CbValueChanged();
    void veALMCheck_PValueChanged();
    void veALMCheck_LValueChanged();
    void veALMCheck_KValueChanged();
    void rolloutExpand(const QString& name);
    void ConnectCommands();
    // Writes every result of a calculated object into the Results page, label by label; what a
    // getter raises goes to the caller with the labels written so far keeping their texts.
    void ShowResults(const DesignResults& results);
    // Shows the reaction and tieback panels of a count (1..4).
    void ShowLevelPanels(int count);
    // Copies the five sampled diagrams of a calculated object into the renderers and draws them.
    void ShowResultDiagrams(const tTieback_Level1& model);
    // The unit captions of the Results page for unit index 0 ("ft") or 1 ("m").
    void ApplyResultUnitLabels(bool us);
    // Loads the logo picture into the thumbnail and the preview; false when it cannot be read.
    bool ShowLogo(const QString& path);
    // Refills the shape selector with the designations of one list, without raising its
    // change handler.
    void FillShapeSelector(const tBeamShapes* list);

    std::unique_ptr<WindowDialogs> dialogs_;
    std::unique_ptr<tBeamShapes> shapesUS_;
    std::unique_ptr<tBeamShapes> shapesSI_;
    std::unique_ptr<tTieback_Level1> level1Model_;
    std::unique_ptr<tTieback_Level2> level2Model_;
    std::unique_ptr<tTieback_Level3> level3Model_;
    std::unique_ptr<tTieback_Level4> level4Model_;
    std::unique_ptr<tDiagram2D> loadingDiagram_;
    std::unique_ptr<tDiagram2D> shearDiagram_;
    std::unique_ptr<tDiagram2D> momentDiagram_;
    std::unique_ptr<tDiagram2D> slopeDiagram_;
    std::unique_ptr<tDiagram2D> deflectionDiagram_;

    QString dataFolder_;
    QString logoPath_;  // the company logo, empty when none
    QImage logoImage_;  // what the preview shows
    bool ready_ = false;
    bool refreshing_ = false;
    bool collapsingRollouts_ = false;
    bool startupFailed_ = false;
    bool shown_ = false;
    QString startupError_;

    QTabWidget* pgcMain_ = nullptr;
    HomePage* home_ = nullptr;
    TiebackPage* tieback_ = nullptr;
    ResultsPage* results_ = nullptr;
    ChartsPage* charts_ = nullptr;
    QAction* new1_ = nullptr;
    QAction* open1_ = nullptr;
    QAction* save1_ = nullptr;
    QAction* exportPdf1_ = nullptr;
    QAction* exit1_ = nullptr;
    QAction* print1_ = nullptr;
    QTimer* timerMain_ = nullptr;
    ProjectSession* session_ = nullptr;
    RecentFiles* recent_ = nullptr;
    QPointer<UserGuideWindow> userGuide_;
    QPointer<AboutDialog> about_;
    // Where the Open and Save dialogs start and what they show.
    FileDialogRequest openDialog_;
    FileDialogRequest saveDialog_;
    FileDialogRequest logoDialog_;
    FileDialogRequest pdfDialog_;
};
