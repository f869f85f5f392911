#include "results_page.h"

#include "ui_helpers.h"

ResultsPage::ResultsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabResults"));
    setFont(ArialPx(13));
}
