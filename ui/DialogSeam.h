#pragma once

class QDialog;
class QUrl;

namespace korvinta {

// Every modal dialog and every hand-over to the desktop goes through here, so that tests can
// answer dialogs without blocking and no test starts a browser or file manager.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;

    // Runs a fully configured dialog and returns what exec() returns (a QMessageBox::StandardButton
    // for message boxes, QDialog::Accepted or Rejected for the others).
    virtual int Exec(QDialog& dialog) = 0;
    virtual void OpenUrl(const QUrl& url) = 0;
};

}  // namespace korvinta
