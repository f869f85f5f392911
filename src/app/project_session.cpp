#include "project_session.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

#include "window_dialogs.h"

ProjectSession::ProjectSession(QWidget* window, WindowDialogs& dialogs)
    : QObject(window), window_(window), dialogs_(dialogs) {
    setObjectName(QStringLiteral("ProjectSession"));
    UpdateTitle();
}

QString ProjectSession::DisplayName() const {
    return filePath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath_).fileName();
}

void ProjectSession::SetModified(bool modified) {
    if (modified_ == modified) return;
    modified_ = modified;
    window_->setWindowModified(modified);
}

void ProjectSession::Reset(const QString& path) {
    filePath_ = path;
    modified_ = false;
    UpdateTitle();
    window_->setWindowModified(false);
}

void ProjectSession::UpdateTitle() {
    // "[*]" is where the window shows its modified marker.
    window_->setWindowTitle(DisplayName() + QStringLiteral("[*] \u2013 Tessaline"));
}

void ProjectSession::WatchInputs(QWidget* inputs, const QStringList& ignoredNames) {
    const auto mark = [this] { SetModified(true); };
    // textChanged rather than textEdited: a numeric edit commits on leaving it, and a value the
    // program derives from an edit (an earth-pressure depth from the geometry) changes the
    // project as much as the edit itself. The program's own writes on New and Open are followed
    // by Reset.
    for (QLineEdit* e : inputs->findChildren<QLineEdit*>()) {
        if (ignoredNames.contains(e->objectName())) continue;
        // A combo box's or a date picker's inner line edit is watched through its owner.
        if (qobject_cast<QComboBox*>(e->parentWidget()) ||
            qobject_cast<QDateTimeEdit*>(e->parentWidget()))
            continue;
        connect(e, &QLineEdit::textChanged, this, mark);
    }
    for (QComboBox* c : inputs->findChildren<QComboBox*>()) {
        if (ignoredNames.contains(c->objectName())) continue;
        connect(c, &QComboBox::currentIndexChanged, this, mark);
    }
    for (QDateTimeEdit* d : inputs->findChildren<QDateTimeEdit*>()) {
        if (ignoredNames.contains(d->objectName())) continue;
        connect(d, &QDateTimeEdit::dateTimeChanged, this, mark);
    }
}

bool ProjectSession::MaybeSave(const std::function<bool()>& save) {
    if (!modified_) return true;
    switch (dialogs_.AskSaveChanges(
        window_, QStringLiteral("Save changes to %1?").arg(DisplayName()),
        QStringLiteral(
            "The project has changes that are not saved. Discarded changes are lost."))) {
        case WindowDialogs::SaveChangesAnswer::Save:
            return save();
        case WindowDialogs::SaveChangesAnswer::Discard:
            return true;
        case WindowDialogs::SaveChangesAnswer::Cancel:
            break;
    }
    return false;
}
