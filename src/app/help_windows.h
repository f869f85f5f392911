#pragma once
// Help / User Guide and Help / About Tessaline. Both are windows of their own that the main
// window keeps and raises again, so a second F1 brings the open guide to the front.

#include <QDialog>

class QTextBrowser;

// The user guide shipped inside the program: what the inputs mean, the units, the method, the
// design checks with their references and the command-line tool. Links within the guide are
// followed in place; links elsewhere go to the system's browser.
class UserGuideWindow : public QDialog {
    Q_OBJECT

  public:
    explicit UserGuideWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

// The program's name, version, licence, the references of its method and checks, and the shape
// catalogue the window reads (its full path; the window that parents the box says which).
class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* parent = nullptr);
    // The text the box shows (HTML), naming `catalogueFile` when it is given.
    static QString Text(const QString& catalogueFile = QString());
};

// The program's icon as drawn for the desktop.
QIcon TessalineIcon();
