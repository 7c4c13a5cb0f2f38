/*
 * Implements the dialog seam for UI tests, so no dialog waits for a user. Exec records what each
 * dialog showed: name and title, plus text, icon, buttons and default for message boxes. It then
 * answers with the next queued Answer, or Rejected when the queue is empty. An Answer is a
 * function of the dialog, so a script can return a code, press a key or select a file. OpenUrl
 * only records the address.
 */
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QLayout>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>

#include "DialogSeam.h"

// Answers the window's dialogs from a script and records what they showed; never blocks.
class ScriptedDialogs : public korvinta::DialogSeam {
public:
    using Answer = std::function<int(QDialog&)>;

    // One record per Exec call, taken before the answer runs, so it shows the dialog as the window
    // built it.
    struct Shown {
        QString objectName, title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        int minimumWidth = 0;  // what the box's content and its title ask for
    };

    // Consumed front first, one per Exec; tests queue them before the action that opens the
    // dialogs.
    QList<Answer> answers;
    QList<Shown> shown;
    QList<QUrl> openedUrls;

    static Answer Press(int code) {
        return [code](QDialog&) { return code; };
    }
    // A key pressed in the dialog; the answer is whatever the dialog makes of it.
    static Answer PressKey(Qt::Key key) {
        // The dialog is shown before the key so the click reaches a visible widget.
        return [key](QDialog& dialog) {
            dialog.show();
            QTest::keyClick(&dialog, key);
            return dialog.result();
        };
    }
    static Answer ChooseFile(const QString& path) {
        return [path](QDialog& dialog) {
            // Precondition: the dialog must be a QFileDialog, since this cast is unchecked.
            auto& files = static_cast<QFileDialog&>(dialog);
            files.selectFile(path);
            return int(QDialog::Accepted);
        };
    }

    int Exec(QDialog& dialog) override {
        Shown record{dialog.objectName(), dialog.windowTitle(), {}, QMessageBox::NoIcon, {}, {}, 0};
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            record.text = box->text();
            record.icon = box->icon();
            for (QAbstractButton* button : box->buttons()) record.buttons << button->text();
            if (box->defaultButton()) record.defaultButton = box->defaultButton()->text();
        }
        if (dialog.layout()) record.minimumWidth = dialog.layout()->totalMinimumSize().width();
        shown << record;
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            // Set before the answer runs, so answers act on Qt's own widgets.
            files->setOption(QFileDialog::DontUseNativeDialog);
        }
        // With nothing queued, an unexpected dialog is rejected rather than accepted.
        return answers.isEmpty() ? int(QDialog::Rejected) : answers.takeFirst()(dialog);
    }
    void OpenUrl(const QUrl& url) override { openedUrls << url; }
};
