#include "user_settings.h"

namespace UserSettings {

namespace {
const QString kAskToSave = QStringLiteral("AskToSaveBeforeCalculating");
const QString kFooter = QStringLiteral("ReportFooter");
const QString kRecent = QStringLiteral("RecentFiles");
const QString kLiveResults = QStringLiteral("LiveResults");
}  // namespace

QSettings Store() {
    return QSettings(QStringLiteral("Velmora"), QStringLiteral("Vorlund"));
}

bool AskToSaveBeforeCalculating() {
    return Store().value(kAskToSave, true).toBool();
}

void SetAskToSaveBeforeCalculating(bool ask) {
    Store().setValue(kAskToSave, ask);
}

bool LiveResults() {
    return Store().value(kLiveResults, false).toBool();
}

void SetLiveResults(bool on) {
    Store().setValue(kLiveResults, on);
}

QString ReportFooterSetting() {
    return Store().value(kFooter).toString();
}

void SetReportFooterSetting(const QString& text) {
    QSettings s = Store();
    if (text.trimmed().isEmpty())
        s.remove(kFooter);
    else
        s.setValue(kFooter, text);
}

QString DefaultReportFooter() {
    return QStringLiteral("Tessaline " TESSALINE_VERSION);
}

QString ReportFooter() {
    const QString own = ReportFooterSetting();
    return own.trimmed().isEmpty() ? DefaultReportFooter() : own;
}

QStringList RecentFiles() {
    return Store().value(kRecent).toStringList();
}

void SetRecentFiles(const QStringList& files) {
    QSettings s = Store();
    if (files.isEmpty())
        s.remove(kRecent);
    else
        s.setValue(kRecent, files);
}

}  // namespace UserSettings
