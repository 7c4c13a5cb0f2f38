/*
 * Watches a list of files, and the folders holding them, and emits Settled once the settle timer
 * has run out after the last change seen. A signal on a file stores that file's new stamp and
 * restarts the single-shot timer. A signal on a folder compares each listed file in it with its
 * stored stamp and restarts the timer only when a stamp differs, so other files written there are
 * ignored. Both handlers re-add file watches that a replaced file lost or that a returning file
 * needs.
 */
#include "DesignWatcher.h"

#include <QFileInfo>
#include <QSet>

#include "FileNames.h"

namespace korvinta {

// The timer is single-shot, so each restart pushes Settled back by the full interval and a burst
// of writes yields one Settled.
DesignWatcher::DesignWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &DesignWatcher::Settled);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DesignWatcher::FileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DesignWatcher::FolderChanged);
}

DesignWatcher::Stamp DesignWatcher::StampOf(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) return {};
    return {true, info.size(), info.lastModified(),
            QString::fromStdString(FileIdentity(file.toStdString()))};
}

void DesignWatcher::Watch(const QStringList& files) {
    settle_.stop();
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    QStringList wanted = files;
    if (!files.isEmpty()) {
        for (const QString& file : std::as_const(files_)) {
            // Listed files that are now missing are kept only when a new list is given; an empty
            // list drops them too, so nothing stays watched.
            if (!QFileInfo(file).isFile()) wanted << file;
        }
    }
    files_.clear();
    stamps_.clear();
    QSet<QString> folders;
    for (const QString& file : wanted) {
        const QString path = QFileInfo(file).absoluteFilePath();
        // Paths are made absolute first so two spellings of one file are stored once.
        if (files_.contains(path)) continue;
        files_ << path;
        stamps_.insert(path, StampOf(path));
        folders.insert(QFileInfo(path).absolutePath());
    }
    for (const QString& folder : folders) {
        // A folder that does not exist is not added.
        if (QFileInfo(folder).isDir()) watcher_.addPath(folder);
    }
    RewatchFiles();
}

void DesignWatcher::RewatchFiles() {
    const QStringList watched = watcher_.files();
    for (const QString& file : files_) {
        // Paths already watched are skipped, and missing files wait for a folder signal to be
        // added.
        if (!watched.contains(file) && QFileInfo(file).isFile()) watcher_.addPath(file);
    }
}

void DesignWatcher::FileChanged(const QString& file) {
    stamps_.insert(file, StampOf(file));
    RewatchFiles();
    // Restarts even when the stamp is unchanged.
    settle_.start();
}

void DesignWatcher::FolderChanged(const QString& folder) {
    bool changed = false;
    for (const QString& file : files_) {
        if (QFileInfo(file).absolutePath() != folder) continue;
        const Stamp now = StampOf(file);
        if (now == stamps_.value(file)) continue;
        stamps_.insert(file, now);
        changed = true;
    }
    RewatchFiles();
    if (changed) settle_.start();
}

}  // namespace korvinta
