#include "FileStitcher.h"

#include "DataFilePath.h"
#include "OutputFile.h"
#include "RegularFile.h"
#include "TextEncoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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

    // False when the input or the output fails; `read` counts the input's bytes.
    bool copy(QFile* input, QByteArray* buffer, qint64* read)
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
            *read += n;
            const char* begin = buffer->constData();
            const char* end = begin + n;
            if (first) {
                first = false;
                begin += TextEncoding::byteOrderMarkLength(begin, n);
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

bool appendWhole(QFile* input, QIODevice* output, QByteArray* buffer, qint64* read)
{
    for (;;) {
        const qint64 n = input->read(buffer->data(), buffer->size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        *read += n;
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

QList<qint64> FileStitcher::lookAtInputs()
{
    QList<qint64> sizes;
    QStringList errors;
    QStringList leftOut;
    for (const QString& path : qAsConst(m_inputs)) {
        QFile input(path);
        QString error;
        const bool readable = RegularFile::open(&input, &error);
        sizes << (readable ? input.size() : -1);
        errors << error;
        if (!readable)
            leftOut << path + ": " + error;
    }
    if (leftOut.size() == m_inputs.size()) {
        m_error = QCoreApplication::translate("FileStitcher", "None of the input files can be read:\n%1")
                      .arg(leftOut.join('\n'));
        return {};
    }
    for (int i = 0; i < m_inputs.size() && inputSkipped; ++i)
        if (sizes.at(i) < 0)
            inputSkipped(m_inputs.at(i), errors.at(i));
    return sizes;
}

FileStitcher::Status FileStitcher::stitch()
{
    m_error.clear();
    if (m_inputs.isEmpty())
        return Status::NoInputs;
    if (outputIsInput())
        return Status::OutputIsInput;
    // Looked at before the output is opened: a stitch that can join nothing
    // leaves the file at the output's path as it is.
    const QList<qint64> sizes = lookAtInputs();
    if (sizes.isEmpty())
        return Status::NothingJoined;
    OutputFile output(m_output);
    if (!RegularFile::openForWriting(&output, &m_error))
        return Status::OutputUnopened;
    const Mode mode = modeFor(m_inputs.first());
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    LineJoiner joiner(&output);
    int joined = 0;
    for (int i = 0; i < m_inputs.size(); ++i) {
        if (sizes.at(i) < 0)
            continue;
        const QString& path = m_inputs.at(i);
        QFile input(path);
        QString error;
        if (!RegularFile::open(&input, &error)) {
            if (inputSkipped)
                inputSkipped(path, error);
            continue;
        }
        qint64 read = 0;
        const bool copied = mode == Mode::Binary ? appendWhole(&input, &output, &buffer, &read)
                                                 : joiner.copy(&input, &buffer, &read);
        if (output.error() != QFileDevice::NoError) {
            // Drops what was written and names the output's reason.
            RegularFile::commit(&output, &m_error, false);
            return Status::WriteFailed;
        }
        // An input with part of it in the output can no longer be passed
        // over; one that gave nothing at all can.
        if (!copied && read == 0) {
            if (inputSkipped)
                inputSkipped(path, input.errorString());
            continue;
        }
        // Fewer bytes than it held when looked at: cut short while read.
        if (!copied || read < sizes.at(i)) {
            m_error = QCoreApplication::translate("FileStitcher", "Reading %1 failed part-way: %2")
                          .arg(path, copied ? RegularFile::cutShortText() : input.errorString());
            RegularFile::discard(&output, &m_error);
            return Status::InputFailed;
        }
        ++joined;
    }
    if (joined == 0) {
        m_error = QCoreApplication::translate("FileStitcher", "None of the input files can be read");
        RegularFile::discard(&output, &m_error);
        return Status::NothingJoined;
    }
    return RegularFile::commit(&output, &m_error) ? Status::Done : Status::WriteFailed;
}
