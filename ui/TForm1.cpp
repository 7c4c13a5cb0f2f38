#include "TForm1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "AsciiText.h"
#include "DialogSeam.h"
#include "FileNames.h"
#include "PartsGrid.h"
#include "PartsTableModel.h"
#include "SpinEdit.h"
#include "Utf8Text.h"

namespace korvinta {
namespace {

// The page "Проверить обновления" opens.
constexpr const char* kDownloadPageUrl = "https://github.com/korvinta/korvinta/releases";

constexpr const char* kOpenDialogFilters[] = {
    "Проект KiCAD *.pro, *.kicad_pro (*.pro *.kicad_pro)",
    "Главная схема KiCAD *.sch, *.kicad_sch (*.sch *.kicad_sch)", "Все файлы *.* (*)"};
// Per filter, the extensions a name typed without one may take; the first is the default.
constexpr const char* kOpenDialogExtensions[][2] = {
    {".pro", ".kicad_pro"}, {".sch", ".kicad_sch"}, {"", ""}};

// The folder of a file the dialog holds, or the folder itself when it holds one.
QString FolderWithSeparator(const QString& file) {
    const QFileInfo info(file);
    return QDir::toNativeSeparators((info.isDir() ? info.absoluteFilePath() : info.absolutePath()) +
                                    "/");
}

}  // namespace

TForm1::TForm1(DialogSeam& dialogs, const std::string& settingsFile, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      iniPropStorage1_(settingsFile, kSessionProperties),
      engine_(*this, table_) {
    setObjectName("Form1");
    setWindowTitle(" Korvinta v1.0");
    setAcceptDrops(true);
    move(345, 206);
    resize(870, 488);

    model_ = new PartsTableModel(table_, this);
    CreateMenu();
    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName("PageControl1");
    pageControl1_->addTab(CreateTablePage(), "Таблица");
    pageControl1_->addTab(CreateSettingsPage(), "Настройки");
    pageControl1_->addTab(CreateLogPage(), "Логи");
    setCentralWidget(pageControl1_);

    auto* statusBar1 = new QStatusBar(this);
    statusBar1->setObjectName("StatusBar1");
    statusBar1->setSizeGripEnabled(false);
    statusBar1->setFixedHeight(20);
    statusBar1->setStyleSheet("QStatusBar::item { border: none; }");  // one flat panel
    statusPanel_ = new QLabel(statusBar1);
    statusPanel_->setObjectName("StatusPanel");
    statusPanel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusPanel_->setSizePolicy(QSizePolicy::Ignored,
                                QSizePolicy::Preferred);  // clipped, not wrapped
    statusBar1->addWidget(statusPanel_, 1);
    setStatusBar(statusBar1);

    CreateOpenDialog();
    SetLastFile("Последний открытый файл");
    CreateSessionProperties();

    Guarded([&] {
        iniPropStorage1_.Restore(
            *this, [&] { IniPropStorage1RestoringProperties(); },
            [&] { IniPropStorage1RestoreProperties(); });
    });
}

TForm1::~TForm1() {
    if (!settingsSaved_) {
        try {
            SaveSettings();
        } catch (const std::exception&) {
            // Nothing can be reported once the window is going.
        }
    }
    // The grid and its model read the table, which goes before the window's child widgets do.
    delete takeCentralWidget();
    delete model_;
}

void TForm1::CreateMenu() {
    QMenu* menuItem1 = menuBar()->addMenu("&Файл");
    menuItem1->setObjectName("MenuItem1");
    connect(menuItem1, &QMenu::aboutToShow, this, &TForm1::MenuItem1Click);
    QAction* menuItem2 = menuItem1->addAction("&Открыть проект или схему");
    menuItem2->setObjectName("MenuItem2");
    menuItem2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(menuItem2, &QAction::triggered, this, &TForm1::MenuItem2Click);
    menuItem3_ = menuItem1->addAction(QString());
    menuItem3_->setObjectName("MenuItem3");
    menuItem3_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F5)});
    connect(menuItem3_, &QAction::triggered, this, &TForm1::MenuItem3Click);
    menuItem1->addSeparator()->setObjectName("MenuItem4");
    QAction* menuItem7 = menuItem1->addAction("&Сгенерировать спецификацию");
    menuItem7->setObjectName("MenuItem7");
    menuItem7->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(menuItem7, &QAction::triggered, this, &TForm1::MenuItem7Click);
    menuItem1->addSeparator()->setObjectName("MenuItem8");
    QAction* menuItem9 = menuItem1->addAction("&Выход");
    menuItem9->setObjectName("MenuItem9");
    menuItem9->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(menuItem9, &QAction::triggered, this, &QWidget::close);  // settings saved as ever

    QMenu* menuItem5 = menuBar()->addMenu("&О программе");
    menuItem5->setObjectName("MenuItem5");
    QAction* menuItem6 = menuItem5->addAction("&Проверить обновления");
    menuItem6->setObjectName("MenuItem6");
    connect(menuItem6, &QAction::triggered, this, &TForm1::MenuItem6Click);
}

QWidget* TForm1::CreateTablePage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    stringGrid4_ = new PartsGrid(page);
    stringGrid4_->setObjectName("StringGrid4");
    stringGrid4_->setModel(model_);
    const int widths[] = {293, 119, 392};
    for (int column = 0; column < 3; ++column) stringGrid4_->setColumnWidth(column, widths[column]);
    connect(stringGrid4_, &PartsGrid::HeaderClicked, this, &TForm1::StringGrid4HeaderClick);
    connect(stringGrid4_, &PartsGrid::ColumnMoved, this, &TForm1::StringGrid4ColumnMoved);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stringGrid4_);
    return page;
}

QCheckBox* TForm1::AddCheckBox(QWidget* parent, const char* name, const QString& caption, int left,
                               int top) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(true);
    box->move(left, top);
    box->adjustSize();
    return box;
}

QWidget* TForm1::CreateSettingsPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet2");

    auto* groupBox2 = new QGroupBox("Таблица", page);
    groupBox2->setObjectName("GroupBox2");
    groupBox2->setGeometry(16, 16, 281, 168);
    checkBox1_ = AddCheckBox(groupBox2, "CheckBox1", "Объединять компоненты одного типа", 17, 21);
    checkBox4_ = AddCheckBox(groupBox2, "CheckBox4", "Сортировать по столбцу", 16, 65);
    spinEdit1_ = new SpinEdit(groupBox2);
    spinEdit1_->setObjectName("SpinEdit1");
    spinEdit1_->setRange(1, 3);
    spinEdit1_->setValue(3);
    spinEdit1_->setGeometry(177, 64, 50, spinEdit1_->sizeHint().height());
    checkBox2_ = AddCheckBox(groupBox2, "CheckBox2", "Сортировать обозначения элементов", 16, 112);

    auto* groupBox1 = new QGroupBox("Выходной файл", page);
    groupBox1->setObjectName("GroupBox1");
    groupBox1->setGeometry(328, 16, 320, 169);
    checkBox6_ = AddCheckBox(groupBox1, "CheckBox6", "txt-файл", 16, 21);
    checkBox7_ = AddCheckBox(groupBox1, "CheckBox7", "csv-файл", 15, 65);
    auto* label1 = new QLabel("Символ-разделитель столбцов:", groupBox1);
    label1->setObjectName("Label1");
    label1->move(16, 108);
    label1->adjustSize();
    edit1_ = new QLineEdit(";", groupBox1);
    edit1_->setObjectName("Edit1");
    edit1_->setGeometry(199, 104, 40, edit1_->sizeHint().height());
    checkBox5_ = AddCheckBox(groupBox1, "CheckBox5", "TAB", 247, 106);

    checkBox3_ = AddCheckBox(page, "CheckBox3", "При старте обрабатывать последний файл", 32, 208);
    checkBox8_ =
        AddCheckBox(page, "CheckBox8", "Выводить сообщение об окончании обработки", 32, 256);

    // The design's positions hold where the captions fit; with a wider font the controls beside a
    // caption move right and the group boxes grow, so that nothing overlaps or is cut off.
    auto placeAfter = [](QWidget* widget, const QWidget* before, int designLeft) {
        widget->move(std::max(designLeft, before->geometry().right() + 8), widget->y());
    };
    placeAfter(spinEdit1_, checkBox4_, 177);
    placeAfter(edit1_, label1, 199);
    placeAfter(checkBox5_, edit1_, 247);
    auto fitGroup = [](QGroupBox* group) {
        group->resize(std::max(group->width(), group->childrenRect().right() + 16),
                      group->height());
    };
    fitGroup(groupBox2);
    groupBox1->move(std::max(328, groupBox2->geometry().right() + 31), groupBox1->y());
    fitGroup(groupBox1);
    return page;
}

QWidget* TForm1::CreateLogPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet3");
    memo1_ = new QPlainTextEdit(page);
    memo1_->setObjectName("Memo1");
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Drops on the log name a design, like drops anywhere else on the window.
    memo1_->setAcceptDrops(false);
    memo1_->viewport()->setAcceptDrops(false);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo1_);
    return page;
}

void TForm1::CreateOpenDialog() {
    openDialog1_ = new QFileDialog(this, "Open existing file");
    openDialog1_->setObjectName("OpenDialog1");
    openDialog1_->setFileMode(QFileDialog::AnyFile);
    openDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const char* filter : kOpenDialogFilters) filters << filter;
    openDialog1_->setNameFilters(filters);
    openDialog1_->setOption(QFileDialog::HideNameFilterDetails);
}

void TForm1::IniPropStorage1RestoringProperties() {}

void TForm1::IniPropStorage1RestoreProperties() {
    if (checkBox3_->isChecked()) ProcessFile(lastFile_);
}

bool TForm1::FindProperty(const std::string& component, const std::string& property,
                          SessionProperty& found) {
    const std::string key = component + "_" + property;
    for (const SessionProperty& candidate : sessionProperties_) {
        if (EqualsIgnoringAsciiCase(candidate.key, key)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

QRect TForm1::NormalGeometry() const {
    return windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)
               ? normalGeometry()
               : QRect(pos(), size());
}

void TForm1::CreateSessionProperties() {
    using Form = SessionProperty::Form;
    auto checkBox = [](const char* name, QCheckBox* box) {
        return SessionProperty{std::string(name) + "_Checked",
                               Form::CheckBox,
                               {},
                               [box] { return std::string(box->isChecked() ? "1" : "0"); },
                               [box](const std::string& v) { box->setChecked(v == "1"); }};
    };
    auto text = [](const char* key, std::function<QString()> read,
                   std::function<void(const QString&)> write) {
        return SessionProperty{key,
                               Form::Text,
                               {},
                               [read] { return read().toStdString(); },
                               [write](const std::string& v) { write(FromUtf8(v)); }};
    };
    auto number = [](const char* key, std::function<int()> read, std::function<void(int)> write) {
        return SessionProperty{key,
                               Form::Number,
                               {},
                               [read] { return std::to_string(read()); },
                               [write](const std::string& v) { write(std::stoi(v)); }};
    };
    static const std::pair<Qt::WindowState, const char*> kStates[] = {
        {Qt::WindowMinimized, "wsMinimized"},
        {Qt::WindowFullScreen, "wsFullScreen"},
        {Qt::WindowMaximized, "wsMaximized"}};

    sessionProperties_ = {
        checkBox("CheckBox1", checkBox1_),
        checkBox("CheckBox2", checkBox2_),
        checkBox("CheckBox3", checkBox3_),
        checkBox("CheckBox4", checkBox4_),
        checkBox("CheckBox5", checkBox5_),
        checkBox("CheckBox6", checkBox6_),
        checkBox("CheckBox7", checkBox7_),
        checkBox("CheckBox8", checkBox8_),
        text(
            "Edit1_Text", [this] { return edit1_->text(); },
            [this](const QString& v) { edit1_->setText(v); }),
        text(
            "MenuItem3_Caption", [this] { return lastFile_; },
            [this](const QString& v) { SetLastFile(v); }),
        text(
            "OpenDialog1_InitialDir", [this] { return openDialogInitialDir_; },
            [this](const QString& v) { openDialogInitialDir_ = v; }),
        number(
            "SpinEdit1_Value", [this] { return spinEdit1_->value(); },
            [this](int v) { spinEdit1_->setValue(v); }),  // the spin box bounds it to 1..3
        number(
            "Form1_Height", [this] { return NormalGeometry().height(); },
            [this](int v) { resize(width(), v); }),
        number(
            "Form1_Width", [this] { return NormalGeometry().width(); },
            [this](int v) { resize(v, height()); }),
        number(
            "Form1_Left", [this] { return NormalGeometry().x(); }, [this](int v) { move(v, y()); }),
        number(
            "Form1_Top", [this] { return NormalGeometry().y(); }, [this](int v) { move(x(), v); }),
        {"Form1_Position",
         Form::Identifier,
         {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
          "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"},
         [this] { return position_.toStdString(); },
         [this](const std::string& v) { position_ = FromUtf8(v); }},
        {"Form1_WindowState",
         Form::Identifier,
         {"wsNormal", "wsMinimized", "wsMaximized", "wsFullScreen"},
         [this] {
             for (const auto& [state, name] : kStates) {
                 if (windowState() & state) return std::string(name);
             }
             return std::string("wsNormal");
         },
         [this](const std::string& v) {
             Qt::WindowState chosen = Qt::WindowNoState;
             for (const auto& [state, name] : kStates) {
                 if (v == name) chosen = state;
             }
             setWindowState(chosen);
         }},
    };
}

void TForm1::SaveSettings() {
    iniPropStorage1_.Save(*this);
    settingsSaved_ = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (settingsSaved_) return;
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        // Closing again tries again; Cancel in the report ends the program all the same.
        if (!quitRequested_) ShowErrorReport(QString::fromUtf8(e.what()));
        if (!quitRequested_) event->ignore();
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownBefore_) return;
    shownBefore_ = true;
    if (position_.endsWith("Center")) {
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

void TForm1::SetStatusText(const std::string& text) {
    statusPanel_->setText(FromUtf8(text));
}

void TForm1::AppendLog(const std::string& line) {
    if (logSeparatorDue_ && !memo1_->document()->isEmpty()) memo1_->appendPlainText("—");
    logSeparatorDue_ = false;
    memo1_->appendPlainText(FromUtf8(line));
    memo1_->verticalScrollBar()->setValue(memo1_->verticalScrollBar()->maximum());
}

EngineOptions TForm1::Options() const {
    EngineOptions options;
    options.mergeComponents = checkBox1_->isChecked();
    options.sortDesignators = checkBox2_->isChecked();
    options.sortByColumn = checkBox4_->isChecked();
    options.sortColumn = spinEdit1_->value();
    options.writeTxt = checkBox6_->isChecked();
    options.writeCsv = checkBox7_->isChecked();
    options.separator = edit1_->text().toStdString();
    options.tabSeparator = checkBox5_->isChecked();
    options.showEndMessage = checkBox8_->isChecked();
    return options;
}

int TForm1::AskModal(const char* name, QMessageBox::Icon icon, const QString& title,
                     const QString& text, Button accept, Button other,
                     QMessageBox::StandardButton escape) {
    QMessageBox box(icon, title, text, accept.first | other.first, this);
    box.setObjectName(name);
    // The captions stay English whatever language Qt's own texts are in.
    box.button(accept.first)->setText(accept.second);
    box.button(other.first)->setText(other.second);
    box.setDefaultButton(accept.first);
    box.setEscapeButton(escape);
    KeepTitleWhole(box);
    return dialogs_.Exec(box);
}

void TForm1::KeepTitleWhole(QMessageBox& box) {
    // A message box sizes itself to its text; the title bar cuts off a longer title. The title
    // font is the window manager's, usually bold: the box font's width plus a third is on the safe
    // side, and the title bar's icon and buttons take about 120 pixels more.
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 4 / 3 + 120;
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (!layout) return;
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

bool TForm1::AskOpenOutputFolder() {
    model_->Refresh();  // the grid shows the finished table while the question is open
    return AskModal("EndOfRunQuestion", QMessageBox::Question, "Файл(ы) сгенерированы и сохранены",
                    "Открыть папку с файлами спецификаций?", {QMessageBox::Yes, "&Yes"},
                    {QMessageBox::No, "&No"}, QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::OpenFolder(const std::string& folder) {
    dialogs_.OpenUrl(QUrl::fromLocalFile(FromUtf8(folder)));
}

void TForm1::SetLastFile(const QString& path) {
    lastFile_ = path;
    QString caption = path;
    menuItem3_->setText(caption.replace('&', "&&"));  // a path's '&' is no access key
}

void TForm1::OpenDesign(const QString& path) {
    SetLastFile(path);
    RunDesign(path);
}

void TForm1::RunDesign(const QString& path) {
    const std::string named = path.toStdString();
    const std::string schematic = PartsListEngine::SchematicPath(named);
    if (!FileExists(named)) {
        AppendLog("Файл не найден: " + named);
    } else if (!FileExists(schematic)) {
        AppendLog("Файл не найден: " + schematic);  // a project without its root schematic
    }
    engine_.ProcessFile(named);
}

void TForm1::ProcessFile(const QString& path) {
    Guarded([&] { engine_.ProcessFile(path.toStdString()); });
}

void TForm1::MenuItem1Click() {}

void TForm1::MenuItem2Click() {
    Guarded([&] {
        if (!openDialogInitialDir_.isEmpty()) openDialog1_->setDirectory(openDialogInitialDir_);
        if (!openDialogFile_.isEmpty()) openDialog1_->selectFile(openDialogFile_);
        const bool confirmed = dialogs_.Exec(*openDialog1_) == QDialog::Accepted;
        const QStringList selected = openDialog1_->selectedFiles();
        if (!selected.isEmpty()) openDialogInitialDir_ = FolderWithSeparator(selected.first());
        if (!confirmed || selected.isEmpty()) return;

        QString path = QDir::toNativeSeparators(selected.first());
        // With the patterns hidden, the dialog names the chosen filter by its caption alone.
        const QString chosen = openDialog1_->selectedNameFilter();
        const QStringList filters = openDialog1_->nameFilters();
        qsizetype filter = filters.size() - 1;
        while (filter >= 0 && filters[filter] != chosen &&
               !filters[filter].startsWith(chosen + " (")) {
            --filter;
        }
        if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path) && filter >= 0) {
            const auto& extensions = kOpenDialogExtensions[filter];
            path += QFileInfo::exists(path + extensions[1]) ? extensions[1] : extensions[0];
        }
        openDialogFile_ = path;
        OpenDesign(path);
    });
}

void TForm1::MenuItem3Click() {
    Guarded([&] { RunDesign(lastFile_); });
}

void TForm1::MenuItem6Click() {
    Guarded([&] { dialogs_.OpenUrl(QUrl(kDownloadPageUrl)); });
}

void TForm1::MenuItem7Click() {
    Guarded([&] { engine_.GenerateAgain(lastFile_.toStdString()); });
}

void TForm1::FormDropFiles(const QStringList& paths) {
    Guarded([&] {
        if (!paths.isEmpty()) OpenDesign(paths.first());
    });
}

void TForm1::StringGrid4HeaderClick(int column) {
    Guarded([&] { headerSort_.Click(table_, column); });
}

void TForm1::StringGrid4ColumnMoved(int from, int to) {
    Guarded([&] { table_.MoveColumn(from, to); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        paths << (url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
    }
    event->acceptProposedAction();
    FormDropFiles(paths);
}

template <class Action>
void TForm1::Guarded(Action&& action) {
    QString error;
    try {
        // Whatever the command, a typed but unconfirmed cell text belongs to the table first.
        stringGrid4_->CommitEdit();
        logSeparatorDue_ = true;
        action();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = "Unknown error";
    }
    model_->Refresh();
    if (headerSort_.LastColumn() >= 0) {
        stringGrid4_->ShowSortIndicator(headerSort_.LastColumn(), headerSort_.Ascending());
    }
    if (!error.isEmpty()) ShowErrorReport(error);
}

void TForm1::ShowErrorReport(const QString& message) {
    QString text = message;
    if (!text.endsWith('.')) text += '.';
    text += "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    // Escape and the close button go on, like OK: a reflex key must not end the program.
    if (AskModal("ErrorReport", QMessageBox::Critical, "Korvinta", text, {QMessageBox::Ok, "&OK"},
                 {QMessageBox::Cancel, "Cancel"}, QMessageBox::Ok) != QMessageBox::Cancel) {
        return;
    }
    quitRequested_ = true;
    close();
    QCoreApplication::exit(0);
}

}  // namespace korvinta
