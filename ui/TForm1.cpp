/*
 * Builds and drives the main window: a menu, tabs for the parts grid, the settings page inside a
 * scroll area and the log, a status line and an open dialog. User commands go through Guarded,
 * which commits any open cell edit, runs the action, resets the model, shows or hides the sort
 * mark and turns any exception into an error box. Process builds a RunRequest from the settings
 * page, runs the document, feeds the variants and field names back to the page and re-arms the
 * file watcher. Geometry, the last file, the dialog folder and every option persist through
 * iniPropStorage1_, which finds them with FindProperty; they are saved once, on close or in the
 * destructor.
 */
#include "TForm1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <utility>

#include "AsciiText.h"
#include "DesignWatcher.h"
#include "DialogSeam.h"
#include "EngineError.h"
#include "FileNames.h"
#include "OptionTable.h"
#include "PartsGrid.h"
#include "PartsListDocument.h"
#include "PartsTableModel.h"
#include "SettingsPage.h"
#include "Utf8Text.h"
#include "WindowPlacement.h"

namespace korvinta {
namespace {

// The page "Проверить обновления" opens, and the program's home page.
constexpr const char* kDownloadPageUrl = "https://github.com/korvinta/korvinta/releases";
constexpr const char* kHomePageUrl = "https://github.com/korvinta/korvinta";

// The order of these filters must match kOpenDialogExtensions row by row: MenuItem2Click finds the
// chosen filter's index here and uses the same index there.
constexpr const char* kOpenDialogFilters[] = {
    "Проект KiCAD *.pro, *.kicad_pro (*.pro *.kicad_pro)",
    "Главная схема KiCAD *.sch, *.kicad_sch (*.sch *.kicad_sch)", "Все файлы *.* (*)"};
// Per filter, the extensions a name typed without one may take; the first is the default.
constexpr const char* kOpenDialogExtensions[][2] = {
    {".pro", ".kicad_pro"}, {".sch", ".kicad_sch"}, {"", ""}};

// The folder of a file the dialog holds, or the folder itself when it holds one.
QString FolderWithSeparator(const QString& file) {
    // isDir asks the file system, so a path that does not exist is taken as a file and gives its
    // parent folder.
    const QFileInfo info(file);
    // The trailing separator becomes part of the stored initial folder.
    return QDir::toNativeSeparators((info.isDir() ? info.absoluteFilePath() : info.absolutePath()) +
                                    "/");
}

// The window's own persisted properties, each written just before the option named beside it;
// options added later follow at the end of the file.
constexpr std::pair<const char*, const char*> kWindowProperties[] = {
    {"Height", "SpinEdit1"},
    {"Left", "SpinEdit1"},
    {"MenuItem3.Caption", "SpinEdit1"},
    {"OpenDialog1.InitialDir", "SpinEdit1"},
    {"Position", "SpinEdit1"},
    {"Top", "CheckBox8"},
    {"Width", "CheckBox8"},
    {"WindowState", "CheckBox8"}};

}  // namespace

// Builds the semicolon-separated list of stored properties in the storage's order. Before each
// option come the window properties paired with it, and then the option itself as
// control.property. For the SpinEdit1 option, the list gains
// Height;Left;MenuItem3.Caption;OpenDialog1.InitialDir;Position; followed by SpinEdit1's own item.
std::string TForm1::SessionProperties() {
    std::string text;
    for (const OptionTable::Entry& option : OptionTable::Entries()) {
        for (const auto& [property, before] : kWindowProperties) {
            // A window property whose paired option is not in the option table is never listed.
            if (std::string_view(before) == option.control) text.append(property).append(";");
        }
        text.append(option.control).append(".").append(option.Property()).append(";");
    }
    // Removes the last ';'. The option table must have entries, or the string would be empty here.
    text.pop_back();
    return text;
}

// The storage receives its property list in the initializer, before any widget exists, because the
// list depends only on the option table. sink_ routes the engine's status text and log lines into
// this window.
TForm1::TForm1(DialogSeam& dialogs, PartsListDocument& document, const std::string& settingsFile,
               const QString& namedFile, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      iniPropStorage1_(settingsFile, SessionProperties()),
      document_(document),
      sink_([this](const std::string& text) { SetStatusText(text); },
            [this](const std::string& line) { AppendLog(line); }),
      namedFile_(namedFile) {
    setObjectName("Form1");
    setWindowTitle(" Korvinta v1.0");
    setAcceptDrops(true);
    // The designed place and size; restored settings and KeepOnScreen override them later.
    move(345, 206);
    resize(870, 488);

    // Created before the table page, which hands the model to the grid.
    model_ = new PartsTableModel(document_.Table(), this);
    // The menu comes first, because SetLastFile below writes the caption of menuItem3_.
    CreateMenu();
    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName("PageControl1");
    pageControl1_->addTab(CreateTablePage(), "Таблица");
    // Must exist before the findChild connections below and before CreateSessionProperties
    // collects its properties.
    settingsPage_ = new SettingsPage;
    // The page keeps its design; where the window is smaller (a small screen, a high scale
    // factor), it scrolls rather than cutting controls off.
    auto* scrollBox1 = new QScrollArea;
    scrollBox1->setObjectName("ScrollBox1");
    scrollBox1->setFrameShape(QFrame::NoFrame);
    scrollBox1->setWidgetResizable(true);
    scrollBox1->setWidget(settingsPage_);
    pageControl1_->addTab(scrollBox1, "Настройки");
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

    // Found by the object name AddControl gave it. activated fires only on a user's choice, so
    // SetVariants refilling the box starts no run.
    connect(settingsPage_->findChild<QComboBox*>("ComboBox1"), &QComboBox::activated, this,
            &TForm1::VariantChosen);
    designWatcher_ = new DesignWatcher(this);
    connect(designWatcher_, &DesignWatcher::Settled, this, &TForm1::WatchedRun);
    // Toggling the option arms or clears the watch at once.
    connect(settingsPage_->findChild<QCheckBox*>("CheckBox17"), &QCheckBox::toggled, this,
            &TForm1::UpdateWatch);
    CreateOpenDialog();
    // A placeholder caption, kept until the restore brings back the stored last file.
    SetLastFile("Последний открытый файл");
    // Must run before the restore, because FindProperty searches sessionProperties_, which this
    // call fills.
    CreateSessionProperties();

    // A failing restore ends in the error box. The last callback opens the last file, if asked to,
    // once the properties are in place.
    Guarded([&] {
        iniPropStorage1_.Restore(
            *this, [] {}, [&] { IniPropStorage1RestoreProperties(); });
    });
    if (!namedFile_.isEmpty()) Guarded([&] { OpenDesign(namedFile_); });
    // Runs last, after the restored geometry, so a place saved on a screen that is no longer there
    // is brought back onto a present screen.
    KeepOnScreen();
}

// closeEvent normally saves first; this covers a window destroyed without one.
TForm1::~TForm1() {
    if (!settingsSaved_) {
        try {
            SaveSettings();
        } catch (const std::exception&) {
            // Nothing can be reported once the window is going.
        }
    }
}

void TForm1::CreateMenu() {
    QMenu* menuItem1 = menuBar()->addMenu("&Файл");
    menuItem1->setObjectName("MenuItem1");
    QAction* menuItem2 = menuItem1->addAction("&Открыть проект или схему");
    menuItem2->setObjectName("MenuItem2");
    menuItem2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(menuItem2, &QAction::triggered, this, &TForm1::MenuItem2Click);
    // The caption comes later from SetLastFile. Ctrl+R and F5 rerun the last file.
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
    QAction* menuItem10 = menuItem5->addAction("&О программе…");
    menuItem10->setObjectName("MenuItem10");
    // AboutRole lets the platform move the item into its application menu where it has one.
    menuItem10->setMenuRole(QAction::AboutRole);
    connect(menuItem10, &QAction::triggered, this, &TForm1::MenuItem10Click);
}

QWidget* TForm1::CreateTablePage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    stringGrid4_ = new PartsGrid(page);
    stringGrid4_->setObjectName("StringGrid4");
    stringGrid4_->setModel(model_);
    // Designed widths of the first three columns; columns a run adds are fitted by the grid.
    const int widths[] = {293, 119, 392};
    for (int column = 0; column < 3; ++column) stringGrid4_->setColumnWidth(column, widths[column]);
    connect(stringGrid4_, &PartsGrid::HeaderClicked, this, &TForm1::StringGrid4HeaderClick);
    connect(stringGrid4_, &PartsGrid::ColumnMoved, this, &TForm1::StringGrid4ColumnMoved);
    // Each cell edit passes here, so that an edit in the sorted column can drop the sort mark.
    connect(model_, &QAbstractItemModel::dataChanged, this, &TForm1::StringGrid4CellEdited);
    // Which design and which variant the grid shows: a variant chosen on «Настройки» reruns the
    // design without the title or the status naming it.
    label8_ = new QLabel(page);
    label8_->setObjectName("Label8");
    label8_->setTextFormat(Qt::PlainText);
    label8_->setContentsMargins(4, 2, 4, 2);
    label8_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a long name is cut
    // Hidden until the first ShowDesign.
    label8_->hide();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label8_);
    layout->addWidget(stringGrid4_);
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
    // The viewport receives a scroll area's drop events, so it must refuse them too, or the window
    // never sees the drop.
    memo1_->viewport()->setAcceptDrops(false);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo1_);
    return page;
}

void TForm1::CreateOpenDialog() {
    openDialog1_ = new QFileDialog(this, "Open existing file");
    openDialog1_->setObjectName("OpenDialog1");
    // AnyFile accepts a typed name that does not exist yet; MenuItem2Click then completes it with
    // an extension.
    openDialog1_->setFileMode(QFileDialog::AnyFile);
    openDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const char* filter : kOpenDialogFilters) filters << filter;
    openDialog1_->setNameFilters(filters);
    // Captions are shown without their patterns, which is why MenuItem2Click matches the chosen
    // filter by caption.
    openDialog1_->setOption(QFileDialog::HideNameFilterDetails);
}

// Passed to the restore as its final step, so lastFile_ and CheckBox3 already hold their stored
// values when this runs.
void TForm1::IniPropStorage1RestoreProperties() {
    // A design named on the command line is opened instead, once the settings are in place.
    if (namedFile_.isEmpty() && settingsPage_->Value("CheckBox3") == "1") ProcessFile(lastFile_);
}

// Joins component and property with '_' and compares ignoring ASCII case, so "form1" and "WIDTH"
// find Form1_Width. The first match wins and is copied out.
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

// Gives the place to store in the form pos() and size() use, the frame's top-left corner with the
// client area's size, also while the window is maximized, minimized or full screen.
QRect TForm1::NormalGeometry() const {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return QRect(pos(), size());
    // Until the window has been shown normal, this is still the restored geometry, whose corner is
    // the frame's.
    if (!shownNormal_) return normalGeometry();
    // Margins recorded while the window was last normal come first, because a maximized window may
    // report none or different ones.
    const QMargins frame = normalFrameMargins_.isNull() ? FrameMargins() : normalFrameMargins_;
    // normalGeometry is the client area, so moving it up and left by the frame gives the frame's
    // corner. Example: client at (108, 131) with margins of 8 left and 31 top gives (100, 100).
    return normalGeometry().translated(-frame.left(), -frame.top());
}

QMargins TForm1::FrameMargins() const {
    // The platform's margins once they are known. Before the native window exists, or while it
    // reports none, an estimate from the style is used.
    if (const QWindow* window = windowHandle(); window && !window->frameMargins().isNull())
        return window->frameMargins();
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    // Title bar height plus border on top, and the border alone on the other three sides.
    return {border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

QRect TForm1::KeptOnScreen(const QRect& geometry) const {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    const QMargins margins = FrameMargins();
    // The corner already is the frame's, so the frame grows only to the right and down by the
    // margin sums.
    const QRect frame(geometry.topLeft(), geometry.size().grownBy(margins));
    const QRect kept = WindowPlacement::KeptInside(frame, areas);
    // The kept frame is shrunk back to a client size, keeping the same corner form as the input.
    return QRect(kept.topLeft(), kept.size().shrunkBy(margins));
}

void TForm1::FitOnScreen(QWidget& dialog) const {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // The dialog's frame is the window manager's, as this window's is.
    const QSize room = screen->availableGeometry().size().shrunkBy(FrameMargins());
    // A dialog never resized has no size of its own yet, so its hint is the size it would open at.
    const QSize wanted = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    // The minimum shrinks to the room too; otherwise resize could not go below it.
    dialog.setMinimumSize(dialog.minimumSize().boundedTo(room));
    if (wanted.width() > room.width() || wanted.height() > room.height())
        dialog.resize(wanted.boundedTo(room));
}

void TForm1::KeepOnScreen() {
    const QRect geometry(pos(), size());
    const QRect kept = KeptOnScreen(geometry);
    // Already on a screen: the state is not touched.
    if (kept == geometry) return;
    // The normal geometry is taken when the state changes, so the state is set again after it.
    const Qt::WindowStates state = windowState();
    setWindowState(Qt::WindowNoState);
    move(kept.topLeft());
    resize(kept.size());
    // Restoring the state last makes the kept rectangle the normal geometry that a later
    // un-maximize returns to.
    setWindowState(state);
}

void TForm1::CreateSessionProperties() {
    using Form = SessionProperty::Form;
    // Text passes through UTF-8 in both directions.
    auto text = [](const char* key, std::function<QString()> read,
                   std::function<void(const QString&)> write) {
        return SessionProperty{key,
                               Form::Text,
                               {},
                               [read] { return read().toStdString(); },
                               [write](const std::string& v) { write(FromUtf8(v)); }};
    };
    // Numbers are stored as decimal text; std::stoi throws on stored text that does not begin with
    // a number.
    auto number = [](const char* key, std::function<int()> read, std::function<void(int)> write) {
        return SessionProperty{key,
                               Form::Number,
                               {},
                               [read] { return std::to_string(read()); },
                               [write](const std::string& v) { write(std::stoi(v)); }};
    };
    // Names the storage uses for the three states other than normal.
    static const std::pair<Qt::WindowState, const char*> kStates[] = {
        {Qt::WindowMinimized, "wsMinimized"},
        {Qt::WindowFullScreen, "wsFullScreen"},
        {Qt::WindowMaximized, "wsMaximized"}};

    // The window's own properties come first and the settings page's follow; FindProperty returns
    // the first key that matches.
    sessionProperties_ = {
        text(
            "MenuItem3_Caption", [this] { return lastFile_; },
            [this](const QString& v) { SetLastFile(v); }),
        text(
            "OpenDialog1_InitialDir", [this] { return openDialogInitialDir_; },
            [this](const QString& v) { openDialogInitialDir_ = v; }),
        // A place is stored with the frame on a screen, whatever the window manager did.
        number(
            "Form1_Height", [this] { return KeptOnScreen(NormalGeometry()).height(); },
            [this](int v) { resize(width(), WindowPlacement::StoredLength(v)); }),
        number(
            "Form1_Width", [this] { return KeptOnScreen(NormalGeometry()).width(); },
            [this](int v) { resize(WindowPlacement::StoredLength(v), height()); }),
        number(
            "Form1_Left", [this] { return KeptOnScreen(NormalGeometry()).x(); },
            [this](int v) { move(WindowPlacement::StoredEdge(v), y()); }),
        number(
            "Form1_Top", [this] { return KeptOnScreen(NormalGeometry()).y(); },
            [this](int v) { move(x(), WindowPlacement::StoredEdge(v)); }),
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
             // Flags are tried in kStates order, so a window both minimized and maximized is
             // stored as wsMinimized.
             for (const auto& [state, name] : kStates) {
                 if (windowState() & state) return std::string(name);
             }
             return std::string("wsNormal");
         },
         [this](const std::string& v) {
             Qt::WindowState chosen = Qt::WindowNoState;
             for (const auto& [state, name] : kStates) {
                 // An unknown name, or wsNormal, leaves the window in the normal state.
                 if (v == name) chosen = state;
             }
             setWindowState(chosen);
         }},
    };
    // These properties refer to the settings page, which lives inside this window for its whole
    // life.
    for (SessionProperty& option : settingsPage_->SessionProperties()) {
        sessionProperties_.push_back(std::move(option));
    }
}

void TForm1::SaveSettings() {
    iniPropStorage1_.Save(*this);
    // Set only after Save returns; a failure reaches the caller with the flag still clear.
    settingsSaved_ = true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // After one save, or one failed attempt, the close goes ahead untouched.
    if (settingsSaved_) return;
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        // Reported once, the window staying open; the next close closes without saving.
        settingsSaved_ = true;
        if (!quitRequested_) ShowErrorReport(QString::fromUtf8(e.what()));
        // Ignoring the event keeps the window open behind the error box. A quit asked for from the
        // error box is let through.
        if (!quitRequested_) event->ignore();
    }
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Tells NormalGeometry that normalGeometry() now holds a client-area rectangle rather than the
    // restored one.
    if (event->type() == QEvent::WindowStateChange && isVisible() &&
        windowState() == Qt::WindowNoState) {
        shownNormal_ = true;
    }
}

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (windowState() == Qt::WindowNoState && windowHandle() &&
        !windowHandle()->frameMargins().isNull()) {
        // Recorded only while the window is normal, for use once it is maximized.
        normalFrameMargins_ = windowHandle()->frameMargins();
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show matters; later shows keep wherever the window was.
    if (shownBefore_) return;
    shownBefore_ = true;
    // A window first shown maximized has not been normal yet.
    shownNormal_ = windowState() == Qt::WindowNoState;
    // Any position name ending in Center, such as poScreenCenter, centers the frame on the current
    // screen's available area. Any other name keeps the restored place.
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
    // One dash line separates the output of successive commands and never stands before the first
    // line. Guarded and WatchedRun set the flag.
    if (logSeparatorDue_ && !memo1_->document()->isEmpty()) memo1_->appendPlainText("—");
    logSeparatorDue_ = false;
    memo1_->appendPlainText(FromUtf8(line));
    // Keeps the newest line in view.
    memo1_->verticalScrollBar()->setValue(memo1_->verticalScrollBar()->maximum());
}

int TForm1::AskModal(const char* name, QMessageBox::Icon icon, const QString& title,
                     const QString& text, Button accept, Button other,
                     QMessageBox::StandardButton escape) {
    // Before the window is shown, a box owned by it would make its native window early, which the
    // window manager then places by the client area, the title bar above the screen.
    QMessageBox box(icon, title, text, accept.first | other.first, isVisible() ? this : nullptr);
    // An object name lets the box be found by name.
    box.setObjectName(name);
    // The captions stay English whatever language Qt's own texts are in.
    box.button(accept.first)->setText(accept.second);
    box.button(other.first)->setText(other.second);
    box.setDefaultButton(accept.first);
    box.setEscapeButton(escape);
    KeepTitleWhole(box);
    // Runs through the dialog seam and returns the standard button that was clicked.
    return dialogs_.Exec(box);
}

void TForm1::KeepTitleWhole(QMessageBox& box) {
    // A message box sizes itself to its text; the title bar cuts off a longer title. The title
    // font is the window manager's, usually bold: the box font's width plus a third is on the safe
    // side, and the title bar's icon and buttons take about 120 pixels more.
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) * 4 / 3 + 120;
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (!layout) return;
    // A zero-height spacer spanning every column in a new bottom row forces that width without
    // adding height.
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

bool TForm1::AskOpenOutputFolder() {
    model_->Refresh();  // the grid shows the finished table while the question is open
    // No is the escape answer, so Escape or the close button leaves the folder unopened.
    return AskModal("EndOfRunQuestion", QMessageBox::Question, "Файл(ы) сгенерированы и сохранены",
                    "Открыть папку с файлами спецификаций?", {QMessageBox::Yes, "&Yes"},
                    {QMessageBox::No, "&No"}, QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::FinishRun(const RunReport& report, const EngineOptions& options) {
    // Asks only when the report says the options call for it, and opens the folder only on Yes.
    if (report.AsksToOpenFolder(options) && AskOpenOutputFolder())
        dialogs_.OpenUrl(QUrl::fromLocalFile(FromUtf8(report.outputFolder)));
}

void TForm1::SetLastFile(const QString& path) {
    lastFile_ = path;
    QString caption = path;
    menuItem3_->setText(caption.replace('&', "&&"));  // a path's '&' is no access key
}

void TForm1::OpenDesign(const QString& path) {
    SetLastFile(path);
    ShowTablePage();
    RunDesign(path);
}

void TForm1::ShowTablePage() {
    pageControl1_->setCurrentIndex(0);
}

void TForm1::RunDesign(const QString& path) {
    // Errors propagate to the caller's Guarded; a missing file is only logged.
    const RunReport report = Process(path.toStdString());
    if (!report.missingFile.empty()) AppendLog("Файл не найден: " + report.missingFile);
}

RunReport TForm1::Process(const std::string& path, bool watched) {
    // A run replaces the rows, so no sort mark applies afterwards.
    sortShown_ = false;
    RunRequest request = Request(path);
    // Watched reruns never show the end-of-run message.
    if (watched) request.options.showEndMessage = false;
    ShowDesign(path, {});  // a run that fails half-way has still emptied the grid for this design
    // Remembered before the run, so a failed run still watches this design.
    watchedDesign_ = path;
    RunReport report;
    try {
        report = document_.Process(request);
    } catch (...) {
        UpdateWatch();  // a design saved half-way is run again once it is whole
        throw;
    }
    UpdateWatch();
    // The variant box and the field-name completers follow the design just processed.
    settingsPage_->SetVariants(report.variants, report.variant);
    settingsPage_->SetFieldNames(document_.LastDesign().fieldNames);
    // Shown again with the report, which now names the variant if the design has any.
    ShowDesign(path, report);
    FinishRun(report, request.options);
    return report;
}

void TForm1::UpdateWatch() {
    QStringList files;
    if (settingsPage_->Value("CheckBox17") == "1" && !watchedDesign_.empty()) {
        for (const std::string& file : document_.LastDesign().filesRead.Paths())
            files << FromUtf8(file);
    }
    designWatcher_->Watch(files);
}

void TForm1::WatchedRun() {
    // A change that arrives while a command runs or a dialog is open is handed back to the watcher
    // with Postpone.
    if (busy_ || QApplication::activeModalWidget()) {
        designWatcher_->Postpone();
        return;
    }
    busy_ = true;
    // Works like Guarded, but errors go to the log instead of a box, so a background rerun never
    // interrupts the user.
    stringGrid4_->CommitEdit();
    logSeparatorDue_ = true;
    try {
        Process(watchedDesign_, true);
    } catch (const std::exception& e) {
        AppendLog(e.what());
    } catch (...) {
        AppendLog("Unknown error");
    }
    model_->Refresh();
    // The rerun replaced the row order, so the mark is hidden.
    stringGrid4_->HideSortIndicator();
    busy_ = false;
}

void TForm1::ShowDesign(const std::string& path, const RunReport& report) {
    QString text = FromUtf8(FileNamePart(path));
    // Named only for a design that has variants: elsewhere there is nothing to tell apart.
    if (!report.variants.empty()) {
        text += "   Вариант исполнения: " +
                (report.variant.empty() ? QString("(основной)") : FromUtf8(report.variant));
    }
    label8_->setText(text);
    label8_->setToolTip(FromUtf8(path));
    label8_->show();
}

RunRequest TForm1::Request(const std::string& design) {
    // The options are read from the page at this moment, so a run uses the settings as they stand
    // now.
    RunRequest request{design, settingsPage_->Options(), sink_, &perechenRenderer_};
    // A folder typed without its start is taken from the design's, whatever folder the window
    // was started in.
    std::string& folder = request.options.outputFolder;
    // Example: a design at /home/p/board.pro with the folder ../bom gives /home/bom, in native
    // separators.
    if (!folder.empty() && QDir::isRelativePath(FromUtf8(folder))) {
        const QString designFolder = QFileInfo(FromUtf8(design)).absolutePath();
        folder =
            QDir::toNativeSeparators(QDir::cleanPath(QDir(designFolder).filePath(FromUtf8(folder))))
                .toStdString();
    }
    return request;
}

// Used by the restore to open the last file. Unlike OpenDesign, it neither sets the last file nor
// switches the page.
void TForm1::ProcessFile(const QString& path) {
    Guarded([&] { Process(path.toStdString()); });
}

void TForm1::VariantChosen() {
    Guarded([&] {
        // Reruns the last file with the newly chosen variant; nothing runs when FileExists reports
        // no file.
        if (FileExists(lastFile_.toStdString())) RunDesign(lastFile_);
    });
}

void TForm1::MenuItem2Click() {
    Guarded([&] {
        // The folder from the last use or the settings file, and the file chosen last, preselect
        // the dialog.
        if (!openDialogInitialDir_.isEmpty()) openDialog1_->setDirectory(openDialogInitialDir_);
        if (!openDialogFile_.isEmpty()) openDialog1_->selectFile(openDialogFile_);
        FitOnScreen(*openDialog1_);
        const bool confirmed = dialogs_.Exec(*openDialog1_) == QDialog::Accepted;
        const QStringList selected = openDialog1_->selectedFiles();
        // The folder is kept even when the dialog is cancelled, so the next opening starts where
        // the user browsed.
        if (!selected.isEmpty()) openDialogInitialDir_ = FolderWithSeparator(selected.first());
        if (!confirmed || selected.isEmpty()) return;

        QString path = QDir::toNativeSeparators(selected.first());
        // With the patterns hidden, the dialog names the chosen filter by its caption alone.
        const QString chosen = openDialog1_->selectedNameFilter();
        const QStringList filters = openDialog1_->nameFilters();
        qsizetype filter = filters.size() - 1;
        // Searches from the last filter down; the index ends at -1 when no filter matches. A
        // filter matches when it equals the chosen text or starts with that text followed by " (".
        while (filter >= 0 && filters[filter] != chosen &&
               !filters[filter].startsWith(chosen + " (")) {
            --filter;
        }
        // Only a typed name without a suffix that does not exist gets one: the second extension if
        // that file exists, otherwise the first. Example: board becomes board.kicad_pro when that
        // file exists, otherwise board.pro. The last filter adds nothing.
        if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path) && filter >= 0) {
            const auto& extensions = kOpenDialogExtensions[filter];
            path += QFileInfo::exists(path + extensions[1]) ? extensions[1] : extensions[0];
        }
        // Selected again the next time the dialog opens.
        openDialogFile_ = path;
        OpenDesign(path);
    });
}

void TForm1::MenuItem3Click() {
    Guarded([&] {
        ShowTablePage();
        // Reruns the last file without changing the menu caption.
        RunDesign(lastFile_);
    });
}

void TForm1::MenuItem6Click() {
    Guarded([&] { dialogs_.OpenUrl(QUrl(kDownloadPageUrl)); });
}

void TForm1::MenuItem10Click() {
    Guarded([&] {
        // Owned by the window, unlike AskModal's boxes, since it opens only from the menu of a
        // window already shown.
        QMessageBox box(QMessageBox::Information, "О программе", AboutText(), QMessageBox::Ok,
                        this);
        box.setObjectName("AboutBox");
        box.setTextFormat(Qt::RichText);
        box.setTextInteractionFlags(Qt::TextBrowserInteraction);  // the link opens, texts copy
        box.setIconPixmap(windowIcon().pixmap(64));
        KeepTitleWhole(box);
        dialogs_.Exec(box);
    });
}

QString TForm1::AboutText() {
    // qVersion gives the Qt loaded at run time and QT_VERSION_STR the Qt compiled against; %4
    // fills both the link target and its text.
    return QString(
               "<p><b>Korvinta %1</b></p>"
               "<p>Перечень компонентов из проекта или схемы KiCad.</p>"
               "<p>Qt %2 (собрано с Qt %3)</p>"
               "<p>Лицензия: MIT</p>"
               "<p><a href=\"%4\">%4</a></p>")
        .arg(KORVINTA_VERSION, qVersion(), QT_VERSION_STR, kHomePageUrl);
}

void TForm1::MenuItem7Click() {
    Guarded([&] {
        sortShown_ = false;  // the finishing may reorder rows and rewrite cells
        const RunRequest request = Request(lastFile_.toStdString());
        // Generate takes the last file with the current options, and the folder question follows
        // as it does after a run.
        FinishRun(document_.Generate(request), request.options);
    });
}

void TForm1::FormDropFiles(const QStringList& paths) {
    Guarded([&] {
        // Only the first dropped path is opened.
        if (!paths.isEmpty()) OpenDesign(paths.first());
    });
}

void TForm1::StringGrid4HeaderClick(int column) {
    Guarded([&] {
        // Sorts the table itself, in natural order when the options ask for it. Guarded then
        // refreshes the grid and shows the mark.
        headerSort_.Click(document_.Table(), column, settingsPage_->Options().naturalOrder);
        sortShown_ = true;
    });
}

void TForm1::StringGrid4ColumnMoved(int from, int to) {
    Guarded([&] {
        // The mark stays at its place, which another column now takes.
        sortShown_ = false;
        // The view has already returned to table order, so the table's own columns are moved to
        // match what the user dragged.
        document_.Table().MoveColumn(from, to);
    });
}

void TForm1::StringGrid4CellEdited(const QModelIndex& cell) {
    // An edit in the sorted column can break the order, so the mark goes; edits in other columns
    // keep it.
    if (sortShown_ && cell.column() == headerSort_.LastColumn()) {
        sortShown_ = false;
        stringGrid4_->HideSortIndicator();
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag that carries URLs is accepted; what they name is checked only when the file is
    // opened.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // A non-local URL is passed on as its text.
        paths << (url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
    }
    event->acceptProposedAction();
    FormDropFiles(paths);
}

template <class Action>
void TForm1::Guarded(Action&& action) {
    // Marked busy for the action and restored afterwards, so a nested call leaves the flag set for
    // the outer one, and WatchedRun postpones meanwhile.
    const bool wasBusy = std::exchange(busy_, true);
    QString error;
    try {
        // Whatever the command, a typed but unconfirmed cell text belongs to the table first.
        stringGrid4_->CommitEdit();
        // The command's first log line is preceded by a separator.
        logSeparatorDue_ = true;
        action();
    } catch (const EngineError& e) {
        error = QString::fromUtf8(e.what());
        // The message keeps its words; why the system refused goes to the log beside it.
        if (!e.ReasonLine().empty()) AppendLog(e.ReasonLine());
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = "Unknown error";
    }
    // Refreshed whether or not the action failed, since the table may have changed before an
    // exception.
    model_->Refresh();
    // Shown only while the rows are in the order of the last header click.
    if (sortShown_) {
        stringGrid4_->ShowSortIndicator(headerSort_.LastColumn(), headerSort_.Ascending());
    } else {
        stringGrid4_->HideSortIndicator();
    }
    // Shown after the refresh, so the grid behind the box is current.
    if (!error.isEmpty()) ShowErrorReport(error);
    // The flag is cleared only after the error box closes, so a watched rerun waits until then.
    busy_ = wasBusy;
}

void TForm1::ShowErrorReport(const QString& message) {
    QString text = message;
    // Adds a final period unless the message already ends with one.
    if (!text.endsWith('.')) text += '.';
    text += "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    // Escape and the close button go on, like OK: a reflex key must not end the program.
    if (AskModal("ErrorReport", QMessageBox::Critical, "Korvinta", text, {QMessageBox::Ok, "&OK"},
                 {QMessageBox::Cancel, "Cancel"}, QMessageBox::Ok) != QMessageBox::Cancel) {
        return;
    }
    // Tells closeEvent to show no further box and not to keep the window open.
    quitRequested_ = true;
    close();
    // Then ends the application's event loop.
    QCoreApplication::exit(0);
}

}  // namespace korvinta
