#include "TForm1.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ScriptedDialogs.h"
#include "SpinEdit.h"

using korvinta::TForm1;

class TForm1Test : public QObject {
    Q_OBJECT

private:
    QTemporaryDir* tempDir = nullptr;
    QDir dir;
    ScriptedDialogs* dialogs = nullptr;
    TForm1* form = nullptr;

    template <class T>
    T* Find(const char* name) {
        auto* found = form->findChild<T*>(name);
        if (!found) qFatal("no %s", name);
        return found;
    }
    // The hierarchy fixture with its root named name.sch (and a project name.pro).
    QString Fixture(const QString& name) {
        const QString source = QStringLiteral(KORVINTA_TEST_DATA "/hierarchy/");
        QFile::copy(source + "board.pro", dir.filePath(name + ".pro"));
        QFile::copy(source + "board.sch", dir.filePath(name + ".sch"));
        QFile::copy(source + "channel.sch", dir.filePath("channel.sch"));
        return dir.filePath(name + ".pro");
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    QStringList Column(int column) {
        QStringList texts;
        auto* model = Find<QTableView>("StringGrid4")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    QString Status(QWidget* window = nullptr) {
        window = window ? window : form;
        return window->findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>()->text();
    }
    // A second window started with the given settings file, not yet shown.
    std::unique_ptr<TForm1> StartWith(const QByteArray& settings) {
        Write("started.ini", settings);
        return std::make_unique<TForm1>(*dialogs, dir.filePath("started.ini").toStdString());
    }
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
    void ClickHeader(int column) {
        auto* header = Find<QTableView>("StringGrid4")->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

private slots:
    void init() {
        tempDir = new QTemporaryDir;
        dir = QDir(tempDir->path());
        dialogs = new ScriptedDialogs;
        form = new TForm1(*dialogs, dir.filePath("korvinta.ini").toStdString());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup() {
        delete form;
        delete dialogs;
        delete tempDir;
    }

    void showsTheDesignedWindow() {
        QCOMPARE(form->objectName(), QString("Form1"));
        QCOMPARE(form->windowTitle(), QString(" Korvinta v1.0"));
        auto* grid = Find<QTableView>("StringGrid4");
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QString("Обозначение"));
        QCOMPARE(grid->columnWidth(0), 293);
        QCOMPARE(grid->columnWidth(2), 392);
        QCOMPARE(Find<QAction>("MenuItem3")->text(), QString("Последний открытый файл"));
        for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                                 "CheckBox6", "CheckBox7", "CheckBox8"}) {
            QVERIFY(Find<QCheckBox>(name)->isChecked());
        }
        QCOMPARE(Find<QSpinBox>("SpinEdit1")->value(), 3);
        QCOMPARE(Find<QLineEdit>("Edit1")->text(), QString(";"));
    }

    void aDropAnywhereProcessesTheFirstFile() {
        const QString first = Fixture("first");
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Yes);
        Drop(Find<QTableView>("StringGrid4")->viewport(), {first, Fixture("second"), dir.path()});
        QCOMPARE(Find<QAction>("MenuItem3")->text(), QDir::toNativeSeparators(first));
        QCOMPARE(Status(), QString("Открыт файл: first.pro"));
        QCOMPARE(Column(0), QStringList({"100n", "10k", "LM358"}));
        QCOMPARE(Column(2), QStringList({"C1, C201", "R1, R101, R201", "U101, U201"}));
        QVERIFY(QFile::exists(dir.filePath("first.txt")));
        QVERIFY(!QFile::exists(dir.filePath("second.txt")));
        // The end-of-run question, answered Yes, opens the folder of the files.
        QCOMPARE(dialogs->shown.size(), 1);
        const auto& question = dialogs->shown.first();
        QCOMPARE(question.title, QString("Файл(ы) сгенерированы и сохранены"));
        QCOMPARE(question.text, QString("Открыть папку с файлами спецификаций?"));
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.defaultButton, QString("&Yes"));
        QCOMPARE(dialogs->openedUrls, QList<QUrl>{QUrl::fromLocalFile(dir.path())});

        Drop(Find<QPlainTextEdit>("Memo1")->viewport(), {dir.filePath("missing.sch")});
        QCOMPARE(Status(), QString("Открыт файл: missing.sch"));
        QCOMPARE(Column(0), QStringList());
        QCOMPARE(Find<QPlainTextEdit>("Memo1")->toPlainText(),
                 QString("Открыт файл: first.sch\nОткрыт файл: channel.sch\nНе найден файл листа: "
                         "missing.sch\nОткрыт файл: channel.sch"));
    }

    void theOpenDialogProcessesOnlyAConfirmedFile() {
        const QString design = Fixture("board");
        dialogs->answers << ScriptedDialogs::Press(QDialog::Rejected);
        form->MenuItem2Click();
        QCOMPARE(form->LastFile(), QString("Последний открытый файл"));
        QCOMPARE(Status(), QString("Открыт файл: Последний открытый файл"));
        QCOMPARE(dialogs->shown.first().title, QString("Open existing file"));

        dialogs->answers << ScriptedDialogs::ChooseFile(design)
                         << ScriptedDialogs::Press(QMessageBox::No);
        form->MenuItem2Click();
        QCOMPARE(form->LastFile(), QDir::toNativeSeparators(design));
        QCOMPARE(form->OpenDialogInitialDir(), QDir::toNativeSeparators(dir.path() + "/"));
        QCOMPARE(Column(1), QStringList({"2", "3", "2"}));
        QVERIFY(dialogs->openedUrls.isEmpty());
    }

    void theGenerateCommandNeedsComponentRows() {
        form->SetLastFile(dir.filePath("board.pro"));
        form->MenuItem7Click();
        QVERIFY(dialogs->shown.isEmpty());
        QVERIFY(dir.isEmpty());
    }

    void anEngineErrorIsReportedAndTheTableKeepsItsRows() {
        const QString design = Write("bad.sch",
                                     "$Comp\nF 0 \"R2\" H 0 0\nF 1 \"1k\" H 0 0\n$EndComp\n"
                                     "$Comp\nF 0 \"R?\" H 0 0\nF 1 \"1k\" H 0 0\n$EndComp\n");
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Ok);
        form->FormDropFiles({design});
        QCOMPARE(dialogs->shown.size(), 1);
        const auto& report = dialogs->shown.first();
        QCOMPARE(report.title, QString("Korvinta"));
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.text,
                 QString("\"\" is an invalid integer.\n\nPress OK to ignore and risk data "
                         "corruption.\nPress Cancel to kill the program."));
        QCOMPARE(report.defaultButton, QString("&OK"));
        QCOMPARE(Column(2), QStringList({"R2, R?,"}));
        QVERIFY(!form->QuitRequested());
        QVERIFY(form->isVisible());

        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Cancel);
        form->MenuItem3Click();
        QVERIFY(form->QuitRequested());
        QVERIFY(!form->isVisible());
    }

    void headerClicksSortAndReverse() {
        Find<QCheckBox>("CheckBox4")->setChecked(false);
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        form->FormDropFiles({Fixture("board")});
        QCOMPARE(Column(0), QStringList({"10k", "LM358", "100n"}));
        ClickHeader(0);
        QCOMPARE(Column(0), QStringList({"100n", "10k", "LM358"}));
        ClickHeader(0);
        QCOMPARE(Column(0), QStringList({"LM358", "10k", "100n"}));
        ClickHeader(1);
        QCOMPARE(Column(1), QStringList({"2", "2", "3"}));
    }

    void aMovedColumnStaysMovedForTheNextRun() {
        Find<QCheckBox>("CheckBox8")->setChecked(false);
        auto* grid = Find<QTableView>("StringGrid4");
        grid->horizontalHeader()->moveSection(2, 0);  // what dragging the header does
        QCOMPARE(grid->horizontalHeader()->logicalIndex(0), 0);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QString("Обозначение"));
        QCOMPARE(grid->columnWidth(0), 392);
        form->FormDropFiles({Fixture("board")});
        QCOMPARE(Column(0), QStringList({"100n", "10k", "LM358"}));
        QCOMPARE(Read(dir.filePath("board.txt")).split('\n').first(),
                 QByteArray("Обозначение\tНазвание\tКоличество\t\r"));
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
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(Column(0), QStringList({"4n7", "10k 1%", "LM358"}));
        form->MenuItem7Click();
        QCOMPARE(Read(dir.filePath("board.txt")),
                 QByteArray(
                     "Название\tКоличество\tОбозначение\t\r\nLM358\t2\t\t\r\n4n7\t2\tC1, C201\t\r\n"
                     "10k 1%\t3\tR1, R101, R201\t\r\n"));
    }

    void theSpinBoxSettlesOnAWholeNumberFromOneToThree() {
        const std::pair<const char*, int> cases[] = {{"5", 3},   {"0", 1},  {"-7", 1},  {"2", 2},
                                                     {"abc", 2}, {"", 2},   {"1.5", 2}, {"2.5", 2},
                                                     {"2.6", 3}, {" 1 ", 1}};
        for (const auto& [text, value] : cases) {
            QCOMPARE(korvinta::SpinEdit::Settle(text, 2, 1, 3), value);
        }
        auto* spin = Find<QSpinBox>("SpinEdit1");
        spin->findChild<QLineEdit*>()->selectAll();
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
        QVERIFY(!QFile::exists(dir.filePath("korvinta.ini")));
        form->close();
        const QString expected =
            QString(
                "[TApplication.Form1]\r\nCheckBox1_Checked=1\r\nCheckBox2_Checked=1\r\n"
                "CheckBox3_Checked=1\r\nCheckBox4_Checked=1\r\nCheckBox5_Checked=1\r\n"
                "CheckBox6_Checked=1\r\nCheckBox7_Checked=1\r\nEdit1_Text=;\r\nForm1_Height=%1\r\n"
                "Form1_Left=%2\r\nMenuItem3_Caption=Последний открытый файл\r\n"
                "OpenDialog1_InitialDir=\r\nForm1_Position=poDesigned\r\nSpinEdit1_Value=3\r\n"
                "Form1_Top=%3\r\nForm1_Width=%4\r\nForm1_WindowState=wsNormal\r\n"
                "CheckBox8_Checked=1\r\n")
                .arg(form->height())
                .arg(form->x())
                .arg(form->y())
                .arg(form->width());
        QCOMPARE(QString::fromUtf8(Read(dir.filePath("korvinta.ini"))), expected);
        QCOMPARE(form->height(), 488);
        QCOMPARE(form->width(), 870);
    }

    void theStartUpRuleProcessesTheLastFileBeforeTheWindowShows() {
        const QString design = Fixture("board");
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::No);
        const auto started =
            StartWith("; kept\r\n[TApplication.Form1]\r\nMenuItem3_Caption=" + design.toUtf8() +
                      "\r\nSpinEdit1_Value=7\r\nEdit1_Text=, \r\nCheckBox5_Checked=0\r\n"
                      "Form1_Left=10\r\nform1_top=20\r\nForm1_WindowState=wsMaximized\r\n");
        QVERIFY(!started->isVisible());
        QCOMPARE(dialogs->shown.size(), 1);  // the end-of-run question came before the window
        QCOMPARE(Status(started.get()), QString("Открыт файл: board.pro"));
        QCOMPARE(started->findChild<QSpinBox*>("SpinEdit1")->value(), 3);
        QCOMPARE(started->pos(), QPoint(10, 20));
        QVERIFY(started->windowState() & Qt::WindowMaximized);
        QCOMPARE(Read(dir.filePath("board.csv")).split('\n').at(1),
                 QByteArray("100n,2,C1, C201,\r"));
        started->close();
        QVERIFY(Read(dir.filePath("started.ini"))
                    .startsWith("; kept\r\n[TApplication.Form1]\r\nMenuItem3_Caption="));
    }

    void withoutTheStartUpOptionNothingIsProcessed() {
        const auto started =
            StartWith("[TApplication.Form1]\nCheckBox3_Checked=0\nMenuItem3_Caption=" +
                      Fixture("board").toUtf8() + "\n");
        QCOMPARE(Status(started.get()), QString());
        QVERIFY(dialogs->shown.isEmpty());
    }

    void aSettingsFileThatCannotBeReadIsReported() {
        QDir(dir.path()).mkdir("started.ini");
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Ok);
        const auto started =
            std::make_unique<TForm1>(*dialogs, dir.filePath("started.ini").toStdString());
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown.first().text.section('\n', 0, 0),
                 QString("Unable to open file \"%1\".").arg(dir.filePath("started.ini")));
        QCOMPARE(Status(started.get()), QString());  // the start-up rule did not run
        QVERIFY(!started->QuitRequested());
        started->show();
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Ok);
        started->close();
        QVERIFY(started->isVisible());  // nothing saved, the window stays open
        QCOMPARE(dialogs->shown.size(), 2);
        dialogs->answers << ScriptedDialogs::Press(QMessageBox::Cancel);
        started->close();
        QVERIFY(!started->isVisible());
    }

    void theUpdateCommandOpensTheDownloadPage() {
        form->MenuItem6Click();
        QCOMPARE(dialogs->openedUrls.size(), 1);
        QVERIFY(dialogs->openedUrls.first().scheme().startsWith("http"));
    }
};

QTEST_MAIN(TForm1Test)
#include "TForm1Test.moc"
