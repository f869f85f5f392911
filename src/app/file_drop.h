#pragma once
// Project files dropped onto a window: the filter accepts a drag that carries exactly one local
// "*.vlr" file and reports the file when it is dropped; anything else is refused, so the cursor
// shows that it cannot be dropped there.

#include <QObject>

class FileDropFilter : public QObject {
    Q_OBJECT

  public:
    // Installs itself on `target` and lets it accept drops.
    explicit FileDropFilter(QWidget* target);

    // The project file a drag carries, or empty when it carries anything else.
    static QString ProjectFileOf(const class QMimeData* data);

  signals:
    void projectDropped(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
