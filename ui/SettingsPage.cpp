/*
 * Builds the settings page from the option table. Each entry gets a widget of its kind inside the
 * group box its layout row names. Then controls that stand after another are shifted clear of it,
 * the group boxes grow to hold their contents, and the Tab order follows reading order. controls_
 * maps every control and label name to its widget and is the one lookup that Value, SetValue and
 * the layout steps use. Values go in and out as settings-file text: Options rebuilds EngineOptions
 * from all of them, and UpdateRanges re-bounds the number boxes whenever a check box or a text box
 * changes.
 */
#include "SettingsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "FieldNameCompleter.h"
#include "SettingsLayout.h"
#include "SpinEdit.h"
#include "Utf8Text.h"

namespace korvinta {
namespace {

using Entry = OptionTable::Entry;
using Kind = OptionTable::Kind;
using Group = SettingsLayout::Group;

// A linear search by name; labels, which are not option entries, give nullptr.
const Entry* FindEntry(const std::string& control) {
    for (const Entry& entry : OptionTable::Entries()) {
        if (control == entry.control) return &entry;
    }
    return nullptr;
}

// Choice values are kept as plain text, the same as Text ones.
SessionProperty::Form FormOf(Kind kind) {
    switch (kind) {
        case Kind::CheckBox:
            return SessionProperty::Form::CheckBox;
        case Kind::Number:
            return SessionProperty::Form::Number;
        case Kind::Text:
        case Kind::Choice:
            break;
    }
    return SessionProperty::Form::Text;
}

}  // namespace

// The group boxes exist before AddControl runs, because each widget is parented to one of them.
SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSheet2");
    groupBox2_ = new QGroupBox("Таблица", this);
    groupBox2_->setObjectName("GroupBox2");
    groupBox2_->setGeometry(16, 16, 281, 168);
    groupBox1_ = new QGroupBox("Выходной файл", this);
    groupBox1_->setObjectName("GroupBox1");
    groupBox1_->setGeometry(328, 16, 320, 169);
    groupBox3_ = new QGroupBox("Строки и колонки", this);
    groupBox3_->setObjectName("GroupBox3");
    groupBox3_->setGeometry(328, 200, 320, 120);

    // Every control is created before any is placed, because PlaceAfter measures the widget a
    // control stands after, and that widget may come later in the option table.
    for (const Entry& entry : OptionTable::Entries()) AddControl(entry);
    // Holds the names already positioned, so a control reached both by recursion and by this loop
    // moves only once.
    std::vector<const char*> placed;
    for (const Entry& entry : OptionTable::Entries()) PlaceAfter(entry, placed);
    // Runs after PlaceAfter, because shifted controls widen their group's childrenRect.
    FitGroups();
    SetTabOrder();
    // A smaller page scrolls (in the window's scroll area) rather than cutting controls off.
    const QRect all = childrenRect();
    // Uses the extent of all children, taken after the groups were fitted, plus a 16-pixel margin.
    setMinimumSize(all.right() + 16, all.bottom() + 16);

    // A check box or text change may alter an option that some number's maximum follows, so it
    // reruns UpdateRanges. A spin box change instead records the user's choice.
    for (const auto& [name, control] : controls_) {
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            connect(box, &QCheckBox::toggled, this, [this] { UpdateRanges(); });
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            connect(edit, &QLineEdit::textChanged, this, [this] { UpdateRanges(); });
        } else if (auto* spin = qobject_cast<SpinEdit*>(control)) {
            connect(spin, &SpinEdit::valueChanged, this, [this, name = name](int value) {
                // Changes that UpdateRanges itself causes are not recorded. Example: chosen 5 and
                // the maximum drops to 3; the box shows 3 and chosenNumbers_ keeps 5. When the
                // maximum returns to 8, UpdateRanges sets 5 again.
                if (!updatingRanges_) chosenNumbers_[name] = value;
            });
        }
    }
    // Bounds the numbers once, using the default values just set.
    UpdateRanges();
    // The fields named for extra columns (a list), a part's name and its note.
    static constexpr std::pair<const char*, bool> kFieldEdits[] = {
        {"Edit2", true}, {"Edit4", false}, {"Edit5", false}};
    for (const auto& [control, list] : kFieldEdits) {
        // These three entries are taken to be of text kind; at() throws std::out_of_range for a
        // name that has no control.
        auto* edit = static_cast<QLineEdit*>(controls_.at(control));
        fieldNameCompleters_.push_back(new FieldNameCompleter(edit, list));
    }
}

void SettingsPage::UpdateRanges() {
    // Read before the flag is set, from the values the controls hold now.
    const EngineOptions options = Options();
    // Keeps the valueChanged handlers from recording the changes that setMaximum and setValue make
    // below.
    updatingRanges_ = true;
    for (const Entry& entry : OptionTable::Entries()) {
        // Only entries with a maximumFor get a maximum that follows other options.
        if (!entry.maximumFor) continue;
        auto* spin = static_cast<SpinEdit*>(controls_.at(entry.control));
        // The spin box lowers its current value if that value now exceeds the new maximum.
        spin->setMaximum(entry.Maximum(options));
        const auto chosen = chosenNumbers_.find(entry.control);
        // setValue clamps the remembered choice to the new range, so it climbs back as far as the
        // maximum allows.
        if (chosen != chosenNumbers_.end()) spin->setValue(chosen->second);
    }
    updatingRanges_ = false;
}

// Page-level controls are parented to the page itself. The const_cast hands out a mutable parent
// from a const method.
QWidget* SettingsPage::GroupWidget(Group group) const {
    switch (group) {
        case Group::Table:
            return groupBox2_;
        case Group::OutputFile:
            return groupBox1_;
        case Group::Rows:
            return groupBox3_;
        case Group::Page:
            break;
    }
    return const_cast<SettingsPage*>(this);
}

void SettingsPage::AddControl(const Entry& entry) {
    // Throws std::logic_error for a control that has no layout row, which aborts the page's
    // construction.
    const SettingsLayout::Control& shown = SettingsLayout::Of(entry.control);
    QWidget* parent = GroupWidget(shown.place.group);
    QWidget* control = nullptr;
    switch (entry.kind) {
        case Kind::CheckBox: {
            // adjustSize makes the box as wide as its caption; that is the width PlaceAfter later
            // measures.
            auto* box = new QCheckBox(shown.caption, parent);
            box->move(shown.place.left, shown.place.top);
            box->adjustSize();
            control = box;
            break;
        }
        case Kind::Number: {
            auto* spin = new SpinEdit(parent);
            // The range is set before SetValue below, so the default value is bounded by the
            // entry's own limits.
            spin->setRange(entry.minimum, entry.maximum);
            spin->setGeometry(shown.place.left, shown.place.top, shown.place.width,
                              spin->sizeHint().height());
            control = spin;
            break;
        }
        case Kind::Text:
        case Kind::Choice: {
            // The caption goes on a separate label, which may sit in another group than the box.
            // Labels are stored in controls_ too, so that PlaceAfter and FitGroups can find them
            // by name.
            if (shown.label) {
                auto* label = new QLabel(shown.caption, GroupWidget(shown.labelPlace.group));
                label->setObjectName(shown.label);
                label->move(shown.labelPlace.left, shown.labelPlace.top);
                label->adjustSize();
                controls_[shown.label] = label;
            }
            if (entry.kind == Kind::Choice) {
                auto* box = new QComboBox(parent);
                // The first item carries empty data and stands for the default variant. Value
                // returns item data, so choosing this item yields an empty string.
                box->addItem("(основной)", QString());
                box->setGeometry(shown.place.left, shown.place.top, shown.place.width,
                                 box->sizeHint().height());
                control = box;
                break;
            }
            auto* edit = new QLineEdit(parent);
            edit->setGeometry(shown.place.left, shown.place.top, shown.place.width,
                              edit->sizeHint().height());
            control = edit;
            break;
        }
    }
    control->setObjectName(entry.control);
    controls_[entry.control] = control;
    // Every control starts at the option table's default value; for numbers this also seeds
    // chosenNumbers_.
    SetValue(entry, entry.defaultValue);
}

void SettingsPage::PlaceAfter(const Entry& entry, std::vector<const char*>& placed) {
    // A control already placed is left alone; this check also ends the recursion.
    if (std::find(placed.begin(), placed.end(), entry.control) != placed.end()) return;
    placed.push_back(entry.control);
    const SettingsLayout::Place& place = SettingsLayout::Of(entry.control).place;
    if (!place.after) return;
    // The control stood after is placed first, so its right edge is final before it is measured. A
    // label has no entry and keeps its designed place.
    if (const Entry* before = FindEntry(place.after)) PlaceAfter(*before, placed);
    QWidget* control = controls_.at(entry.control);
    const QWidget* before = controls_.at(place.after);
    // Moves only to the right: the design's left is kept unless the neighbour's right edge plus 8
    // pixels lies further right. Example: a right edge at 240 with left 199 gives 248.
    control->move(std::max(place.left, before->geometry().right() + 8), control->y());
}

void SettingsPage::FitGroups() {
    // The lower bottom of the two top groups before fitting, used later to measure how far they
    // grew.
    const int designBottom =
        std::max(groupBox1_->geometry().bottom(), groupBox2_->geometry().bottom());
    auto fit = [](QGroupBox* group) {
        const QRect children = group->childrenRect();
        // A group grows to its childrenRect plus a 16-pixel margin but never shrinks below its
        // designed size.
        group->resize(std::max(group->width(), children.right() + 16),
                      std::max(group->height(), children.bottom() + 16));
    };
    fit(groupBox2_);
    // Example: the table group at its designed size ends at x 296, which gives 327, so the
    // design's 328 stays. If it widens to end at 320, the output group moves to 351.
    groupBox1_->move(std::max(328, groupBox2_->geometry().right() + 31), groupBox1_->y());
    fit(groupBox1_);
    // "Строки и колонки" stands below "Выходной файл", clear of the check boxes on its left.
    int left = groupBox1_->x();
    for (const Entry& entry : OptionTable::Entries()) {
        // Only the page's own controls, which stand to the left of this group, can push it right.
        if (SettingsLayout::Of(entry.control).place.group != Group::Page) continue;
        left = std::max(left, controls_.at(entry.control)->geometry().right() + 24);
    }
    // Also kept 15 pixels below the fitted output group: a design bottom of 184 gives 199, so the
    // designed 200 stays.
    groupBox3_->move(left, std::max(groupBox3_->y(), groupBox1_->geometry().bottom() + 15));
    fit(groupBox3_);
    // Controls on the page itself, and their labels, keep their distance below the group boxes.
    const int grown =
        std::max(groupBox1_->geometry().bottom(), groupBox2_->geometry().bottom()) - designBottom;
    // Neither top group grew, so the page's own controls stay where they were designed.
    if (grown <= 0) return;
    auto moveDown = [grown](QWidget* widget) { widget->move(widget->x(), widget->y() + grown); };
    for (const Entry& entry : OptionTable::Entries()) {
        const SettingsLayout::Control& layout = SettingsLayout::Of(entry.control);
        // A page control and its label are moved separately, because the label may belong to
        // another group.
        if (layout.place.group == Group::Page) moveDown(controls_.at(entry.control));
        if (layout.label && layout.labelPlace.group == Group::Page)
            moveDown(controls_.at(layout.label));
    }
}

void SettingsPage::SetTabOrder() {
    // Tab walks group by group, as the page is read: the two groups at the top, then the page's own
    // controls under «Таблица», then «Строки и колонки» beside them.
    constexpr Group kGroups[] = {Group::Table, Group::OutputFile, Group::Page, Group::Rows};
    // Carried across groups, so one chain runs from the first group's first control to the last
    // group's last control.
    QWidget* previous = nullptr;
    for (const Group group : kGroups) {
        std::vector<QWidget*> shown;
        for (const Entry& entry : OptionTable::Entries()) {
            // Only the controls join the chain, not their labels. The option table's order breaks
            // ties in the stable sorts.
            if (SettingsLayout::Of(entry.control).place.group == group)
                shown.push_back(controls_.at(entry.control));
        }
        for (QWidget* control : InReadingOrder(std::move(shown))) {
            if (previous) setTabOrder(previous, control);
            previous = control;
        }
    }
}

std::vector<QWidget*> SettingsPage::InReadingOrder(std::vector<QWidget*> controls) {
    // Controls of one row stand a few pixels apart in height (a text box beside a check box).
    constexpr int kRowSlack = 12;
    // Sorts by top edge first. The sort is stable, so controls with equal tops keep their incoming
    // order.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    auto rowStart = controls.begin();
    for (auto next = controls.begin(); next != controls.end(); ++next) {
        // A control within 12 pixels of the row's first top joins that row. Example: tops 21, 25
        // and 40; 25 joins the row at 21, and 40 starts a new row.
        if ((*next)->y() - (*rowStart)->y() <= kRowSlack) continue;
        // Orders the finished row from left to right.
        std::stable_sort(rowStart, next,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        rowStart = next;
    }
    // The last row has no following control to close it, so it is sorted here.
    std::stable_sort(rowStart, controls.end(),
                     [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    return controls;
}

// A number is the decimal text of the current value; a choice gives the item's data, which is
// empty for the default variant.
std::string SettingsPage::Value(const Entry& entry) const {
    QWidget* control = controls_.at(entry.control);
    switch (entry.kind) {
        case Kind::CheckBox:
            return static_cast<QCheckBox*>(control)->isChecked() ? "1" : "0";
        case Kind::Number:
            return std::to_string(static_cast<SpinEdit*>(control)->value());
        case Kind::Text:
            return static_cast<QLineEdit*>(control)->text().toStdString();
        case Kind::Choice:
            return static_cast<QComboBox*>(control)->currentData().toString().toStdString();
    }
    return {};
}

void SettingsPage::SetValue(const Entry& entry, const std::string& value) {
    QWidget* control = controls_.at(entry.control);
    switch (entry.kind) {
        case Kind::CheckBox:
            // Any text other than exactly "1" leaves the box unchecked.
            static_cast<QCheckBox*>(control)->setChecked(value == "1");
            break;
        case Kind::Number:
            // The spin box bounds the number to its range; a range that grows later lets more of
            // it through.
            static_cast<SpinEdit*>(control)->setValue(std::stoi(value));
            // Written after setValue, so the clamped value that valueChanged recorded is
            // overwritten with the stored number. Example: 12 against a maximum of 10 shows 10 and
            // keeps 12. std::stoi throws on text that does not begin with a number.
            chosenNumbers_[entry.control] = std::stoi(value);
            break;
        case Kind::Text:
            static_cast<QLineEdit*>(control)->setText(FromUtf8(value));
            break;
        case Kind::Choice:
            Choose(static_cast<QComboBox*>(control), value);
            break;
    }
}

void SettingsPage::Choose(QComboBox* box, const std::string& value) {
    // Items are matched by their data, not by their caption. An unknown value is appended with
    // itself as both caption and data, and then selected.
    int index = box->findData(FromUtf8(value));
    if (index < 0) {
        box->addItem(FromUtf8(value), FromUtf8(value));
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void SettingsPage::SetVariants(const std::vector<DesignVariant>& variants,
                               const std::string& used) {
    auto* box = static_cast<QComboBox*>(controls_.at("ComboBox1"));
    // Blocks the box's signals while it is cleared and refilled, so the passing index changes
    // reach no listener.
    const QSignalBlocker quiet(box);
    box->clear();
    // The default item is rebuilt first with empty data, the same as in AddControl, so an empty
    // used value still selects it.
    box->addItem("(основной)", QString());
    for (const DesignVariant& variant : variants) {
        box->addItem(FromUtf8(variant.name), FromUtf8(variant.name));
        box->setItemData(box->count() - 1, FromUtf8(variant.description), Qt::ToolTipRole);
    }
    // A used variant that is not among variants is added by Choose, so the box still shows it.
    Choose(box, used);
}

void SettingsPage::SetFieldNames(const std::vector<Design::FieldName>& names) {
    for (FieldNameCompleter* completer : fieldNameCompleters_) completer->SetNames(names);
}

std::string SettingsPage::Value(const std::string& control) const {
    const Entry* entry = FindEntry(control);
    // A name with no option entry, such as a label, gives an empty string.
    return entry ? Value(*entry) : std::string();
}

EngineOptions SettingsPage::Options() const {
    EngineOptions options;
    for (const Entry& entry : OptionTable::Entries()) {
        // The option table converts each entry's text into its field; for a choice that text is
        // the selected item's data.
        OptionTable::SetValue(entry, options, Value(entry));
    }
    return options;
}

std::vector<SessionProperty> SettingsPage::SessionProperties() {
    std::vector<SessionProperty> properties;
    for (const Entry& entry : OptionTable::Entries()) {
        SessionProperty property;
        // The lambdas capture the page pointer and a reference to the entry, so these properties
        // must not outlive the page.
        property.key = entry.SettingsKey();
        // The identifiers list stays empty, since no option maps to the Identifier form.
        property.form = FormOf(entry.kind);
        property.read = [this, &entry] { return Value(entry); };
        property.write = [this, &entry](const std::string& value) { SetValue(entry, value); };
        properties.push_back(std::move(property));
    }
    return properties;
}

}  // namespace korvinta
