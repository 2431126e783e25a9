#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Joins several data files of one logger into one file, in the order given,
// without reading them as data. Text files are joined line by line as bytes,
// so the Latin-1 degree signs and names of instrument files come through
// unchanged: a UTF-8 byte order mark at the start of a file is dropped, CRLF
// becomes LF and a last line without an ending gets one. Binary raw-temperature
// files (".bin") are appended whole. Both stream through a fixed-size buffer,
// so files of any size need the same memory, into a file beside the output
// that replaces it once whole.
class FileStitcher
{
public:
    enum class Mode { Text, Binary };
    enum class Status {
        Done,           // every readable input is in the output
        NoInputs,       // nothing to join
        OutputIsInput,  // the output would empty an input before it is read
        OutputUnopened, // the output cannot be opened; nothing written
        WriteFailed,    // the output refused a write or failed to close; a file
                        // that stood at its path is left as it was
        NothingJoined,  // no input could be read; nothing written
        InputFailed,    // an input failed or was cut short after part of it
                        // was copied; nothing written
    };

    // Binary when the first entry's file name ends in ".bin", in any case;
    // every entry is then copied in that mode.
    static Mode modeFor(const QString& firstEntry);
    // The output name with the first entry's suffix added when it lacks it:
    // ".csv" or ".txt" when the first entry's file name ends so (any case);
    // a ".bin" entry, another suffix or an empty list adds nothing.
    static QString withSuffix(const QString& name, const QString& firstEntry);

    FileStitcher(const QStringList& inputs, const QString& output);

    // Called for an input that cannot be opened or gives nothing, with its
    // error text; the stitch goes on with the next input. The inputs that
    // cannot be opened are told first, before anything is written, and none
    // is when no input can be read.
    std::function<void(const QString& path, const QString& error)> inputSkipped;

    Status stitch();
    // Why the stitch failed: the system's description of the output's
    // failure, or which input could not be read and why.
    QString errorString() const { return m_error; }

    // Bytes read and written per step; the memory a stitch needs.
    static constexpr qint64 ChunkSize = 1 << 20;

private:
    bool outputIsInput() const;
    // Each input's size as it is first looked at, -1 for one that cannot be
    // opened; empty, with the reasons in m_error, when none can.
    QList<qint64> lookAtInputs();

    QStringList m_inputs;
    QString m_output;
    QString m_error;
};
