#pragma once
// The "Tieback Parameters" page: the tieback-count selector, the stack of input roll-outs with
// the Design Philosophy text under it, the explanation pictures, the earth-pressure picture and
// the Calculate and Print buttons. The page only builds and lays out its controls; the main
// window connects them to the analysis objects.

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ClickLabel;
class DiagramPicture;
class Rollout;
class ValueEdit;

class TiebackPage : public QWidget {
    Q_OBJECT

  public:
    explicit TiebackPage(QWidget* parent = nullptr);

    // Lays the stack and the column under it out again at once, so the Design Philosophy group
    // follows a roll-out that opened or closed without waiting for the event loop.
    void RelayoutStack();

    // The edits of one tieback count's Geometry roll-out; c, d, e are null where the count
    // lacks them. h and L are derived and read-only.
    struct GeometryInputs {
        Rollout* rollout = nullptr;
        ValueEdit *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
        ValueEdit *h = nullptr, *L = nullptr;
    };
    // The angle edits of one count's Tieback Data roll-out; angle[i] is null beyond the count.
    struct TiebackInputs {
        Rollout* rollout = nullptr;
        std::array<ValueEdit*, 4> angle{};
    };

    // --- top of the page ---
    QComboBox* cbTiebackLevel;  // "One" .. "Four"

    // --- the roll-out stack, in stacking order ---
    QWidget* pnRolloutsHolder;
    QVBoxLayout* rolloutStack;
    Rollout* rolloutUnitSystem;
    std::array<GeometryInputs, 4> geometry;  // index 0..3 = One..Four
    Rollout* rolloutEarthPressure;
    Rollout* rolloutProperties;
    Rollout* rolloutBeamShape;
    std::array<TiebackInputs, 4> tiebackData;  // index 0..3 = One..Four
    Rollout* rolloutLTBCheck;
    Rollout* rolloutALMCheck;
    Rollout* rolloutInfo;
    // All fifteen, in stacking order from the top.
    std::vector<Rollout*> rollouts;

    QComboBox* cbUnitSystem_SelectUnitSystem;  // "ft", "m"
    // Earth pressure: x0 and x3 are derived (read-only); index i is point i from the top.
    std::array<ValueEdit*, 4> veEarthPressure_x;
    std::array<ValueEdit*, 4> veEarthPressure_w;
    QLabel* lbEarthPressure_LabelX;
    QLabel* lbEarthPressure_LabelW;
    ValueEdit* veProperties_E;
    ValueEdit* veProperties_fy;
    ValueEdit* veProperties_MaxDeflection;
    QLabel* lbProperties_LabelE;
    QLabel* lbProperties_Label_fy;
    QLabel* lbProperties_LabelMaxDeflection;
    QComboBox* cbBeamShape_SelectBeamShape;
    QLabel* lbBeamShape_Aw;
    QLabel* lbBeamShape_I;
    QLabel* lbBeamShape_Z;
    QLabel* lbBeamShape_S;
    QLabel* lbBeamShape_LabelAw;
    QLabel* lbBeamShape_Label_I;
    QLabel* lbBeamShape_LabelZ;
    QLabel* lbBeamShape_LabelS;
    ValueEdit* veLTBCheck_Lb;
    ValueEdit* veLTBCheck_Cb;
    QLabel* lbLTBCheck_LabelLb;
    ValueEdit* veALMCheck_P;
    ValueEdit* veALMCheck_L;
    ValueEdit* veALMCheck_K;
    QLabel* lbALMCheck_LabelP;
    QLabel* lbALMCheck_LabelL;

    // Project information (read by the report and the project file).
    QLineEdit* eInfo_DesignedBy;
    QLineEdit* eInfo_Organization;
    QDateEdit* dpInfo_Date;
    QLineEdit* eInfo_Project;
    QLineEdit* eInfo_JobNum;
    QLineEdit* eInfo_Client;
    QPushButton* btnInfo_LoadLogo;
    ClickLabel* imgInfo_LogoThumb;  // 49 x 49, visible only while a logo is loaded
    QLineEdit* eInfo_ReportFooter;  // the user's footer text for the report; a user setting

    QGroupBox* gbDesignPhilosophy;
    QWidget* inputColumn;  // the widget inside the left scroll box

    // --- right side ---
    std::array<QWidget*, 4> imgExplanation;  // one sketch per count; only one is visible
    DiagramPicture* imgEarthPressureDiagram;

    QPushButton* btnTieback1_Calculate;
    QPushButton* btnTieback1_Print;

  private:
    QWidget* BuildLeftColumn();
    QWidget* BuildRightColumn();
    void BuildRollouts();
    void BuildUnitSystem();
    void BuildGeometry(int count);
    void BuildEarthPressure();
    void BuildProperties();
    void BuildBeamShape();
    void BuildTiebackData(int count);
    void BuildLTBCheck();
    void BuildALMCheck();
    void BuildInfo();
    Rollout* AddRollout(const char* name, const QString& caption, int expandedHeight);
};

// The text of the Design Philosophy group.
QString DesignPhilosophyText();
