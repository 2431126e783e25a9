#pragma once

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
    // Drops what was not committed. Written in place, the file is closed as
    // it stands: QSaveFile would remove it.
    ~OutputFile() override;

    // Where the folder takes no new file but the file at the path may be
    // written (a file of mode 0666 in a folder of mode 0555), the file is
    // written in place, as an output always could be there; a failed write
    // then cannot leave the old file whole.
    bool open(OpenMode mode) override;

protected:
    qint64 writeData(const char* data, qint64 len) override;
};
