// The company logo: chosen by the user, remembered per user (not per project) and restored at
// every start. The setting holds the path enclosed in double quotes.

#include <QPushButton>
#include <QSettings>

#include "main_window.h"
#include "qt_file_io.h"
#include "tieback_page.h"
#include "ui_helpers.h"

namespace {

const QString kLogoKey = QStringLiteral("LogoFile");

QSettings LogoSettings() {
    return QSettings(QStringLiteral("Velmora"), QStringLiteral("Vorlund"));
}

}  // namespace

bool TMainForm::HasLogo() const {
    // The thumbnail's own state, not whether its roll-out happens to be open.
    return tieback_ && !tieback_->imgInfo_LogoThumb->isHidden();
}

bool TMainForm::ShowLogo(const QString& path) {
    ClickLabel* thumb = tieback_->imgInfo_LogoThumb;
    thumb->show();
    QImage image;
    // Never blocks: a remembered path that now names a FIFO or a device is refused unread.
    if (!path.isEmpty()) image = ReadPictureFile(path);
    if (image.isNull()) {
        thumb->clear();
        thumb->hide();
        return false;
    }
    thumb->setPixmap(QPixmap::fromImage(
        image.scaled(thumb->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    logoImage_ = image;
    return true;
}

void TMainForm::LoadLogoSetting() {
    logoPath_.clear();
    {
        QSettings settings = LogoSettings();
        if (settings.contains(kLogoKey)) {
            // The first and last characters are the enclosing quotes; they are dropped
            // unchecked, so a value written by hand without them loses two characters.
            const QString stored = settings.value(kLogoKey).toString();
            logoPath_ = stored.size() >= 2 ? stored.mid(1, stored.size() - 2) : QString();
        }
    }
    logoDialog_.fileName = logoPath_;
    if (!ShowLogo(logoPath_)) {
        // A logo that has gone or cannot be read: none, without a message; the setting stays.
        logoPath_.clear();
        logoDialog_.fileName.clear();
        logoImage_ = QImage();
    }
}

void TMainForm::btnInfo_LoadLogoClick() {
    const QString path = dialogs_->ChoosePictureFile(this, logoDialog_);
    if (path.isEmpty()) return;
    if (!ShowLogo(path)) {
        // Not a picture: no logo until another is chosen; the remembered one stays remembered.
        logoDialog_.fileName.clear();
        return;
    }
    logoPath_ = path;
    logoDialog_.fileName = path;
    QSettings settings = LogoSettings();
    settings.setValue(kLogoKey, QLatin1Char('"') + path + QLatin1Char('"'));
}

void TMainForm::imgInfo_LogoThumbClick() {
    if (!HasLogo()) return;
    dialogs_->ShowPicture(this, QStringLiteral("Logo Preview"), logoImage_);
}
