#pragma once

#include <QSpinBox>

namespace korvinta {

// A spin box that takes any typing and settles on a whole number in its range: numbers outside
// it become the nearest bound, fractions round half to even, other text keeps the old value.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

    static int Settle(const QString& text, int previous, int minimum, int maximum);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
};

}  // namespace korvinta
