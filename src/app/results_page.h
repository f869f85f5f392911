#pragma once
// The "Results" page. It is enabled only while the current analysis object holds a finished
// calculation; the result groups are laid out here by the Calculate command's page code.

#include <QWidget>

class ResultsPage : public QWidget {
    Q_OBJECT

  public:
    explicit ResultsPage(QWidget* parent = nullptr);
};
