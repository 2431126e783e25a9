#pragma once

#include <QByteArray>
#include <QSaveFile>

// The file every output of the program is written through. It is written
// beside its path and put in place only once whole, as QSaveFile does, and
// every write is taken whole or fails with the system's reason: past the
// toolkit's buffer a write goes straight to the disk, and a disk that fills
// part-way through it takes part of the data without an error. The rest is
// then written again, so that the refusal itself is met and named ("No space
// left on device", "File too large").
class OutputFile : public QSaveFile
{
    Q_OBJECT

public:
    explicit OutputFile(const QString& name);
    // Drops what was not committed. Written in place, the old bytes are
    // written back: QSaveFile would leave the file as the write left it.
    ~OutputFile() override;

    // Where the folder takes no new file but the file at the path may be
    // written (a file of mode 0666 in a folder of mode 0555), the file is
    // written in place, as an output always could be there. Its bytes are
    // kept first, so that a failed write can put them back.
    bool open(OpenMode mode) override;
    // QSaveFile::commit(); written in place, a commit that fails (a failed
    // write, cancelWriting()) writes the kept bytes back over what was
    // written and cuts the file to their length.
    bool commit();
    // QSaveFile::cancelWriting(), heeded by commit() written in place too.
    void cancelWriting();
    // A write in place failed and the old bytes could not be written back:
    // the file at the path holds part of the output.
    bool leftIncomplete() const { return m_incomplete; }

protected:
    qint64 writeData(const char* data, qint64 len) override;
    // Reads the file at the path whole, just before it is opened in place;
    // false when it cannot be kept. A test puts another file at the path
    // here, as another program can between the look and the open.
    virtual bool keepOldBytes();

private:
    bool writeBack(int fd) const;

    QByteArray m_kept;
    bool m_keptWhole = false;
    bool m_inPlace = false;
    bool m_incomplete = false;
    bool m_cancelled = false;
    // The kept file's identity: the file opened in place must be the same.
    quint64 m_keptDevice = 0;
    quint64 m_keptInode = 0;
};
