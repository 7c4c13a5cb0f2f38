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
    QString Status() { return Find<QStatusBar>("StatusBar1")->findChild<QLabel*>()->text(); }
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
        form = new TForm1(*dialogs);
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
        QCOMPARE(
            Find<QPlainTextEdit>("Memo1")->toPlainText(),
            QString("Открыт файл: first.sch\nОткрыт файл: channel.sch\nОткрыт файл: channel.sch"));
    }

    void theOpenDialogProcessesOnlyAConfirmedFile() {
        const QString design = Fixture("board");
        dialogs->answers << ScriptedDialogs::Press(QDialog::Rejected);
        form->MenuItem2Click();
        QCOMPARE(form->LastFile(), QString("Последний открытый файл"));
        QCOMPARE(Status(), QString());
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

    void theUpdateCommandOpensTheDownloadPage() {
        form->MenuItem6Click();
        QCOMPARE(dialogs->openedUrls.size(), 1);
        QVERIFY(dialogs->openedUrls.first().scheme().startsWith("http"));
    }
};

QTEST_MAIN(TForm1Test)
#include "TForm1Test.moc"
