#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace korvinta {

// Tells when the files of a design have settled after a change: a save in KiCad writes several
// files, and an editor may write a new file and rename it over the old one, which ends the old
// file's watch. The folders are watched too, so that such a file is found again; a folder's other
// changes (the table files the run itself writes) are no change of the design.
class DesignWatcher : public QObject {
    Q_OBJECT

public:
    // Quiet time after the last change before Settled is emitted.
    static constexpr int kSettleMs = 500;

    explicit DesignWatcher(QObject* parent = nullptr);

    // Watches these files, and those of the last list that are gone: a save caught between
    // deleting a file and writing it anew leaves a run that could not read it, and the file's
    // return must still be seen. An empty list stops the watch.
    void Watch(const QStringList& files);
    bool Watching() const { return !files_.isEmpty(); }
    // A settling change waits until the window is free to run again.
    void Postpone() { settle_.start(); }

signals:
    void Settled();

private:
    // What tells one state of a file from the next; a missing file is a state too.
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QString identity;  // a file renamed over it is another file
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const QString& file);
    void FileChanged(const QString& file);
    void FolderChanged(const QString& folder);
    // Takes up again the files that an editor's save replaced or that have come back.
    void RewatchFiles();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QStringList files_;
    QHash<QString, Stamp> stamps_;  // by file, as last seen
};

}  // namespace korvinta
