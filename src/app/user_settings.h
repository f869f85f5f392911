#pragma once
// The user's own settings, kept per user (not per project) in QSettings("Velmora", "Vorlund"):
// whether Calculate offers to save first, the text at the foot of every report page and the
// list of recently used projects.

#include <QSettings>
#include <QString>
#include <QStringList>

namespace UserSettings {

QSettings Store();

// Calculate offers to save the project first unless the user turned it off; on when never set.
bool AskToSaveBeforeCalculating();
void SetAskToSaveBeforeCalculating(bool ask);

// Live Results: every committed edit recalculates at once; off when never set.
bool LiveResults();
void SetLiveResults(bool on);

// The report's footer text as the user set it, empty when none.
QString ReportFooterSetting();
void SetReportFooterSetting(const QString& text);
// What the report prints in its footer: the user's text, or else the default, the program's
// name and version.
QString ReportFooter();
QString DefaultReportFooter();

// Most recent first.
QStringList RecentFiles();
void SetRecentFiles(const QStringList& files);

}  // namespace UserSettings
