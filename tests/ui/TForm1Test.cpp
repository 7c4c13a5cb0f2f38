/*
 * Drives the main window through its widgets, shortcuts, drops and settings file, then checks the
 * table, log, status bar, written files and saved settings. Each test gets a fresh temporary
 * folder, a ScriptedDialogs that answers every dialog from a queue, and a shown, active TForm1
 * whose settings live in korvinta.ini in that folder; cleanup deletes all three. Fixture and Write
 * put designs into the folder, and Column, Status and Read bring the results back. StartWith
 * builds a second window from a given settings file, to check what a start does before that window
 * is shown.
 */
#include "TForm1.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "DesignWatcher.h"
#include "PartsListDocument.h"
#include "QtRussian.h"
#include "ScriptedDialogs.h"
#include "SpinEdit.h"

using korvinta::TForm1;

// QtTest runs each private slot as one test, calling init before it and cleanup after it, so the
// fields below are made anew for every test.
class TForm1Test : public QObject {
    Q_OBJECT

private:
    // Owned here and deleted in cleanup; deleting it removes the folder with every file a test
    // wrote there.
    QTemporaryDir* tempDir = nullptr;
    QDir dir;
    // Shared by the main window and any started window, so one queue of answers and one list of
    // shown dialogs cover both.
    ScriptedDialogs* dialogs = nullptr;
    // What the window shows, and what a second window started by a test shows.
    std::unique_ptr<korvinta::PartsListDocument> document, startedDocument;
    TForm1* form = nullptr;
    QTranslator qtTranslator;
    // Whether Qt's own Russian translation was installed at the start of the run; only
    // qtsOwnDialogsSpeakRussian looks at it.
    bool qtRussian = false;

    // Looks up a child of the main window by object name and ends the whole run with qFatal when
    // none is found, so no test goes on with a null pointer.
    template <class T>
    T* Find(const char* name) {
        auto* found = form->findChild<T*>(name);
        if (!found) qFatal("no %s", name);
        return found;
    }
    // The hierarchy fixture with its root named name.sch (and a project name.pro).
    QString Fixture(const QString& name) {
        const QString source = QStringLiteral(KORVINTA_TEST_DATA "/hierarchy/");
        // QFile::copy does not overwrite an existing file, so a second call with the same name
        // keeps the first copies; channel.sch is shared by every root copied into the folder.
        QFile::copy(source + "board.pro", dir.filePath(name + ".pro"));
        QFile::copy(source + "board.sch", dir.filePath(name + ".sch"));
        QFile::copy(source + "channel.sch", dir.filePath("channel.sch"));
        return dir.filePath(name + ".pro");
    }
    // Creates or truncates a file in the temporary folder and returns its full path, which is what
    // a drop or a settings file needs.
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    // Gives the whole file, or an empty array when it cannot be opened, so a check on its contents
    // fails rather than throws.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Reads one model column top to bottom, which after a header sort is the order the user sees.
    QStringList Column(int column) {
        QStringList texts;
        auto* model = Find<QTableView>("StringGrid4")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    // The text of the first label inside the status bar; it reads the main window unless a started
    // window is passed.
    QString Status(QWidget* window = nullptr) {
        window = window ? window : form;
        return window->findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>()->text();
    }
    // A second window started with the given settings file, not yet shown.
    std::unique_ptr<TForm1> StartWith(const QByteArray& settings) {
        // Written to started.ini, so the started window never touches the main window's
        // korvinta.ini; each call overwrites the previous settings.
        Write("started.ini", settings);
        // The second window gets its own document, so its run leaves the main window's table
        // alone, but it answers through the same dialogs.
        return std::make_unique<TForm1>(*dialogs, *startedDocument,
                                        dir.filePath("started.ini").toStdString());
    }
    // Sends a drag-enter and then a drop of file URLs to the centre of target, in the order a real
    // drag delivers them.
    void Drop(QWidget* target, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // Drags a header with the mouse, as a user moves a column, and drops it on another's place.
    void DragHeader(int from, int to) {
        auto* header = Find<QTableView>("StringGrid4")->horizontalHeader();
        // The centre of a section in viewport coordinates, from where the section currently stands
        // and how wide it is.
        auto centre = [&](int column) {
            return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                          header->height() / 2);
        };
        QWidget* viewport = header->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre(from));
        // Past the middle of the target, so that the column lands in its place.
        const QPoint start = centre(from),
                     end =
                         centre(to) + QPoint((to > from ? 1 : -1) * header->sectionSize(to) / 4, 0);
        // The end lies a quarter of the target's width past its centre, toward the drag: moving 0
        // to 2 with section 2 200 px wide ends 50 px right of that centre. Eight steps let the
        // header see a drag in progress rather than one jump.
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(viewport, start + (end - start) * step / 8);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, end);
    }
    // Clicks the middle of a section where it now stands; a column scrolled out of view would be
    // missed, so a test scrolls to it first.
    void ClickHeader(int column) {
        auto* header = Find<QTableView>("StringGrid4")->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    // Installed once for the whole run, before any window exists.
    void initTestCase() { qtRussian = korvinta::InstallQtRussian(qtTranslator); }
    // Every test starts from an empty folder, no queued answers and a window with no settings file
    // yet, so it runs with its designed values.
    void init() {
        tempDir = new QTemporaryDir;
        dir = QDir(tempDir->path());
        dialogs = new ScriptedDialogs;
        document = std::make_unique<korvinta::PartsListDocument>();
        startedDocument = std::make_unique<korvinta::PartsListDocument>();
        // The window keeps references to the dialogs and the document, so both must outlive it.
        form = new TForm1(*dialogs, *document, dir.filePath("korvinta.ini").toStdString());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));  // shortcuts reach the active window only
    }
    // The window goes first, before the dialogs it refers to, and the folder goes last.
    void cleanup() {
        delete form;
        delete dialogs;
        delete tempDir;
    }

    // With no settings file the window shows its designed title, headers, column widths and
    // recent-file caption, and every option at its designed value.
    void showsTheDesignedWindow() {
        QCOMPARE(form->objectName(), QString("Form1"));
        QCOMPARE(form->windowTitle(), QString(" Korvinta v1.0"));
        auto* grid = Find<QTableView>("StringGrid4");
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("Обозначение"));
        // Widths in pixels; extraColumnsFollowTheSettingsPage expects the same two after extra
        // columns are added.
        QCOMPARE(grid->columnWidth(0), 293);
        QCOMPARE(grid->columnWidth(2), 392);
        QCOMPARE(Find<QAction>("MenuItem3")->text(), QString("Последний открытый файл"));
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                                 "CheckBox6", "CheckBox7", "CheckBox8"}) {
            QVERIFY(Find<QCheckBox>(name)->isChecked());
        }
        QCOMPARE(Find<QCheckBox>("CheckBox9")->text(), QString("CSV для электронных таблиц"));
        QVERIFY(!Find<QCheckBox>("CheckBox9")->isChecked());
        QCOMPARE(Find<QSpinBox>("SpinEdit1")->value(), 3);
        QCOMPARE(Find<QLineEdit>("Edit1")->text(), QString(";"));
    }

    // Three items are dropped at once, but only the first runs: no second.txt is written and the
    // folder is ignored.
    void aDropAnywhereProcessesTheFirstFile() {
        const QString first = Fixture("first");
        // One answer for the single question at the end of the run.
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Yes);
        Drop(Find<QTableView>("StringGrid4")->viewport(), {first, Fixture("second"), dir.path()});
        QCOMPARE(Find<QAction>("MenuItem3")->text(), QDir::toNativeSeparators(first));
        QCOMPARE(Status(), QString("Открыт файл: first.pro"));
        QCOMPARE(Column(0), QStringList({"100n", "10k", "LM358"}));
        // Each value gets one row, with the designators of the root and of each channel sheet
        // joined in it.
        QCOMPARE(Column(2), QStringList({"C1, C201", "R1, R101, R201", "U101, U201"}));
        QCOMPARE(Find<QLabel>("Label8")->text(),
                 QString("first.pro"));  // a design without variants
        QVERIFY(QFile::exists(dir.filePath("first.txt")));
        QVERIFY(!QFile::exists(dir.filePath("second.txt")));
        // The end-of-run question, answered Yes, opens the folder of the files.
        QCOMPARE(dialogs->shown.size(), 1);
        const auto& question = dialogs->shown.first();
        QCOMPARE(question.title, QString("Файл(ы) сгенерированы и сохранены"));
        QCOMPARE(question.text, QString("Открыть папку с файлами спецификаций?"));
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.defaultButton, QString("&Yes"));
        QCOMPARE(question.buttons, QStringList({"&Yes", "&No"}));  // English under Qt's Russian
        // Wide enough for the title beside the title bar's buttons, not cut to «Файл(ы) сгенери…».
        QVERIFY(question.minimumWidth >
                form->fontMetrics().horizontalAdvance(question.title) + 100);
        // Yes makes the window pass the design's folder to OpenUrl.
        QCOMPARE(dialogs->openedUrls, QList<QUrl>{QUrl::fromLocalFile(dir.path())});

        // A second drop, on the log, of a file that does not exist: the table is emptied and the
        // log gains a separator before the new run's line.
        Drop(Find<QPlainTextEdit>("Memo1")->viewport(), {dir.filePath("missing.sch")});
        QCOMPARE(Status(), QString("Открыт файл: missing.sch"));
        QCOMPARE(Column(0), QStringList());
        // The first run reports a sheet file it cannot find, yet still writes both the text file
        // and the CSV.
        QCOMPARE(Find<QPlainTextEdit>("Memo1")->toPlainText(),
                 QString("Открыт файл: first.sch\nОткрыт файл: channel.sch\nНе найден файл листа: "
                         "missing.sch\nОткрыт файл: channel.sch\nЗаписан файл: %1\nЗаписан файл: "
                         "%2\n—\nФайл не найден: %3")
                     .arg(QDir::toNativeSeparators(dir.filePath("first.txt")),
                          QDir::toNativeSeparators(dir.filePath("first.csv")),
                          QDir::toNativeSeparators(dir.filePath("missing.sch"))));
    }

    void aMissingDesignIsNamedInTheLog() {
        Write("board.pro", "");  // a project without its root schematic
        // Each case names something that cannot be run: the log's last line names the missing
        // file, and the status bar shows the name as given.
        const std::pair<QString, QString> cases[] = {
            {dir.filePath("board.pro"), dir.filePath("board.sch")},
            {dir.path(), dir.path()},  // a folder is no design
            {"Последний открытый файл", "Последний открытый файл"},
        };
        // For the empty board.pro the missing file is its root schematic, named from the project:
        // board.pro gives board.sch.
        auto* memo = Find<QPlainTextEdit>("Memo1");
        for (const auto& [named, missing] : cases) {
            form->SetLastFile(named);
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(memo->document()->lastBlock().text(), "Файл не найден: " + missing);
            QCOMPARE(Status(), "Открыт файл: " + QFileInfo(named).fileName());
        }
        // A missing file is reported only in the log; no case opens a dialog.
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(!memo->toPlainText().startsWith("—"));  // separators stand between runs
        // Three runs give two separators, one before each run after the first.
        QCOMPARE(memo->toPlainText().count("—\n"), 2);
    }

    // A KiCad 10 project lists its top-level sheets: none need bear the project's name.
    void aProjectListingItsSheetsIsNotReportedMissing() {
        // A project listing several top-level sheets, none named after the project.
        const QString source = QStringLiteral(KORVINTA_TEST_DATA "/kicad10-sheets/");
        QFile::copy(source + "multi.kicad_pro", dir.filePath("board.kicad_pro"));
        QFile::copy(source + "multi.kicad_sch", dir.filePath("multi.kicad_sch"));
        QFile::copy(source + "power.kicad_sch", dir.filePath("power.kicad_sch"));
        // Unticked, as in most tests here; with it ticked, a run ends with the question about
        // opening the folder, which then needs a queued answer or is rejected.
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        form->SetLastFile(dir.filePath("board.kicad_pro"));
        QTest::keyClick(form, Qt::Key_F5);
        const QString log = Find<QPlainTextEdit>("Memo1")->toPlainText();
        // The log is printed on failure, so the missing name can be read.
        QVERIFY2(!log.contains("Файл не найден"), qPrintable(log));
        // The last line shows the run finished and wrote a CSV named after the project.
        QVERIFY(
            log.endsWith("Записан файл: " + QDir::toNativeSeparators(dir.filePath("board.csv"))));
    }

    // A rejected open dialog changes nothing: the last file and the status keep the designed
    // caption.
    void theOpenDialogProcessesOnlyAConfirmedFile() {
        const QString design = Fixture("board");
        dialogs->answers << ScriptedDialogs::Press(QDialog::Rejected);
        form->MenuItem2Click();
        QCOMPARE(form->LastFile(), QString("Последний открытый файл"));
        QCOMPARE(Status(), QString("Открыт файл: Последний открытый файл"));
        QCOMPARE(dialogs->shown.first().title, QString("Open existing file"));

        // The second attempt chooses the fixture, then answers No to the end-of-run question, so
        // no folder is opened.
        dialogs->answers << ScriptedDialogs::ChooseFile(design)
                         << ScriptedDialogs::Press(QMessageBox::No);
        form->MenuItem2Click();
        QCOMPARE(form->LastFile(), QDir::toNativeSeparators(design));
        // The folder of the accepted file, with native separators and a trailing separator, is
        // where the dialog opens next.
        QCOMPARE(form->OpenDialogInitialDir(), QDir::toNativeSeparators(dir.path() + "/"));
        // Quantities follow the designator counts of the three rows: 2, 3 and 2.
        QCOMPARE(Column(1), QStringList({"2", "3", "2"}));
        QVERIFY(dialogs->openedUrls.isEmpty());
    }

    void theOpenDialogOffersBothFormatFamilies() {
        const QString source = QStringLiteral(KORVINTA_TEST_DATA "/kicad8/");
        for (const QString name : {"board.kicad_pro", "board.kicad_sch", "channel.kicad_sch"}) {
            QFile::copy(source + name, dir.filePath(name));
        }
        QStringList filters;
        // The name typed without its extension under the project filter.
        dialogs->answers << [&](QDialog& dialog) {
            // The filters are read from the dialog as the window built it, before the answer picks
            // the first one.
            auto& files = static_cast<QFileDialog&>(dialog);
            filters = files.nameFilters();
            files.selectNameFilter(filters.first());
            files.selectFile(dir.filePath("board"));
            return int(QDialog::Accepted);
        } << ScriptedDialogs::Press(QMessageBox::No);
        form->MenuItem2Click();
        // Three filters: project types, then schematic types, then one more; a name typed without
        // extension under the first takes the project extension, board to board.kicad_pro.
        QCOMPARE(filters.size(), 3);
        QVERIFY(filters[0].contains("(*.pro *.kicad_pro)"));
        QVERIFY(filters[1].contains("(*.sch *.kicad_sch)"));
        QCOMPARE(form->LastFile(), QDir::toNativeSeparators(dir.filePath("board.kicad_pro")));
        QCOMPARE(Column(2).first(), QString("C101, C201"));
    }

    // With no rows in the table Generate does nothing: no dialog, and the folder stays empty,
    // without even a settings file.
    void theGenerateCommandNeedsComponentRows() {
        form->SetLastFile(dir.filePath("board.pro"));
        form->MenuItem7Click();
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(dir.isEmpty());
    }

    // The second part's designator has no number; the engine's report is an error box with OK and
    // Cancel, and OK goes on.
    void anEngineErrorIsReportedAndTheTableKeepsItsRows() {
        const QString design = Write("bad.sch",
                                     "EESchema Schematic File Version 4\n"
                                     "$Comp\nF 0 \"R2\" H 0 0\nF 1 \"1k\" H 0 0\n$EndComp\n"
                                     "$Comp\nF 0 \"R?\" H 0 0\nF 1 \"1k\" H 0 0\n$EndComp\n");
        dialogs->answers << ScriptedDialogs::PressKey(Qt::Key_Escape);  // a reflex key goes on
        Drop(form, {design});
        QCOMPARE(dialogs->shown.size(), 1);
        const auto& report = dialogs->shown.first();
        QCOMPARE(report.title, QString("Korvinta"));
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.text,
                 QString("\"\" is an invalid integer.\n\nPress OK to ignore and risk data "
                         "corruption.\nPress Cancel to kill the program."));
        QCOMPARE(report.defaultButton, QString("&OK"));
        QCOMPARE(report.buttons, QStringList({"&OK", "Cancel"}));
        // The row keeps what was read up to the error, the unnumbered designator and a trailing
        // comma included.
        QCOMPARE(Column(2), QStringList({"R2, R?,"}));
        QVERIFY(Find<QPlainTextEdit>("Memo1")->toPlainText().endsWith(
            "Открыт файл: bad.sch\nОбозначение без номера: R?"));
        QVERIFY(!form->QuitRequested());
        QVERIFY(form->isVisible());

        // This time Cancel: the window asks to quit and hides instead of going on.
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Cancel);
        // Triggering the recent-file item runs bad.sch again, since the drop made it the last
        // file.
        Find<QAction>("MenuItem3")->trigger();
        QVERIFY(form->QuitRequested());
        QVERIFY(!form->isVisible());
    }

    // With these two options unticked the run leaves the rows in its own order, 10k, LM358, 100n,
    // with no sort mark.
    void headerClicksSortAndReverse() {
        Find<QCheckBox>("CheckBox4")->setChecked(false);
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        form->FormDropFiles({Fixture("board")});
        auto* header = Find<QTableView>("StringGrid4")->horizontalHeader();
        QVERIFY(!header->isSortIndicatorShown());
        QCOMPARE(Column(0), QStringList({"10k", "LM358", "100n"}));
        ClickHeader(0);
        // Ascending by text compares character by character: 100n comes before 10k because '0'
        // sorts before 'k'.
        QCOMPARE(Column(0), QStringList({"100n", "10k", "LM358"}));
        ClickHeader(0);
        QCOMPARE(Column(0), QStringList({"LM358", "10k", "100n"}));
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // A click on another column starts that column ascending.
        ClickHeader(1);
        QCOMPARE(Column(1), QStringList({"2", "2", "3"}));
        // A new run puts the rows in its own order: no mark; the direction is still remembered.
        form->FormDropFiles({Fixture("board")});
        QVERIFY(!header->isSortIndicatorShown());
        // The click toggles column 1's remembered ascending order, so the rows come out
        // descending, though the mark had been hidden.
        ClickHeader(1);
        QCOMPARE(Column(1), QStringList({"3", "2", "2"}));
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    // The mark never stands over a column whose rows are not in its order.
    void theSortMarkGoesWhenTheOrderMayHaveChanged() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        Drop(form, {Fixture("board")});
        auto* grid = Find<QTableView>("StringGrid4");
        auto* header = grid->horizontalHeader();
        // Each change is applied with column 0 freshly sorted, and every one must hide the mark.
        const std::pair<const char*, std::function<void()>> changes[] = {
            {"run", [&] { QTest::keyClick(form, Qt::Key_F5); }},
            {"generate", [&] { QTest::keyClick(form, Qt::Key_G, Qt::ControlModifier); }},
            {"column moved", [&] { DragHeader(0, 2); }},
            {"cell edited",
             [&] {
                 // The edit empties a cell of the sorted column, which can break its order.
                 grid->setFocus();
                 grid->setCurrentIndex(grid->model()->index(0, 0));
                 QTest::keyClick(grid, Qt::Key_Delete);
             }},
        };
        // The name of each change is printed when its check fails.
        for (const auto& [name, change] : changes) {
            ClickHeader(0);
            QVERIFY2(header->isSortIndicatorShown(), name);
            change();
            QVERIFY2(!header->isSortIndicatorShown(), name);
        }
        // Sorted again, then a cell of column 1 is cleared.
        ClickHeader(0);
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Delete);  // another column: the rows keep their order
        QVERIFY(header->isSortIndicatorShown());
    }

    // A run started from the settings or the log shows its table.
    void aRunShowsTheTablePage() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        const QString design = Fixture("board");
        auto* pages = Find<QTabWidget>("PageControl1");
        const std::pair<const char*, std::function<void()>> runs[] = {
            {"open",
             [&] {
                 // Ctrl+O opens the dialog, and the answer selects the design; with CheckBox8
                 // unticked no second answer is needed.
                 dialogs->answers << ScriptedDialogs::ChooseFile(design);
                 QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
             }},
            {"last file", [&] { QTest::keyClick(form, Qt::Key_F5); }},
            {"drop", [&] { Drop(pages->currentWidget(), {design}); }},
        };
        // Each way of starting a run is tried from the settings page and from the log page, and
        // each must switch back to page 0.
        for (const int page : {1, 2}) {
            for (const auto& [name, run] : runs) {
                pages->setCurrentIndex(page);
                run();
                QVERIFY2(pages->currentIndex() == 0, name);
                QCOMPARE(Column(0), QStringList({"100n", "10k", "LM358"}));
            }
        }
    }

    // However small the window (a netbook, a high scale factor), every option can be reached.
    void everyOptionCanBeReachedInASmallWindow() {
        // Well below the designed 870 by 488, so the settings page cannot show everything at once.
        form->resize(420, 260);
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QWidget* page = Find<QWidget>("TabSheet2");
        for (QWidget* control : page->findChildren<QWidget*>()) {
            if (!qobject_cast<QCheckBox*>(control) && !qobject_cast<QLineEdit*>(control) &&
                !qobject_cast<QSpinBox*>(control) && !qobject_cast<QLabel*>(control)) {
                continue;
            }
            // Hidden controls and the line edit inside each spin box are skipped; the spin box
            // itself is still checked.
            if (!control->isVisibleTo(page) || control->parent()->inherits("QSpinBox")) continue;
            // Brought into view as scrolling to it would; without a way to scroll, as it stands.
            for (QWidget* up = control; up; up = up->parentWidget()) {
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    const QPoint centre =
                        control->mapTo(scroll->widget(), control->rect().center());
                    scroll->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1,
                                          control->height() / 2 + 1);
                }
            }
            // The part of the control actually drawn after every parent's clipping; it must be the
            // whole control.
            const QRect seen = control->visibleRegion().boundingRect();
            QVERIFY2(seen == control->rect(), qPrintable(QString("%1: %2,%3 %4x%5 of %6x%7")
                                                             .arg(control->objectName())
                                                             .arg(seen.x())
                                                             .arg(seen.y())
                                                             .arg(seen.width())
                                                             .arg(seen.height())
                                                             .arg(control->width())
                                                             .arg(control->height())));
        }
    }

    void tabWalksTheSettingsPageGroupByGroupAsItIsRead() {
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        Find<QCheckBox>("CheckBox1")->setFocus();
        const QStringList expected = {
            "CheckBox1",  "CheckBox4",  "SpinEdit1",  "CheckBox2",  "CheckBox13", "Edit3",
            "CheckBox14",  // «Таблица»
            "CheckBox6",  "CheckBox12", "CheckBox7",  "CheckBox9",  "Edit1",      "CheckBox5",
            "CheckBox15", "Edit4",      "Edit5",      "CheckBox18", "Edit7",      "CheckBox16",
            "Edit6",                                                // «Выходной файл»
            "CheckBox3",  "CheckBox17", "CheckBox8",  "ComboBox1",  // under «Таблица»
            "CheckBox10", "Edit2",      "CheckBox11", "CheckBox19"};  // «Строки и колонки»
        QStringList walked;
        // Each step records the focused control, then presses Tab in it.
        for (int step = 0; step < expected.size(); ++step) {
            QWidget* focused = QApplication::focusWidget();
            while (focused && !expected.contains(focused->objectName()))
                focused = focused->parentWidget();  // a spin box's own line edit
            // An empty name marks a step where focus was outside the expected controls.
            walked << (focused ? focused->objectName() : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(walked, expected);
    }

    // Text typed into a cell editor without Enter must reach the model before a menu Generate, the
    // Ctrl+G shortcut or a header sort uses it.
    void aTypedCellTextIsKeptByWhateverCommandFollows() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        Drop(form, {Fixture("board")});
        auto* grid = Find<QTableView>("StringGrid4");
        auto typeWithoutEnter = [&](int row, const QString& text) {
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(row, 0));
            // The first key opens the editor and replaces the cell's text; the rest go to the
            // editor, which now has focus.
            QTest::keyClick(grid, text.at(0).toLatin1());
            QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
            QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));  // still editing
        };
        typeWithoutEnter(0, "4n7");
        Find<QAction>("MenuItem7")->trigger();  // chosen with the mouse
        // The text file is tab-separated: value, quantity, designators, then a trailing tab.
        QVERIFY(Read(dir.filePath("board.txt")).contains("\n4n7\t2\tC1, C201\t"));
        typeWithoutEnter(1, "22k");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(Read(dir.filePath("board.txt")).contains("\n22k\t3\tR1, R101, R201\t"));
        typeWithoutEnter(2, "1k");
        ClickHeader(0);
        // Sorted by text, the three typed values come out as 1k, 22k, 4n7.
        QCOMPARE(Column(0), QStringList({"1k", "22k", "4n7"}));
    }

    void shortcutsAndAccessLettersRunTheCommands() {
        QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs->shown.size(), 1);
        // With no answer queued, the open dialog is rejected.
        QCOMPARE(dialogs->shown.first().objectName, QString("OpenDialog1"));
        for (const QKeySequence& keys :
             {QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F5)}) {
            // Cleared first, so each key must set the status again by running the last file.
            Find<QStatusBar>("StatusBar1")->findChild<QLabel*>()->clear();
            QTest::keySequence(form, keys);
            QCOMPARE(Status(), QString("Открыт файл: Последний открытый файл"));
        }
        Drop(form, {Fixture("board")});
        // Removed, so Ctrl+G has to write it again.
        QFile::remove(dir.filePath("board.txt"));
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::No);
        QTest::keyClick(form, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(QFile::exists(dir.filePath("board.txt")));

        // Alt and the underlined letter open a menu; the shortcuts are shown in it.
        auto* fileMenu = Find<QMenu>("MenuItem1");
        // Alt with the Cyrillic underlined letter of the file menu, sent with both its key code
        // and its text.
        QTest::sendKeyEvent(QTest::Click, form, Qt::Key(QChar(u'Ф').unicode()), "ф",
                            Qt::AltModifier);
        QTRY_VERIFY(fileMenu->isVisible());
        QTest::keyClick(fileMenu, Qt::Key_Escape);
        QTRY_VERIFY(!fileMenu->isVisible());

        // Ctrl+Q closes the window, which writes the settings with the dropped design as the last
        // file.
        QTest::keyClick(form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form->isVisible());
        QVERIFY(Read(dir.filePath("korvinta.ini"))
                    .contains("MenuItem3_Caption=" + dir.filePath("board.pro").toUtf8()));
    }

    void selectedCellsAreCopiedForASpreadsheet() {
        Drop(form, {Fixture("board")});
        auto* grid = Find<QTableView>("StringGrid4");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        // Ctrl+A then Ctrl+C: cells separated by tabs, rows by newlines, with a newline after the
        // last row too.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("100n\t2\tC1, C201\n10k\t3\tR1, R101, R201\nLM358\t2\tU101, U201\n"));

        // A right click on the selected row offers the copy command.
        QApplication::clipboard()->clear();
        const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // The left click selects row 1; the right click and an explicit context-menu event open
        // the popup over it.
        QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at,
                                    grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &menuEvent);
        auto* menu = Find<QMenu>("PopupMenu1");
        QTRY_VERIFY(menu->isVisible());
        QAction* copy = Find<QAction>("MenuItem10");
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(copy).center());
        // Only the selected row is copied.
        QCOMPARE(QApplication::clipboard()->text(), QString("10k\t3\tR1, R101, R201\n"));

        // A cell holding a tab stays one cell when pasted: quoted, its quotes doubled.
        grid->model()->setData(grid->model()->index(1, 0), "10k\t\"1%\"");
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("\"10k\t\"\"1%\"\"\"\t3\tR1, R101, R201\n"));
    }

    void aCellCutOffShowsItsWholeTextInATooltip() {
        Drop(form, {Fixture("board")});
        auto* grid = Find<QTableView>("StringGrid4");
        // Narrowed to 40 px, so the designators no longer fit.
        grid->setColumnWidth(2, 40);
        auto tipAt = [&](int row, int column) {
            const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(grid->viewport(), &help);
            // Empty when no tooltip appeared.
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(1, 0), QString());  // "10k" fits
        QVERIFY(tipAt(1, 2).contains("R1, R101, R201"));
    }

    void aLongCellIsPaintedAsItsWholeTextWouldBe() {
        QByteArray body = "EESchema Schematic File Version 4\n";
        // 300 resistors of one value make a single row whose designator cell runs to over 1000
        // characters.
        for (int n = 1; n <= 300; ++n) {
            const QByteArray reference = "R" + QByteArray::number(n);
            body += "$Comp\nL Device:R " + reference + "\nU 1 1 5C000001\nP 1000 1000\nF 0 \"" +
                    reference +
                    "\" H 0 0 50  0000 L CNN\nF 1 \"10k\" H 0 0 50  0000 L CNN\n$EndComp\n";
        }
        Drop(form, {Write("long.sch", body + "$EndSCHEMATC\n")});
        auto* grid = Find<QTableView>("StringGrid4");
        QVERIFY(grid->model()->index(0, 2).data().toString().size() > 1000);
        // Each painting after the layout has settled, so that only the delegate differs.
        auto painted = [&] {
            QCoreApplication::processEvents();
            return grid->grab().toImage();
        };
        // At each width the grid painted with its own delegate must match, pixel for pixel, the
        // grid painted by a plain QStyledItemDelegate.
        for (const int width : {30, 150, 600}) {
            grid->setColumnWidth(2, width);
            const QImage own = painted();
            QStyledItemDelegate whole;
            QAbstractItemDelegate* ownDelegate = grid->itemDelegate();
            grid->setItemDelegate(&whole);
            const QImage wholePainted = painted();
            // Put back before comparing, because the plain delegate is a local of this iteration.
            grid->setItemDelegate(ownDelegate);
            QCOMPARE(own, wholePainted);
        }
    }

    void qtsOwnDialogsSpeakRussian() {
#ifdef Q_OS_WIN
        // On Windows a missing translation skips the test; elsewhere it fails it.
        if (!qtRussian) QSKIP("Qt's translations are not deployed beside this test");
#endif
        QVERIFY2(qtRussian, "qtbase_ru not found: scripts/install-deps.sh installs it");
        QStringList captions;
        dialogs->answers << [&](QDialog& dialog) {
            // Collects every push-button caption of the open dialog; each must hold a Cyrillic
            // letter.
            for (auto* button : dialog.findChildren<QPushButton*>()) captions << button->text();
            return int(QDialog::Rejected);
        };
        QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
        // The title stays as the window set it, untranslated.
        QCOMPARE(dialogs->shown.first().title, QString("Open existing file"));
        QVERIFY(!captions.isEmpty());
        for (const QString& caption : captions) {
            QVERIFY2(caption.contains(QRegularExpression("[А-Яа-я]")), qPrintable(caption));
        }
    }

    void extraColumnsFollowTheSettingsPage() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        auto* footprint = Find<QCheckBox>("CheckBox10");
        // Clicked near its left edge, on the box itself.
        QTest::mouseClick(footprint, Qt::LeftButton, Qt::NoModifier,
                          QPoint(8, footprint->height() / 2));
        QTest::keyClicks(Find<QLineEdit>("Edit2"), "MPN; Datasheet");
        auto* spin = Find<QSpinBox>("SpinEdit1");
        QCOMPARE(spin->maximum(), 6);
        spin->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(spin, "5");
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), 5);

        QFile::copy(KORVINTA_TEST_DATA "/fields/board.sch", dir.filePath("board.sch"));
        form->FormDropFiles({dir.filePath("board.sch")});
        auto* grid = Find<QTableView>("StringGrid4");
        QCOMPARE(grid->model()->columnCount(), 6);
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(),
                 QString("Посадочное место"));
        // Empty where no part has the field; differing values in one row are joined with slashes,
        // and a part without the field gives a dash.
        QCOMPARE(Column(4), QStringList({"", "LM358DR", "RC0402FR-0710KL / ERJ-2RKF1002X / —",
                                         "RC0805FR-0710KL"}));
        QCOMPARE(grid->columnWidth(0), 293);
        QCOMPARE(grid->columnWidth(2), 392);
        // The designed columns keep their widths, and each new one gets 100 to 300 px.
        for (int column = 3; column < 6; ++column) {
            QVERIFY2(grid->columnWidth(column) >= 100 && grid->columnWidth(column) <= 300,
                     qPrintable(QString::number(grid->columnWidth(column))));
        }
        QVERIFY(Find<QPlainTextEdit>("Memo1")->toPlainText().contains(
            "Поле «MPN» различается в строке «10k»"));

        Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
        grid->scrollTo(grid->model()->index(0, 4));
        // Two clicks, ascending then descending, so the value that sorts last by text comes first.
        ClickHeader(4);
        ClickHeader(4);
        QCOMPARE(Column(4).first(), QString("RC0805FR-0710KL"));
        const int width = grid->columnWidth(4);
        grid->horizontalHeader()->moveSection(4, 0);  // what dragging the header does
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("MPN"));
        // The width travels with the column.
        QCOMPARE(grid->columnWidth(0), width);
        form->MenuItem7Click();
        // The file follows the moved order; its header line ends with a tab and CRLF.
        QVERIFY(Read(dir.filePath("board.txt"))
                    .startsWith("MPN\tНазвание\tКоличество\tОбозначение\tПосадочное место\t"
                                "Datasheet\t\r\n"));

        form->close();
        const QByteArray settings = Read(dir.filePath("korvinta.ini"));
        // Option lines are written in a fixed order, whatever was changed.
        QVERIFY(settings.contains(
            "CheckBox10_Checked=1\r\nEdit2_Text=MPN; Datasheet\r\nCheckBox11_Checked=0\r\n"
            "CheckBox12_Checked=0\r\nCheckBox13_Checked=0\r\nEdit3_Text=-\r\n"
            "CheckBox14_Checked=0\r\n"));
        // The saved file, read by a second window, restores SpinEdit1 to 5.
        auto started = StartWith(settings);
        QCOMPARE(started->findChild<QSpinBox*>("SpinEdit1")->value(), 5);
    }

    // Dragged «Название» to the end: «Сгенерировать» keeps that order and still finds the
    // designators under «Обозначение»; a new run fills the columns by role under their own headers.
    void aMovedColumnIsWrittenAsMovedAndANewRunHeadsEveryColumnRightly() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        Drop(form, {Fixture("board")});
        auto* grid = Find<QTableView>("StringGrid4");
        // The drag moves the model's data, not only the view: logical index 0 still stands at
        // visual position 0.
        DragHeader(0, 2);
        QCOMPARE(grid->horizontalHeader()->logicalIndex(0), 0);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("Название"));
        QCOMPARE(grid->columnWidth(2), 293);  // the width goes with the column
        QCOMPARE(Column(2), QStringList({"100n", "10k", "LM358"}));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 1));
        // F2 keeps the text; End and the typed text add R7 to the 10k row.
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), ", R7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(form, Qt::Key_G, Qt::ControlModifier);
        // Generate writes the moved order and orders the designators within a cell: R7 comes
        // between R1 and R101.
        QCOMPARE(Read(dir.filePath("board.txt")),
                 QByteArray("Количество\tОбозначение\tНазвание\t\r\n2\tC1, C201\t100n\t\r\n"
                            "3\tR1, R7, R101, R201\t10k\t\r\n2\tU101, U201\tLM358\t\r\n"));

        // F5 runs the design again: headers, widths and the written file return to the designed
        // order.
        QTest::keyClick(form, Qt::Key_F5);
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(),
                     (QStringList{"Название", "Количество", "Обозначение"}[column]));
        }
        QCOMPARE(Column(0), QStringList({"100n", "10k", "LM358"}));
        QCOMPARE(Column(2), QStringList({"C1, C201", "R1, R101, R201", "U101, U201"}));
        QCOMPARE(grid->columnWidth(0), 293);
        QCOMPARE(grid->columnWidth(2), 392);
        QCOMPARE(Read(dir.filePath("board.txt")).split('\n').first(),
                 QByteArray("Название\tКоличество\tОбозначение\t\r"));
    }

    void anEditedCellIsWhatTheGenerateCommandWrites() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        form->FormDropFiles({Fixture("board")});
        auto* grid = Find<QTableView>("StringGrid4");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, '4');  // typing replaces the text
        QTest::keyClicks(QApplication::focusWidget(), "n7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), " 1%");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        grid->setCurrentIndex(grid->model()->index(2, 2));
        // Delete clears the LM358 row's designators.
        QTest::keyClick(grid, Qt::Key_Delete);
        // The written file puts the row with no designators first, before the edited rows.
        QCOMPARE(Column(0), QStringList({"4n7", "10k 1%", "LM358"}));
        form->MenuItem7Click();
        QCOMPARE(Read(dir.filePath("board.txt")),
                 QByteArray(
                     "Название\tКоличество\tОбозначение\t\r\nLM358\t2\t\t\r\n4n7\t2\tC1, C201\t\r\n"
                     "10k 1%\t3\tR1, R101, R201\t\r\n"));
    }

    void theSpreadsheetOptionWritesTheCsvForSpreadsheetsAndIsKept() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        auto* option = Find<QCheckBox>("CheckBox9");
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
        QVERIFY(option->isChecked());
        form->FormDropFiles({Fixture("board")});
        // The spreadsheet CSV starts with a UTF-8 byte order mark, separates cells with
        // semicolons, ends lines with CRLF, and has no trailing separator.
        QCOMPARE(Read(dir.filePath("board.csv")),
                 QByteArray("\xEF\xBB\xBFНазвание;Количество;Обозначение\r\n100n;2;C1, C201\r\n"
                            "10k;3;R1, R101, R201\r\nLM358;2;U101, U201\r\n"));
        // The text file is still written beside it.
        QVERIFY(Read(dir.filePath("board.txt")).startsWith("Название\tКоличество"));
        form->close();
        QVERIFY(Read(dir.filePath("korvinta.ini")).contains("CheckBox9_Checked=1\r\n"));
    }

    void aVariantChosenOnTheSettingsPageRunsTheDesignAgainAndIsKept() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        for (const char* name : {"board.kicad_pro", "board.kicad_sch"})
            QFile::copy(QStringLiteral(KORVINTA_TEST_DATA "/variants/") + name, dir.filePath(name));
        form->FormDropFiles({dir.filePath("board.kicad_pro")});
        auto* variants = Find<QComboBox>("ComboBox1");
        // The default entry, then one per variant; a variant's description becomes its item's
        // tooltip.
        QCOMPARE(variants->count(), 3);
        QCOMPARE(variants->itemText(0), QString("(основной)"));
        QCOMPARE(variants->itemText(1), QString("Lite"));
        QCOMPARE(variants->itemData(1, Qt::ToolTipRole).toString(), QString("без USB"));
        QVERIFY(QFile::exists(dir.filePath("board.txt")));

        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        variants->setFocus();
        // Choosing Lite runs the design again and writes a file whose name carries the variant in
        // brackets.
        QTest::keyClick(variants, Qt::Key_Down);  // a user's choice, as a click in the list is
        QCOMPARE(variants->currentText(), QString("Lite"));
        QVERIFY(QFile::exists(dir.filePath("board (Lite).txt")));
        // The «Таблица» page says which design and variant its grid now shows.
        auto* shown = Find<QLabel>("Label8");
        QCOMPARE(shown->text(), QString("board.kicad_pro   Вариант исполнения: Lite"));
        QCOMPARE(shown->parentWidget(), Find<QTableView>("StringGrid4")->parentWidget());
        QVERIFY(shown->y() < Find<QTableView>("StringGrid4")->y());
        QTest::keyClick(variants, Qt::Key_Up);
        QCOMPARE(shown->text(), QString("board.kicad_pro   Вариант исполнения: (основной)"));
        QTest::keyClick(variants, Qt::Key_Down);
        QVERIFY(Find<QPlainTextEdit>("Memo1")->toPlainText().contains("Вариант исполнения: Lite"));
        form->close();
        QVERIFY(Read(dir.filePath("korvinta.ini")).contains("ComboBox1_Text=Lite\r\n"));

        // A stored name the next design does not have: the default variant, said in the log.
        const auto started = StartWith(
            "[TApplication.Form1]\nCheckBox8_Checked=0\nComboBox1_Text=Max\n"
            "MenuItem3_Caption=" +
            dir.filePath("board.kicad_pro").toUtf8() + "\n");
        // The project has no Max, so the started window falls back to the default and says so in
        // its log.
        QVERIFY(started->findChild<QPlainTextEdit*>("Memo1")->toPlainText().contains(
            "Вариант исполнения «Max» в проекте не найден, взят основной"));
        QCOMPARE(started->findChild<QComboBox*>("ComboBox1")->currentText(), QString("(основной)"));
    }

    void workbookRangesAndNaturalOrderAreTickedOnTheSettingsPageAndKept() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        // Each option must be visible on the settings page and ticked by a real click.
        for (const char* name : {"CheckBox12", "CheckBox13", "CheckBox14"}) {
            auto* option = Find<QCheckBox>(name);
            QVERIFY(option->isVisible());
            QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier,
                              QPoint(8, option->height() / 2));
            QVERIFY(option->isChecked());
        }
        auto* sign = Find<QLineEdit>("Edit3");
        QCOMPARE(sign->text(), QString("-"));
        sign->selectAll();
        // The range sign typed over the selected dash.
        QTest::keyClicks(sign, "...");
        form->FormDropFiles({Fixture("board")});
        QVERIFY(QFile::exists(dir.filePath("board.xlsx")));

        // Typed designators collapse on the next generation; a header click orders by value.
        Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
        auto* grid = Find<QTableView>("StringGrid4");
        grid->setFocus();
        // Designators typed per row: R10, then R3, R1, R2, then R9.
        for (const auto& [row, text] :
             {std::pair{0, "R10"}, std::pair{1, "R3, R1, R2"}, std::pair{2, "R9"}}) {
            grid->setCurrentIndex(grid->model()->index(row, 2));
            QTest::keyClick(grid, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        form->MenuItem7Click();
        // Generate joins R1, R2, R3 with the typed sign and orders rows by number: R9 before R10,
        // where text order would put R10 first.
        QCOMPARE(Column(2), QStringList({"R1...R3", "R9", "R10"}));
        ClickHeader(2);
        ClickHeader(2);
        // Two clicks give descending order by value.
        QCOMPARE(Column(2), QStringList({"R10", "R9", "R1...R3"}));

        form->close();
        QVERIFY(Read(dir.filePath("korvinta.ini"))
                    .contains("CheckBox12_Checked=1\r\nCheckBox13_Checked=1\r\nEdit3_Text=...\r\n"
                              "CheckBox14_Checked=1\r\n"));
        auto started = StartWith(Read(dir.filePath("korvinta.ini")));
        QVERIFY(started->findChild<QCheckBox*>("CheckBox14")->isChecked());
        QCOMPARE(started->findChild<QLineEdit*>("Edit3")->text(), QString("..."));
    }

    void theListOfElementsOptionWritesItsPdfWithTheTableFiles() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        auto* option = Find<QCheckBox>("CheckBox15");
        QCOMPARE(option->text(), QString("Перечень элементов (PDF)"));
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
        QCOMPARE(Find<QLabel>("Label4")->text(), QString("Поле наименования:"));
        QTest::keyClicks(Find<QLineEdit>("Edit4"), "MPN");
        QCOMPARE(Find<QLabel>("Label9")->text(), QString("Не включать в перечень:"));
        QTest::keyClicks(Find<QLineEdit>("Edit7"), "TP; MH");
        auto* workbook = Find<QCheckBox>("CheckBox16");
        QCOMPARE(workbook->text(), QString("Перечень элементов (xlsx)"));
        QTest::mouseClick(workbook, Qt::LeftButton, Qt::NoModifier,
                          QPoint(8, workbook->height() / 2));
        form->FormDropFiles({Fixture("board")});
        const QString pdf = dir.filePath("board ПЭ3.pdf");
        // The workbook starts with the ZIP signature and the PDF with its header.
        QVERIFY(Read(dir.filePath("board ПЭ3.xlsx")).startsWith("PK"));
        QVERIFY(Read(pdf).startsWith("%PDF-"));
        QVERIFY(Find<QPlainTextEdit>("Memo1")->toPlainText().contains(
            "Записан файл: " + QDir::toNativeSeparators(pdf)));
        // The name field joins the table as a column of its own.
        QCOMPARE(Find<QTableView>("StringGrid4")->model()->headerData(3, Qt::Horizontal).toString(),
                 QString("MPN"));
        form->close();
        // Edit5 stays empty and is still written.
        QVERIFY(Read(dir.filePath("korvinta.ini"))
                    .contains("CheckBox15_Checked=1\r\nEdit4_Text=MPN\r\nEdit5_Text=\r\n"));
        QVERIFY(Read(dir.filePath("korvinta.ini")).contains("Edit7_Text=TP; MH\r\n"));
    }

    // The fields of the design read last are offered while a field is typed, each with the parts
    // carrying it; in the list of extra columns only the name being typed is replaced.
    void theDesignsFieldsAreOfferedWhileAFieldIsNamed() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        const QString source = QStringLiteral(KORVINTA_TEST_DATA "/fields/board.sch");
        QVERIFY(QFile::copy(source, dir.filePath("board.sch")));
        form->FormDropFiles({dir.filePath("board.sch")});
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        auto* columns = Find<QLineEdit>("Edit2");
        columns->setFocus();
        // Typed after the separator, so only names starting with m are offered, in any case.
        QTest::keyClicks(columns, "Datasheet; m");
        QAbstractItemView* popup = columns->findChild<QCompleter*>()->popup();
        QVERIFY(popup->isVisible());
        QStringList offered;
        for (int row = 0; row < popup->model()->rowCount(); ++row)
            offered << popup->model()->index(row, 0).data().toString();
        // Each offer shows how many parts carry that spelling; spellings that differ in case are
        // listed apart.
        QCOMPARE(offered, QStringList({"MPN (3)", "mpn (1)", "Mpn (1)"}));
        // Down then Return picks the first offer, and only the name after the last separator is
        // replaced.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(columns->text(), QString("Datasheet; MPN"));

        auto* note = Find<QLineEdit>("Edit5");
        note->setFocus();
        QTest::keyClicks(note, "xyz");
        QVERIFY(!note->findChild<QCompleter*>()->popup()->isVisible());  // no field begins so
        note->clear();
        // Matching ignores case: FOOT is completed to Footprint.
        QTest::keyClicks(note, "FOOT");
        popup = note->findChild<QCompleter*>()->popup();
        QVERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(note->text(), QString("Footprint"));
    }

    void theDnpOptionListsThePartsNotFittedMarkedAndIsKept() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        const QString source = QStringLiteral(KORVINTA_TEST_DATA "/kicad10-variants/");
        for (const QString name : {"board.kicad_pro", "board.kicad_sch", "channel.kicad_sch",
                                   "dev.kicad_sch", "k9.kicad_sch", "power.kicad_sch"})
            QVERIFY(QFile::copy(source + name, dir.filePath(name)));
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        auto* option = Find<QCheckBox>("CheckBox19");
        QCOMPARE(option->text(), QString("Показывать DNP"));
        // Ticking CheckBox19 adds a DNP column to the table.
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
        form->FormDropFiles({dir.filePath("board.kicad_pro")});
        auto* grid = Find<QTableView>("StringGrid4");
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QString("DNP"));
        QStringList marked;
        // The designators of the rows marked DNP are collected.
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (Column(3)[row] == "DNP") marked << Column(2)[row];
        }
        QCOMPARE(marked, QStringList({"C1", "U5"}));
        form->close();
        QVERIFY(Read(dir.filePath("korvinta.ini")).endsWith("CheckBox19_Checked=1\r\n"));
    }

    void theSpinBoxSettlesOnAWholeNumberFromOneToThree() {
        // Values outside 1 to 3 are clamped, and text that is not a number gives the second
        // argument, 2; 2.6 gives 3, while 1.5 and 2.5 give 2, and spaces are ignored.
        const std::pair<const char*, int> cases[] = {{"5", 3},   {"0", 1},  {"-7", 1},  {"2", 2},
                                                     {"abc", 2}, {"", 2},   {"1.5", 2}, {"2.5", 2},
                                                     {"2.6", 3}, {" 1 ", 1}};
        for (const auto& [text, value] : cases) {
            QCOMPARE(korvinta::SpinEdit::Settle(text, 2, 1, 3), value);
        }
        auto* spin = Find<QSpinBox>("SpinEdit1");
        spin->findChild<QLineEdit*>()->selectAll();
        // 7 typed into the widget settles on 3, and Down from there gives 2.
        QTest::keyClicks(spin, "7");
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), 3);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 2);
    }

    void aFirstStartWritesTheDesignValuesAtClose() {
        QCOMPARE(Status(), QString("Открыт файл: Последний открытый файл"));
        QCOMPARE(Column(0), QStringList());
        QVERIFY(Find<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
        QVERIFY(dialogs->shown.isEmpty());
        // Nothing is written until the window closes.
        QVERIFY(!QFile::exists(dir.filePath("korvinta.ini")));
        form->close();
        // The whole file: a section header, CRLF lines, keys in a fixed order, and geometry from
        // the window at close.
        const QString expected =
            QString(
                "[TApplication.Form1]\r\nCheckBox1_Checked=1\r\nCheckBox2_Checked=1\r\n"
                "CheckBox3_Checked=1\r\nCheckBox4_Checked=1\r\nCheckBox5_Checked=1\r\n"
                "CheckBox6_Checked=1\r\nCheckBox7_Checked=1\r\nEdit1_Text=;\r\nForm1_Height=%1\r\n"
                "Form1_Left=%2\r\nMenuItem3_Caption=Последний открытый файл\r\n"
                "OpenDialog1_InitialDir=\r\nForm1_Position=poDesigned\r\nSpinEdit1_Value=3\r\n"
                "Form1_Top=%3\r\nForm1_Width=%4\r\nForm1_WindowState=wsNormal\r\n"
                "CheckBox8_Checked=1\r\nCheckBox9_Checked=0\r\nCheckBox10_Checked=0\r\n"
                "Edit2_Text=\r\nCheckBox11_Checked=0\r\nCheckBox12_Checked=0\r\n"
                "CheckBox13_Checked=0\r\nEdit3_Text=-\r\nCheckBox14_Checked=0\r\n"
                "CheckBox15_Checked=0\r\nEdit4_Text=\r\nEdit5_Text=\r\nComboBox1_Text=\r\n"
                "CheckBox17_Checked=0\r\nEdit6_Text=\r\nCheckBox18_Checked=0\r\nEdit7_Text=\r\n"
                "CheckBox16_Checked=0\r\nCheckBox19_Checked=0\r\n")
                .arg(form->height())
                .arg(form->x())
                .arg(form->y())
                .arg(form->width());
        QCOMPARE(QString::fromUtf8(Read(dir.filePath("korvinta.ini"))), expected);
        // The designed size, 870 by 488.
        QCOMPARE(form->height(), 488);
        QCOMPARE(form->width(), 870);
    }

    void theStartUpRuleProcessesTheLastFileBeforeTheWindowShows() {
        const QString design = Fixture("board");
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::No);
        // A comment line kept on save, an out-of-range spin value, a lower-case key, and a
        // maximized state.
        const auto started =
            StartWith("; kept\r\n[TApplication.Form1]\r\nMenuItem3_Caption=" + design.toUtf8() +
                      "\r\nSpinEdit1_Value=7\r\nEdit1_Text=, \r\nCheckBox5_Checked=0\r\n"
                      "Form1_Left=10\r\nform1_top=20\r\nForm1_WindowState=wsMaximized\r\n");
        // The last file is run in the constructor, before the window is shown.
        QVERIFY(!started->isVisible());
        QCOMPARE(dialogs->shown.size(), 1);  // the end-of-run question came before the window
        QCOMPARE(Status(started.get()), QString("Открыт файл: board.pro"));
        QCOMPARE(started->findChild<QSpinBox*>("SpinEdit1")->value(), 3);
        QCOMPARE(started->pos(), QPoint(10, 20));
        QVERIFY(started->windowState() & Qt::WindowMaximized);
        // Edit1 holds a comma and a space; the CSV rows use a bare comma between cells and after
        // the last one.
        QCOMPARE(Read(dir.filePath("board.csv")).split('\n').at(1),
                 QByteArray("100n,2,C1, C201,\r"));
        started->close();
        QVERIFY(Read(dir.filePath("started.ini"))
                    .startsWith("; kept\r\n[TApplication.Form1]\r\nMenuItem3_Caption="));
    }

    void aDesignNamedAtStartIsOpenedInsteadOfTheLastFile() {
        Write("started.ini", "[TApplication.Form1]\nCheckBox8_Checked=0\nMenuItem3_Caption=" +
                                 Fixture("last").toUtf8() + "\n");
        const QString named = Fixture("named");
        // The fourth argument names a design that is run instead of the last file from the
        // settings.
        TForm1 started(*dialogs, *startedDocument, dir.filePath("started.ini").toStdString(),
                       named);
        QCOMPARE(Status(&started), QString("Открыт файл: named.pro"));
        QCOMPARE(started.LastFile(), named);
        QVERIFY(QFile::exists(dir.filePath("named.txt")));
        QVERIFY(!QFile::exists(dir.filePath("last.txt")));
    }

    // A window made before the window manager frames it is placed by its client area: the title
    // bar may land above the screen. The question before the window shows must not make it.
    void aDesignNamedAtStartAsksWithoutMakingTheWindowEarly() {
        const QString named = Fixture("named");
        dialogs->answers << ScriptedDialogs::PressKey(Qt::Key_Escape);  // shown, as a user sees it
        TForm1 started(*dialogs, *startedDocument, dir.filePath("started.ini").toStdString(),
                       named);
        QCOMPARE(dialogs->shown.size(), 1);
        // No native window yet: asking the question must not create it before show.
        QVERIFY(!started.testAttribute(Qt::WA_WState_Created));
        started.show();
        QVERIFY(QTest::qWaitForWindowExposed(&started));
        bool onAScreen = false;
        // The whole frame, title bar included, must lie within one screen's available area.
        for (const QScreen* screen : QGuiApplication::screens())
            onAScreen = onAScreen || screen->availableGeometry().contains(started.frameGeometry());
        QVERIFY(onAScreen);
    }

    // At a high scale factor the open dialog's own size is more than a small screen holds.
    void theOpenDialogFitsTheScreen() {
        for (const QScreen* screen : QGuiApplication::screens()) {
            // The window is moved onto each screen in turn, so the dialog opens there.
            form->move(screen->availableGeometry().topLeft());
            QSize shown;
            QRect area;
            dialogs->answers << [&](QDialog& dialog) {
                // Shown, so that its frame has a real size to measure.
                dialog.show();
                shown = dialog.frameGeometry().size();
                area = dialog.screen()->availableGeometry();
                return int(QDialog::Rejected);
            };
            QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
            QVERIFY(!shown.isEmpty());
            QVERIFY2(shown.width() <= area.width() && shown.height() <= area.height(),
                     qPrintable(QString("%1x%2").arg(shown.width()).arg(shown.height())));
        }
    }

    void withoutTheStartUpOptionNothingIsProcessed() {
        // CheckBox3 unticked: the last file is not run at start, so the status stays empty and no
        // dialog appears.
        const auto started =
            StartWith("[TApplication.Form1]\nCheckBox3_Checked=0\nMenuItem3_Caption=" +
                      Fixture("board").toUtf8() + "\n");
        QCOMPARE(Status(started.get()), QString());
        QVERIFY(dialogs->shown.isEmpty());
    }

    void aSettingsFileThatCannotBeReadIsReported() {
        // A folder named started.ini cannot be read as settings: one error box, and no start-up
        // run.
        QDir(dir.path()).mkdir("started.ini");
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Ok);
        const auto started = std::make_unique<TForm1>(*dialogs, *startedDocument,
                                                      dir.filePath("started.ini").toStdString());
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown.first().text.section('\n', 0, 0),
                 QString("Unable to open file \"%1\".").arg(dir.filePath("started.ini")));
        QCOMPARE(Status(started.get()), QString());  // the start-up rule did not run
        QVERIFY(!started->QuitRequested());
        started->show();
        // On close the save fails too and is reported.
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Ok);
        started->close();
        QVERIFY(started->isVisible());  // nothing saved, the window stays open
        QCOMPARE(dialogs->shown.size(), 2);
        started->close();  // reported once: the next close closes
        QVERIFY(!started->isVisible());
        QCOMPARE(dialogs->shown.size(), 2);
        // Still a folder: nothing was written over it.
        QVERIFY(QFileInfo(dir.filePath("started.ini")).isDir());
    }

    void aMaximizedWindowStoresItsFramePosition() {
        auto started = StartWith(
            "[TApplication.Form1]\nCheckBox3_Checked=0\nForm1_Left=100\n"
            "Form1_Top=120\n");
        started->show();
        QVERIFY(QTest::qWaitForWindowExposed(started.get()));
        QCOMPARE(started->pos(), QPoint(100, 120));
        started->setWindowState(Qt::WindowMaximized);  // what the title bar's button does
        // Waits until the maximized window is wider than the designed 870.
        QTRY_VERIFY(started->geometry().width() > 870);
        started->close();
        // Closed maximized and started again twice, it does not move.
        for (int run = 0; run < 2; ++run) {
            // Each round must find the restored position and the maximized state saved, not the
            // maximized geometry.
            const QByteArray settings = Read(dir.filePath("started.ini"));
            QVERIFY(settings.contains("Form1_Left=100\r\n"));
            QVERIFY(settings.contains("Form1_Top=120\r\n"));
            QVERIFY(settings.contains("Form1_WindowState=wsMaximized\r\n"));
            started = StartWith(settings);
            started->show();
            QVERIFY(QTest::qWaitForWindowExposed(started.get()));
            started->close();
        }
    }

    void aRestoredWindowIsKeptOnAScreen() {
        // The screens the cases expect the frame to end on: a 1920 by 1080 one at the origin and a
        // 1024 by 600 one to its right.
        const QRect wide(0, 0, 1920, 1080), netbook(1920, 0, 1024, 600);
        struct Case {
            QByteArray settings;
            QRect screen;
            QSize size;
        };
        // Each case holds its settings, the screen the whole frame must end on, and the size
        // expected, or none when the saved size does not fit that screen.
        const Case cases[] = {
            {"Form1_Left=2600\nForm1_Top=400\n", netbook, {870, 488}},
            {"Form1_Left=1900\nForm1_Top=-50\nForm1_Width=1500\nForm1_Height=900\n", netbook, {}},
            {"Form1_Left=-5000\nForm1_Top=-5000\n", wide, {870, 488}},
            {"Form1_Left=5000\nForm1_Top=300\nForm1_WindowState=wsMaximized\n",
             netbook,
             {870, 488}},
            // Beyond any screen, and beyond what a frame's arithmetic can take.
            {"Form1_Left=2147483647\nForm1_Top=2147483647\n", netbook, {870, 488}},
            {"Form1_Left=-2147483648\nForm1_Top=-2147483648\n", wide, {870, 488}},
            {"Form1_Width=99999999999\nForm1_Height=2147483647\nForm1_Top=2147483647\n", wide, {}},
        };
        for (const Case& c : cases) {
            const auto started =
                StartWith("[TApplication.Form1]\nCheckBox3_Checked=0\n" + c.settings);
            // showNormal, so even the maximized case is checked at its restored geometry.
            started->showNormal();
            QVERIFY(QTest::qWaitForWindowExposed(started.get()));
            QVERIFY2(c.screen.contains(started->frameGeometry()), c.settings.constData());
            if (c.size.isValid()) QCOMPARE(started->size(), c.size);
        }
    }

    // A window manager may put the title bar above the screen (at a high scale factor): that
    // place is not kept for the next start.
    void aPlaceOffScreenIsNeverSaved() {
        auto started = StartWith("[TApplication.Form1]\nCheckBox3_Checked=0\n");
        started->show();
        QVERIFY(QTest::qWaitForWindowExposed(started.get()));
        // Moved so the top of the frame is above the screen.
        started->move(-1, -10);
        started->close();
        const QByteArray settings = Read(dir.filePath("started.ini"));
        started = StartWith(settings);
        started->show();
        QVERIFY(QTest::qWaitForWindowExposed(started.get()));
        QVERIFY2(QRect(0, 0, 1920, 1080).contains(started->frameGeometry()), settings.constData());
        // The saved left is pulled back to 0, and the top is not negative.
        QVERIFY2(settings.contains("Form1_Left=0\r\n"), settings.constData());
        QVERIFY2(!settings.contains("Form1_Top=-"), settings.constData());
    }

    void aWatchedDesignIsRunAgainOnceItsSavedFilesSettle() {
        const QString design = Fixture("board");
        auto* pages = Find<QTabWidget>("PageControl1");
        pages->setCurrentIndex(1);
        auto* watch = Find<QCheckBox>("CheckBox17");
        QCOMPARE(watch->text(), QString("Обновлять при сохранении"));
        QVERIFY(!watch->isChecked());
        // Clicked near the box's left edge to tick it.
        QTest::mouseClick(watch, Qt::LeftButton, {}, QPoint(6, watch->height() / 2));
        QVERIFY(watch->isChecked());
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::No);
        Drop(form, {design});
        auto* memo = Find<QPlainTextEdit>("Memo1");
        const QString written =
            "Записан файл: " + QDir::toNativeSeparators(dir.filePath("board.txt"));
        QCOMPARE(memo->toPlainText().count(written), 1);
        // The first run switched to the table page; the settings page is chosen again to check
        // that a watched run leaves it.
        pages->setCurrentIndex(1);

        // An editor's save: a new file renamed over the sub-sheet.
        const QByteArray root = Read(dir.filePath("board.sch"));
        const QByteArray sheet = Read(dir.filePath("channel.sch")).replace("LM358", "LM324");
        Write("channel.sch.new", sheet);
        // std::rename replaces the existing sheet in one step, as an editor's save does, where
        // QFile::rename would refuse an existing target.
        QVERIFY(std::rename(dir.filePath("channel.sch.new").toLocal8Bit().constData(),
                            dir.filePath("channel.sch").toLocal8Bit().constData()) == 0);
        // Up to two minutes for the watcher to see the change and run again.
        QTRY_VERIFY_WITH_TIMEOUT(Column(0).contains("LM324"), 120000);
        QCOMPARE(memo->toPlainText().count(written), 2);
        QCOMPARE(dialogs->shown.size(), 1);  // only the first run's question
        QCOMPARE(pages->currentIndex(), 1);  // the page the user is on stays

        // Several saves in a row, each seen, give one run; the renamed sheet is still watched.
        for (const char* value : {"LM2904", "TL072", "NE5532"}) {
            Write("channel.sch", QByteArray(sheet).replace("LM324", value));
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY_WITH_TIMEOUT(Column(0).contains("NE5532"), 120000);
        // Three settle periods after the last run, so any extra run would have shown by now.
        QTest::qWait(3 * korvinta::DesignWatcher::kSettleMs);
        QCOMPARE(memo->toPlainText().count(written), 3);

        // A sheet deleted and written anew later: the run between cannot read it, yet its
        // return is seen.
        QVERIFY(QFile::remove(dir.filePath("channel.sch")));
        QTRY_VERIFY_WITH_TIMEOUT(!Column(0).contains("NE5532"), 120000);
        Write("channel.sch", sheet);
        QTRY_VERIFY_WITH_TIMEOUT(Column(0).contains("LM324"), 120000);
        // Two more runs: one when the sheet vanished and one when it came back.
        QCOMPARE(memo->toPlainText().count(written), 5);

        // The project file is watched too; a run that fails says so in the log alone.
        Write("board.pro", "changed");
        // Even an unreadable project file triggers a run that writes the text file.
        QTRY_COMPARE_WITH_TIMEOUT(memo->toPlainText().count(written), 6, 120000);
        // A root with an unnumbered designator: the run's error appears only in the log, with no
        // new dialog.
        Write("board.sch",
              "EESchema Schematic File Version 4\n$Comp\nF 0 \"R?\" H 0 0\n"
              "F 1 \"10k\" H 0 0\n$EndComp\n$Comp\nF 0 \"R1\" H 0 0\n"
              "F 1 \"10k\" H 0 0\n$EndComp\n");
        QTRY_VERIFY_WITH_TIMEOUT(memo->toPlainText().contains("is an invalid integer"), 120000);
        QCOMPARE(dialogs->shown.size(), 1);

        // Unticked, nothing is watched.
        QTest::mouseClick(watch, Qt::LeftButton, {}, QPoint(6, watch->height() / 2));
        // The table from the failed run, kept to show that a later save changes nothing.
        const QStringList failed = Column(0);
        Write("board.sch", root);
        QTest::qWait(3 * korvinta::DesignWatcher::kSettleMs);
        QCOMPARE(Column(0), failed);
    }

    void theFilesGoToTheFolderTypedOnTheSettingsPage() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        const QString design = Fixture("board");
        Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QCOMPARE(Find<QLabel>("Label7")->text(), QString("Папка для файлов:"));
        auto* folder = Find<QLineEdit>("Edit6");
        QVERIFY(folder->text().isEmpty());
        folder->setFocus();
        QTest::keyClicks(folder, "lists/bom");  // without its start: from the design's folder
        Drop(form, {design});
        // Both outputs go under the typed folder, which is created as needed.
        QVERIFY(QFile::exists(dir.filePath("lists/bom/board.txt")));
        QVERIFY(QFile::exists(dir.filePath("lists/bom/board.csv")));
        QVERIFY(!QFile::exists(dir.filePath("board.txt")));
        form->close();
        QVERIFY(Read(dir.filePath("korvinta.ini")).contains("Edit6_Text=lists/bom\r\n"));
    }

    void theAboutBoxNamesVersionQtLicenceAndHomePage() {
        auto* about = Find<QAction>("MenuItem10");
        // The action must sit in menu MenuItem5.
        QVERIFY(Find<QMenu>("MenuItem5")->actions().contains(about));
        about->trigger();
        QCOMPARE(dialogs->shown.size(), 1);
        const auto& box = dialogs->shown.first();
        QCOMPARE(box.title, QString("О программе"));
        // The text must name the program's version, Qt's runtime version, the licence and the home
        // page.
        for (const QString& part :
             {QString("Korvinta " KORVINTA_VERSION), QString(qVersion()), QString("MIT"),
              QString("https://github.com/korvinta/korvinta")})
            QVERIFY2(box.text.contains(part), qPrintable(box.text));
    }

    void theUpdateCommandOpensTheDownloadPage() {
        // The command only passes a web address to OpenUrl; no dialog is scripted for it.
        form->MenuItem6Click();
        QCOMPARE(dialogs->openedUrls.size(), 1);
        QVERIFY(dialogs->openedUrls.first().scheme().startsWith("http"));
    }
};

// QTEST_MAIN creates the application and runs the private slots; the moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TForm1Test)
#include "TForm1Test.moc"
