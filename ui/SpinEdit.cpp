/*
 * Backs the lenient spin box: validate lets every keystroke through, and valueFromText settles the
 * text with Settle, keeping the current value for text that is no number.
 */
#include "SpinEdit.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace korvinta {

int SpinEdit::Settle(const QString& text, int previous, int minimum, int maximum) {
    bool isNumber = false;
    QString trimmed = text.trimmed();
    double number = QLocale::c().toDouble(trimmed, &isNumber);
    // The user's locale is the fallback, for example for a decimal comma.
    if (!isNumber) number = QLocale().toDouble(trimmed, &isNumber);
    if (!isNumber || std::isnan(number)) return previous;
    const double rounded = std::nearbyint(std::clamp(number, double(minimum), double(maximum)));
    return static_cast<int>(rounded);
}

QValidator::State SpinEdit::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

int SpinEdit::valueFromText(const QString& text) const {
    return Settle(text, value(), minimum(), maximum());
}

}  // namespace korvinta
