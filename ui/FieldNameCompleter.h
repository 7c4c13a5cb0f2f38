#pragma once

#include <QObject>
#include <vector>

#include "Design.h"

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace korvinta {

// Offers, while a field name is typed into an edit, the field names the last design's parts carry,
// each shown with the number of parts carrying it. In a list of names separated by ";" the name
// being typed, the last one, is completed.
class FieldNameCompleter : public QObject {
public:
    FieldNameCompleter(QLineEdit* edit, bool list);

    void SetNames(const std::vector<Design::FieldName>& names);

private:
    // The text the name being typed begins at.
    qsizetype NameStart(const QString& text) const;
    void Complete(const QString& text);
    void Insert(const QString& name);

    QLineEdit* const edit_;
    const bool list_;
    QStandardItemModel* const model_;
    QCompleter* const completer_;
};

}  // namespace korvinta
