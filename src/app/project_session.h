#pragma once
// The project the window is editing: the file it came from or was last saved to (none for a new
// project), and whether its inputs changed since. It keeps the window's title in step
// ("wall.vlr[*] – Tessaline", "Untitled – Tessaline" before the first save or open) and asks
// the unsaved-changes question before the project is replaced or the window closes.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class WindowDialogs;

class ProjectSession : public QObject {
    Q_OBJECT

  public:
    // `window` gets the title and the modified marker; `dialogs` asks the question.
    ProjectSession(QWidget* window, WindowDialogs& dialogs);

    const QString& FilePath() const { return filePath_; }
    bool IsModified() const { return modified_; }
    // "wall.vlr", or "Untitled" for a project never saved or opened.
    QString DisplayName() const;

    // The inputs changed (true), or the program wrote them (false).
    void SetModified(bool modified);
    // The project now is the file at `path` (empty: a new, untitled project), as saved or opened.
    void Reset(const QString& path);

    // Before the project is replaced or the window closes: when the project is modified, asks
    // "Save changes to wall.vlr?" with Save, Discard and Cancel. True when the caller may go
    // on: nothing to save, Discard, or Save and `save` succeeded. False for Cancel or a save that
    // failed or was cancelled; then nothing has changed.
    bool MaybeSave(const std::function<bool()>& save);

  private:
    void UpdateTitle();

    QWidget* window_;
    WindowDialogs& dialogs_;
    QString filePath_;
    bool modified_ = false;
};
