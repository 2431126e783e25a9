#include "FileStitcher.h"

#include "DataFilePath.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace
{
// A file's identity on disk: two spellings of one path, or a link and its
// target, are one file.
QString identity(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Copies one text file's bytes with its line ends made LF. `out` collects the
// converted bytes of one chunk; a CR at the end of a chunk waits to see
// whether an LF follows.
class LineJoiner
{
public:
    explicit LineJoiner(QIODevice* output) : m_output(output)
    {
        m_out.reserve(int(FileStitcher::ChunkSize) + 2);
    }

    bool copy(QFile* input, QByteArray* buffer)
    {
        bool first = true;
        bool pendingCr = false;
        char last = '\n'; // an empty file needs no line end
        for (;;) {
            const qint64 n = input->read(buffer->data(), buffer->size());
            if (n < 0)
                return false;
            if (n == 0)
                break;
            const char* begin = buffer->constData();
            const char* end = begin + n;
            if (first) {
                first = false;
                if (n >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
                    begin += 3;
            }
            m_out.resize(0);
            if (pendingCr) {
                if (begin < end && *begin != '\n')
                    m_out.append('\r');
                pendingCr = false;
            }
            while (begin < end) {
                const char* cr = static_cast<const char*>(std::memchr(begin, '\r', size_t(end - begin)));
                if (!cr) {
                    m_out.append(begin, int(end - begin));
                    break;
                }
                m_out.append(begin, int(cr - begin));
                if (cr + 1 == end) {
                    pendingCr = true;
                } else if (cr[1] != '\n') {
                    m_out.append('\r');
                }
                begin = cr + 1;
            }
            if (!m_out.isEmpty()) {
                last = m_out.at(m_out.size() - 1);
                if (m_output->write(m_out) != m_out.size())
                    return false;
            }
        }
        // A CR at the very end is kept, and the file still gets its LF.
        if (pendingCr) {
            if (m_output->write("\r", 1) != 1)
                return false;
            last = '\r';
        }
        if (last != '\n' && m_output->write("\n", 1) != 1)
            return false;
        return true;
    }

private:
    QIODevice* m_output;
    QByteArray m_out;
};

bool appendWhole(QFile* input, QIODevice* output, QByteArray* buffer)
{
    for (;;) {
        const qint64 n = input->read(buffer->data(), buffer->size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (output->write(buffer->constData(), n) != n)
            return false;
    }
}
} // namespace

FileStitcher::Mode FileStitcher::modeFor(const QString& firstEntry)
{
    return DataFilePath::hasSuffix(firstEntry, DataFilePath::Suffix::Bin) ? Mode::Binary : Mode::Text;
}

QString FileStitcher::withSuffix(const QString& name, const QString& firstEntry)
{
    const DataFilePath::Suffix first = DataFilePath::suffix(firstEntry);
    if (first != DataFilePath::Suffix::Csv && first != DataFilePath::Suffix::Txt)
        return name;
    if (DataFilePath::suffix(name) == first)
        return name;
    return name + (first == DataFilePath::Suffix::Csv ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}

FileStitcher::FileStitcher(const QStringList& inputs, const QString& output)
    : m_inputs(inputs), m_output(output)
{
}

bool FileStitcher::outputIsInput() const
{
    const QString output = identity(m_output);
    for (const QString& input : m_inputs)
        if (identity(input) == output)
            return true;
    return false;
}

FileStitcher::Status FileStitcher::stitch()
{
    m_error.clear();
    if (m_inputs.isEmpty())
        return Status::NoInputs;
    if (outputIsInput())
        return Status::OutputIsInput;
    QSaveFile output(m_output);
    if (!RegularFile::openForWriting(&output, &m_error))
        return Status::OutputUnopened;
    const Mode mode = modeFor(m_inputs.first());
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    LineJoiner joiner(&output);
    for (const QString& path : qAsConst(m_inputs)) {
        QFile input(path);
        QString error;
        if (!RegularFile::open(&input, &error)) {
            if (inputSkipped)
                inputSkipped(path, error);
            continue;
        }
        const bool copied =
            mode == Mode::Binary ? appendWhole(&input, &output, &buffer) : joiner.copy(&input, &buffer);
        if (!copied && output.error() != QFileDevice::NoError) {
            // Drops what was written and names the reason.
            RegularFile::commit(&output, &m_error, false);
            return Status::WriteFailed;
        }
        if (!copied && inputSkipped)
            inputSkipped(path, input.errorString());
    }
    return RegularFile::commit(&output, &m_error) ? Status::Done : Status::WriteFailed;
}
