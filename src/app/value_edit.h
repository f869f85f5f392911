#pragma once
// A one-line numeric edit: the value is shown in the general format with up to 10 significant
// digits; typing is free, the text is committed when the edit loses the focus or on Enter, and
// Escape brings back the last committed text. Text that is not a number commits as 0.

#include <QLineEdit>

class ValueEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit ValueEdit(QWidget* parent = nullptr);

    // The last committed value. A value set by the program keeps its full precision; a typed
    // one is the number the text reads as.
    double value() const { return value_; }
    // Shows and commits `v`, as if the user had typed it and left the edit.
    void setValue(double v);

    // Read-only edits show derived values on a sky-blue ground and take no typing.
    void setReadOnlyLook(bool readOnly);

    // The number a text reads as: the locale's decimal separator or '.', an optional sign and
    // exponent, surrounding blanks ignored. Anything else (also "nan", "inf") reads as 0.
    static double ParseNumber(const QString& text);
    // The text the edit shows for `v`.
    static QString FormatNumber(double v);

  signals:
    // Raised after a commit whose text differs from the previously committed one, whether the
    // user typed it or the program set it.
    void valueChanged();

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void commitText();
    void commit(double v, const QString& text);
    void applyBackground();

    double value_ = 0;
    QString committed_;  // the text of the last commit, the one Escape restores
    bool readOnlyLook_ = false;
    bool focused_ = false;
};
