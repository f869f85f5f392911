#include "value_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "beam_shapes.h"
#include "number_format.h"

namespace {

// Background colours: white for entries, sky blue for derived values, a pale yellow while the
// edit has the focus, so the field being typed into stands out.
const QColor kEntryColour(255, 255, 255);
const QColor kDerivedColour(166, 202, 240);
const QColor kFocusColour(255, 250, 205);

}  // namespace

ValueEdit::ValueEdit(QWidget* parent) : QLineEdit(parent) {
    committed_ = FormatNumber(0);
    setText(committed_);
    applyBackground();
}

double ValueEdit::ParseNumber(const QString& text) {
    std::string s = text.trimmed().toStdString();
    const char sep = LocaleDecimalSeparator();
    for (char& c : s)
        if (c == sep) c = '.';
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    if (s.empty()) return 0;
    // Only plain decimal literals: from_chars would also take "inf" and "nan".
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' ||
              c == 'E'))
            return 0;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0;
    return v;
}

QString ValueEdit::FormatNumber(double v) {
    return QString::fromStdString(FormatGeneral(v, 10, LocaleDecimalSeparator()));
}

void ValueEdit::setValue(double v) {
    commit(v, FormatNumber(v));
}

void ValueEdit::commitText() {
    const double v = ParseNumber(text());
    commit(v, FormatNumber(v));
}

void ValueEdit::commit(double v, const QString& formatted) {
    value_ = v;
    if (text() != formatted) setText(formatted);
    if (formatted == committed_) return;
    committed_ = formatted;
    emit valueChanged();
}

void ValueEdit::setReadOnlyLook(bool readOnly) {
    readOnlyLook_ = readOnly;
    setReadOnly(readOnly);
    // A derived value can still be clicked and copied, but Tab passes it by.
    setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    applyBackground();
}

void ValueEdit::applyBackground() {
    QPalette p = palette();
    p.setColor(QPalette::Base, readOnlyLook_ ? kDerivedColour
                               : focused_    ? kFocusColour
                                             : kEntryColour);
    setPalette(p);
}

void ValueEdit::focusInEvent(QFocusEvent* e) {
    focused_ = true;
    applyBackground();
    QLineEdit::focusInEvent(e);
}

void ValueEdit::focusOutEvent(QFocusEvent* e) {
    focused_ = false;
    applyBackground();
    QLineEdit::focusOutEvent(e);
    if (!isReadOnly()) commitText();
}

void ValueEdit::keyPressEvent(QKeyEvent* e) {
    if (!isReadOnly()) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            commitText();
            selectAll();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            setText(committed_);
            selectAll();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}
