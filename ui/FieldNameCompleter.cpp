/*
 * Completes field names in a line edit from a model of names, each shown as "name (parts)" while
 * the completer matches the bare name kept in kNameRole. Each user edit runs Complete, which takes
 * the text from the name's start up to the caret as the prefix and shows the popup only when some
 * name starts with it. Choosing an entry runs Insert, which puts that name in place of the one
 * being typed. In list mode the name being typed starts after the last ";" before the caret;
 * otherwise it is the whole text.
 */
#include "FieldNameCompleter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

namespace korvinta {
namespace {

// The role the bare name is kept and matched in; the list shows it with its count.
constexpr int kNameRole = Qt::UserRole + 1;

}  // namespace

FieldNameCompleter::FieldNameCompleter(QLineEdit* edit, bool list)
    : QObject(edit),
      edit_(edit),
      list_(list),
      model_(new QStandardItemModel(this)),
      completer_(new QCompleter(model_, this)) {
    // Matching uses the bare name, so the count shown in the list never takes part in a match.
    completer_->setCompletionRole(kNameRole);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setFilterMode(Qt::MatchStartsWith);
    // Not set on the edit: the edit's own completion would replace the whole list of names.
    completer_->setWidget(edit_);
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) { Complete(text); });
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) { Insert(name); });
}

void FieldNameCompleter::SetNames(const std::vector<Design::FieldName>& names) {
    model_->clear();
    for (const Design::FieldName& field : names) {
        const QString name = QString::fromStdString(field.name);
        // For a name "Value" carried by 12 parts the list shows "Value (12)".
        auto* item = new QStandardItem(name + " (" + QString::number(field.parts) + ")");
        item->setData(name, kNameRole);
        item->setEditable(false);
        model_->appendRow(item);
    }
}

qsizetype FieldNameCompleter::NameStart(const QString& text) const {
    if (!list_) return 0;
    // For "Value; Fo" with the caret at 9, the ";" is at 5 and the name starts at 6.
    const qsizetype separator = text.lastIndexOf(';', edit_->cursorPosition() - 1);
    return separator < 0 ? 0 : separator + 1;
}

void FieldNameCompleter::Complete(const QString& text) {
    const qsizetype start = NameStart(text);
    // For that text the typed part is " Fo", trimmed to "Fo", which becomes the completion prefix.
    const QString typed = text.mid(start, edit_->cursorPosition() - start).trimmed();
    // With no names or nothing typed the popup is hidden rather than listing every name.
    if (model_->rowCount() == 0 || typed.isEmpty()) {
        completer_->popup()->hide();
        return;
    }
    completer_->setCompletionPrefix(typed);
    if (completer_->completionCount() == 0) {
        completer_->popup()->hide();
        return;
    }
    completer_->complete();
}

void FieldNameCompleter::Insert(const QString& name) {
    const QString text = edit_->text();
    const qsizetype start = NameStart(text);
    const qsizetype cursor = edit_->cursorPosition();
    // The name being replaced runs to the next ";" after the caret, or to the end; for "Value; Fo"
    // there is none, so end is 9.
    qsizetype end = list_ ? text.indexOf(';', cursor) : text.size();
    if (end < 0) end = text.size();
    // A blank after the separator, as the user typed it, stays.
    const QString before = text.left(start);
    const QString lead = start > 0 && text.mid(start).startsWith(' ') ? " " : "";
    // Choosing "Footprint" there gives "Value; Footprint", with the caret at 6 + 1 + 9 = 16, just
    // after the name; any text from the next ";" on is kept.
    edit_->setText(before + lead + name + text.mid(end));
    edit_->setCursorPosition(int(before.size() + lead.size() + name.size()));
}

}  // namespace korvinta
