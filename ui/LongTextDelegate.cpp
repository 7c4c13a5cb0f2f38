#include "LongTextDelegate.h"

#include <QFontMetrics>
#include <algorithm>

namespace korvinta {

void LongTextDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString& text = option->text;
    const int room = option->rect.width();
    const QFontMetrics& metrics = option->fontMetrics;
    // Twice the characters of average width that fill the cell: wider than it for any real text.
    const qsizetype kept = 2 * qsizetype(room) / std::max(1, metrics.averageCharWidth()) + 16;
    if (option->textElideMode != Qt::ElideRight || text.size() <= kept) return;
    // A line break lays the text out on lines, each elided on its own.
    if (text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator)) return;
    // Cut where the text is too wide for the cell already, the style elides the start the same
    // way; a start that would fit, of narrow or zero-width characters, keeps the whole text.
    const QString start = text.left(kept);
    if (metrics.horizontalAdvance(start) > room + metrics.horizontalAdvance(QChar(0x2026)))
        option->text = start;
}

}  // namespace korvinta
