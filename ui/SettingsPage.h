#pragma once

#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "Design.h"
#include "DesignVariant.h"
#include "EngineOptions.h"
#include "OptionTable.h"
#include "SessionProperty.h"
#include "SettingsLayout.h"

class QComboBox;
class QGroupBox;

namespace korvinta {

class FieldNameCompleter;

// The settings page: one control per entry of the option table, placed as its layout says. Each
// control's value is read and set in the settings file's text form.
class SettingsPage : public QWidget {
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // The options as the controls hold them now.
    EngineOptions Options() const;
    // "1" or "0", decimal digits, or the text; control: "CheckBox3".
    std::string Value(const std::string& control) const;
    // The options' persisted properties, in the option table's order.
    std::vector<SessionProperty> SessionProperties();
    // The assembly variants offered: the default one and those of the design processed last, with
    // their descriptions as tooltips; used is chosen.
    void SetVariants(const std::vector<DesignVariant>& variants, const std::string& used);
    // The field names offered while a field is named: those of the design processed last.
    void SetFieldNames(const std::vector<Design::FieldName>& names);

private:
    void AddControl(const OptionTable::Entry& entry);
    QWidget* GroupWidget(SettingsLayout::Group group) const;
    // Moves the controls that stand after another clear of it, for captions wider than designed.
    void PlaceAfter(const OptionTable::Entry& entry, std::vector<const char*>& placed);
    void FitGroups();
    // The Tab key follows the page as it is read, whatever the order the controls were made in.
    void SetTabOrder();
    // Row by row from the top, each row from the left.
    static std::vector<QWidget*> InReadingOrder(std::vector<QWidget*> controls);
    // Numbers whose largest value follows other options take the range those options now give,
    // and the value last chosen as far as it fits.
    void UpdateRanges();
    std::string Value(const OptionTable::Entry& entry) const;
    // A choice not offered yet, such as one restored from the settings file, is added to the list.
    void Choose(QComboBox* box, const std::string& value);
    void SetValue(const OptionTable::Entry& entry, const std::string& value);

    QGroupBox* groupBox1_ = nullptr;  // "Выходной файл"
    QGroupBox* groupBox2_ = nullptr;  // "Таблица"
    QGroupBox* groupBox3_ = nullptr;  // "Строки и колонки"
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, int> chosenNumbers_;  // by control, as set or restored last
    bool updatingRanges_ = false;
    std::vector<FieldNameCompleter*> fieldNameCompleters_;  // owned by their edits
};

}  // namespace korvinta
