#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <utility>
#include <vector>

#include "EngineOptions.h"
#include "HeaderSort.h"
#include "IniPropStorage.h"
#include "PdfPerechenRenderer.h"
#include "RunReport.h"
#include "RunRequest.h"
#include "SessionPropertyHost.h"
#include "WindowSink.h"

class QAction;
class QFileDialog;
class QLabel;
class QModelIndex;
class QPlainTextEdit;
class QTabWidget;

namespace korvinta {

class DesignWatcher;
class DialogSeam;
class PartsGrid;
class PartsListDocument;
struct RunReport;
class PartsTableModel;
class SettingsPage;

// The main window: shows the parts list document in the grid, with the settings page, the log,
// the menu commands and drops; each command reads the options from the settings page once and runs
// on the document. Its options, placement and last file persist in the settings file, restored
// while it is created and saved when it closes.
class TForm1 : public QMainWindow, public SessionPropertyHost {
    Q_OBJECT

public:
    // The properties kept in the settings file, in the order they are read and written:
    // "CheckBox1.Checked;...;Edit1.Text;Height;...;CheckBox8.Checked;CheckBox9.Checked".
    static std::string SessionProperties();

    // document: what the window shows and edits; it outlives the window.
    // settingsFile: UTF-8 path of the settings file, restored here before the window is shown.
    // namedFile: a design named on the command line, opened at start instead of the last file.
    TForm1(DialogSeam& dialogs, PartsListDocument& document, const std::string& settingsFile,
           const QString& namedFile = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    bool FindProperty(const std::string& component, const std::string& property,
                      SessionProperty& found) override;

    // The last-file text, shown as the caption of MenuItem3.
    QString LastFile() const { return lastFile_; }
    void SetLastFile(const QString& path);
    // The folder the open dialog starts in, with its final separator.
    QString OpenDialogInitialDir() const { return openDialogInitialDir_; }
    // Set when the user chose Cancel in the error report: the program is to end.
    bool QuitRequested() const { return quitRequested_; }
    // Runs the engine on a file as every command does, errors shown in the error report.
    void ProcessFile(const QString& path);

public slots:
    void IniPropStorage1RestoreProperties();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem6Click();
    void MenuItem7Click();
    // «О программе…»: the version, Qt's version, the licence and the home page.
    void MenuItem10Click();
    void FormDropFiles(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenu();
    QWidget* CreateTablePage();
    QWidget* CreateLogPage();
    void CreateOpenDialog();
    // The persisted properties, in no particular order; the storage asks for them by name.
    void CreateSessionProperties();
    // Place and size as they are when the window is neither maximized nor minimized: the frame's
    // corner, as move() takes it, and the client area's size.
    QRect NormalGeometry() const;
    // The frame's margins, estimated before the window system has framed the window.
    QMargins FrameMargins() const;
    // A geometry (frame corner, client size) moved and shrunk so that its frame is on a screen.
    QRect KeptOnScreen(const QRect& geometry) const;
    // Moves, and shrinks if need be, the restored window into a screen's available area.
    void KeepOnScreen();
    // Shrinks a dialog that would be larger than the window's screen, frame included.
    void FitOnScreen(QWidget& dialog) const;

    // A design named by the user: it becomes the last file and is processed.
    void OpenDesign(const QString& path);
    // A run the user starts (open, drop, last file) shows its result, whatever page was shown.
    void ShowTablePage();
    // Processes a design the user named, saying so in the log when it is not there.
    void RunDesign(const QString& path);
    // Names the design above the grid, with the variant the run used.
    void ShowDesign(const std::string& path, const RunReport& report);
    // A command on the design with the options as they are now.
    RunRequest Request(const std::string& design);
    // The end of a run that wrote table files: the question, and the folder opened on a yes.
    void FinishRun(const RunReport& report, const EngineOptions& options);
    // Runs the design on the document with the options of the settings page. A watched run asks
    // nothing at its end.
    RunReport Process(const std::string& path, bool watched = false);
    // With «Обновлять при сохранении» ticked, the files the last run read are watched.
    void UpdateWatch();
    // The design run again after its files changed: no question, no error box, no page turned.
    void WatchedRun();
    // A variant chosen on the settings page: the design is processed again for it.
    void VariantChosen();
    static QString AboutText();
    bool AskOpenOutputFolder();
    void SetStatusText(const std::string& text);
    void AppendLog(const std::string& line);
    void StringGrid4HeaderClick(int column);
    void StringGrid4ColumnMoved(int from, int to);
    // An edit in the column last sorted by a header click may break that order.
    void StringGrid4CellEdited(const QModelIndex& cell);
    // Every handler runs through here: an error ends the command and shows the error report.
    template <class Action>
    void Guarded(Action&& action);
    void ShowErrorReport(const QString& message);
    using Button = std::pair<QMessageBox::StandardButton, const char*>;  // and its caption
    // A modal message box whose first button is the default; escape is what Escape answers.
    int AskModal(const char* name, QMessageBox::Icon icon, const QString& title,
                 const QString& text, Button accept, Button other,
                 QMessageBox::StandardButton escape);
    static void KeepTitleWhole(QMessageBox& box);

    void SaveSettings();

    DialogSeam& dialogs_;
    IniPropStorage iniPropStorage1_;
    bool settingsSaved_ = false;  // the save step has run: saved, or its failure reported
    QString position_ = "poDesigned";
    bool shownBefore_ = false;
    // Shown in the normal state at some time, so that normalGeometry() is the client area's.
    bool shownNormal_ = false;
    // The frame's margins in the normal state, which a maximized frame may lack (side borders).
    QMargins normalFrameMargins_;
    std::vector<SessionProperty> sessionProperties_;
    PartsListDocument& document_;
    WindowSink sink_;
    PdfPerechenRenderer perechenRenderer_;
    HeaderSort headerSort_;
    bool sortShown_ = false;  // the rows are as the last header click sorted them
    QString lastFile_;
    QString openDialogInitialDir_;
    QString openDialogFile_;  // the file last confirmed in the open dialog, offered again
    bool quitRequested_ = false;
    bool logSeparatorDue_ = false;  // set by every command; its first log line comes after a "—"
    bool busy_ = false;             // a command runs; a watched run waits for its end
    std::string watchedDesign_;     // the design of the last run, as the run was asked for it
    QString namedFile_;

    PartsTableModel* model_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    PartsGrid* stringGrid4_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QLabel* label8_ = nullptr;  // the design and variant the grid shows
    QAction* menuItem3_ = nullptr;
    QFileDialog* openDialog1_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    DesignWatcher* designWatcher_ = nullptr;
};

}  // namespace korvinta
