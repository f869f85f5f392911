#include "window_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <cstdio>

namespace {

class QtDialogs : public WindowDialogs {
  public:
    void ShowMessage(QWidget* parent, MessageKind kind, const QString& title,
                     const QString& text) override {
        switch (kind) {
            case MessageKind::Information:
                QMessageBox::information(parent, title, text);
                break;
            case MessageKind::Warning:
                QMessageBox::warning(parent, title, text);
                break;
            case MessageKind::Error:
                QMessageBox::critical(parent, title, text);
                break;
        }
    }

    QString ChooseOpenFile(QWidget* parent, const FileDialogRequest& r) override {
        QFileDialog d(parent, r.title, r.folder, r.filter);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        return Run(d, r);
    }

    QString ChooseSaveFile(QWidget* parent, const FileDialogRequest& r) override {
        QFileDialog d(parent, r.title, r.folder, r.filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        return Run(d, r);  // QFileDialog asks before overwriting by default
    }

  private:
    static QString Run(QFileDialog& d, const FileDialogRequest& r) {
        d.setDefaultSuffix(r.defaultSuffix);
        if (!r.fileName.isEmpty()) d.selectFile(r.fileName);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
        return d.selectedFiles().first();
    }
};

class UnattendedDialogs : public WindowDialogs {
  public:
    void ShowMessage(QWidget*, MessageKind, const QString& title, const QString& text) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    }
    QString ChooseOpenFile(QWidget*, const FileDialogRequest&) override { return {}; }
    QString ChooseSaveFile(QWidget*, const FileDialogRequest&) override { return {}; }
};

}  // namespace

std::unique_ptr<WindowDialogs> MakeQtDialogs() {
    return std::make_unique<QtDialogs>();
}
std::unique_ptr<WindowDialogs> MakeUnattendedDialogs() {
    return std::make_unique<UnattendedDialogs>();
}
