#pragma once
// A roll-out panel: a header bar with an expand/collapse glyph and a caption over a content
// area. Collapsed it is only the header high; expanded it takes its design height. Expanding,
// by a click on the header or by the program, raises `expanded`; collapsing raises nothing.

#include <QWidget>

class QAbstractButton;

class Rollout : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kHeaderHeight = 22;

    // `expandedHeight` is the whole panel's height when open, header included.
    Rollout(const QString& caption, int expandedHeight, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    int expandedHeight() const { return expandedHeight_; }
    bool isExpanded() const { return expanded_; }
    // The area below the header that holds the panel's controls.
    QWidget* content() const { return content_; }
    // The header bar; a click on it toggles the panel.
    QAbstractButton* header() const { return header_; }

    void expand();
    void collapse();
    void setExpanded(bool open) { open ? expand() : collapse(); }

  signals:
    // The panel has just opened (`sender()` is the panel).
    void expanded();
    // The panel opened or closed, by the user or by the program; its height has changed.
    void toggled(bool open);

  private:
    void applyHeight();

    QString caption_;
    int expandedHeight_;
    bool expanded_ = false;
    QAbstractButton* header_;
    QWidget* content_;
};
