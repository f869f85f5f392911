#pragma once
// The "Home" page: the program's title and version, its picture, and the notice under it.

#include <QWidget>

class QLabel;

class HomePage : public QWidget {
    Q_OBJECT

  public:
    explicit HomePage(QWidget* parent = nullptr);

    QLabel* lbHome_Title;
    QLabel* lbHome_Version;
    QWidget* imgHome_Picture;
    QLabel* lbHome_Notice;
};

// The two-line notice at the foot of the Home page.
QString HomeNoticeText();
