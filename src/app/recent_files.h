#pragma once
// File / Open Recent: the last eight projects opened or saved, most recent first, kept in the
// user's settings so that the next start lists them too. The menu shows "&1 wall.vlr" with the
// full path as its tip, then "Clear List"; choosing an entry asks the window to open it.

#include <QObject>
#include <QStringList>

class QMenu;

class RecentFiles : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxFiles = 8;

    // Fills `menu` (owned by the caller) from the settings and keeps it up to date.
    explicit RecentFiles(QMenu* menu, QObject* parent = nullptr);

    QStringList Files() const;
    // `path` goes to the top; a path already listed moves there, the ninth drops off.
    void Add(const QString& path);
    void Remove(const QString& path);
    void Clear();

  signals:
    // The user chose an entry.
    void openRequested(const QString& path);

  private:
    void Store(const QStringList& files);
    void Rebuild();

    QMenu* menu_;
};
