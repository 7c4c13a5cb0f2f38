#pragma once

#include "DialogSeam.h"

namespace korvinta {

// The real thing: dialogs run modally, URLs go to the desktop's browser or file manager.
class SystemDialogs : public DialogSeam {
public:
    int Exec(QDialog& dialog) override;
    void OpenUrl(const QUrl& url) override;
};

}  // namespace korvinta
