#include "SystemDialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QUrl>

namespace korvinta {

int SystemDialogs::Exec(QDialog& dialog) {
    return dialog.exec();
}

// The answer is not examined: a missing browser or file manager shows nothing.
void SystemDialogs::OpenUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

}  // namespace korvinta
