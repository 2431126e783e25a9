#include "BinaryFileSplitter.h"

#include "DataFilePath.h"
#include "OutputFile.h"
#include "RawTemperatureFormat.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
using Format = RawTemperatureFormat;
constexpr qint64 ChunkSize = 1 << 20;

// Finds where blocks begin in a raw-temperature file opened for reading.
class BlockStartFinder
{
public:
    BlockStartFinder(QFile* file, Format::Revision revision, const QByteArray& head)
        : m_file(file), m_size(file->size()), m_revision(revision), m_head(head),
          m_joint(Format::endToken() + head.left(Format::TokenSize)),
          m_searcher(m_joint.cbegin(), m_joint.cend())
    {
    }

    // The first block start at or after `from`, or the end of the file. A
    // block starts where the file's start token follows an end token and the
    // block it opens is sound, so token bytes inside sample data never count.
    // -1 when the file cannot be read.
    qint64 next(qint64 from)
    {
        const qint64 overlap = m_joint.size() - 1;
        qint64 pos = std::max<qint64>(0, from - Format::TokenSize);
        QByteArray chunk;
        while (pos + m_joint.size() <= m_size) {
            if (!m_file->seek(pos))
                return -1;
            chunk = m_file->read(ChunkSize);
            if (chunk.size() < m_joint.size())
                break;
            const char* begin = chunk.constData();
            const char* end = begin + chunk.size();
            for (const char* hit = std::search(begin, end, m_searcher); hit != end;
                 hit = std::search(hit + 1, end, m_searcher)) {
                const qint64 start = pos + (hit - begin) + Format::TokenSize;
                if (start >= from && opensSoundBlock(start))
                    return start;
            }
            if (pos + chunk.size() >= m_size)
                break;
            pos += chunk.size() - overlap;
        }
        return m_size;
    }

private:
    bool opensSoundBlock(qint64 start)
    {
        // A revision this program does not know has no layout to check.
        if (m_revision == Format::Revision::UnknownRevision)
            return true;
        const Format::Layout& layout = Format::layout(m_revision);
        QByteArray header;
        if (!m_file->seek(start) ||
            (header = m_file->read(layout.recordsOffset)).size() < layout.recordsOffset)
            return false;
        if (!header.startsWith(m_head))
            return false;
        const int count = Format::recordCount(header.constData(), header.size(), m_revision);
        if (count <= 0)
            return false;
        const qint64 endAt = start + Format::blockSize(m_revision, count) - Format::TokenSize;
        return endAt + Format::TokenSize <= m_size && m_file->seek(endAt) &&
               m_file->read(Format::TokenSize) == Format::endToken();
    }

    QFile* m_file;
    qint64 m_size;
    Format::Revision m_revision;
    QByteArray m_head; // the start token, and the revision byte where there is one
    QByteArray m_joint;
    std::boyer_moore_horspool_searcher<QByteArray::const_iterator> m_searcher;
};

// Copies the bytes [from, to) of `in` into `out` through a buffer of fixed size.
bool copyRange(QFile* in, QIODevice* out, qint64 from, qint64 to)
{
    if (!in->seek(from))
        return false;
    QByteArray buffer;
    for (qint64 left = to - from; left > 0;) {
        buffer = in->read(std::min(left, ChunkSize));
        if (buffer.isEmpty() || out->write(buffer) != buffer.size())
            return false;
        left -= buffer.size();
    }
    return true;
}
} // namespace

BinaryFileSplitter::BinaryFileSplitter(const QString& path) : m_path(path) {}

int BinaryFileSplitter::partCount(qint64 size, int partSize)
{
    return partSize <= 0 ? 0 : partCountInBytes(size, qint64(partSize) * Unit);
}

int BinaryFileSplitter::partCountInBytes(qint64 size, qint64 partBytes)
{
    if (partBytes <= 0 || size <= 0)
        return 0;
    return int(std::min<qint64>((size - 1) / partBytes + 1, std::numeric_limits<int>::max()));
}

QString BinaryFileSplitter::partPath(const QString& path, int k)
{
    // Only the file's own suffix goes: a folder named "x.bin.d" stays where it is.
    const QFileInfo info(path);
    QString name = info.fileName();
    if (DataFilePath::hasSuffix(name, DataFilePath::Suffix::Bin))
        name.chop(4);
    const QString folder = path.contains('/') ? info.path() + "/" : QString();
    return folder + name + "_part" + QString::number(k) + ".bin";
}

BinaryFileSplitter::Status BinaryFileSplitter::split(int partSize,
                                                     const std::function<void(int part, int parts)>& progress)
{
    return splitInBytes(partSize <= 0 ? 0 : qint64(partSize) * Unit, progress);
}

BinaryFileSplitter::Status
BinaryFileSplitter::splitInBytes(qint64 partBytes, const std::function<void(int part, int parts)>& progress)
{
    m_partsWritten = 0;
    m_failedPath.clear();
    m_errorString.clear();
    if (!QFileInfo::exists(m_path))
        return Status::Missing;
    QFile in(m_path);
    if (!RegularFile::open(&in, &m_errorString))
        return Status::Unopenable;
    const QByteArray first = in.read(Format::TokenSize + 1);
    const Format::Revision revision = Format::revision(first);
    if (revision == Format::Revision::UnknownStartToken || first.size() < Format::TokenSize)
        return Status::Invalid;
    const QByteArray head =
        first.left(revision == Format::Revision::R1_0123 || revision == Format::Revision::UnknownRevision
                       ? Format::TokenSize
                       : Format::TokenSize + 1);
    const qint64 size = in.size();
    const int parts = partCountInBytes(size, partBytes);
    if (parts <= 1)
        return Status::NotNeeded;

    // Every part's place is looked at before any part is written: a pipe
    // or device where a later part goes would leave the earlier ones behind.
    for (int k = 1; k <= parts; ++k) {
        if (RegularFile::isSpecial(partPath(m_path, k))) {
            m_failedPath = partPath(m_path, k);
            m_errorString = RegularFile::notRegularText();
            return Status::OutputFailed;
        }
    }

    BlockStartFinder finder(&in, revision, head);
    qint64 start = 0;
    for (int k = 1; k <= parts && start < size; ++k) {
        if (progress)
            progress(k, parts);
        qint64 end = size;
        if (k < parts) {
            // Past the start of this part, so that no part is ever empty.
            end = finder.next(std::max(qint64(k) * partBytes, start + 1));
            if (end < 0)
                return Status::SeekFailed;
        }
        const QString outPath = partPath(m_path, k);
        OutputFile out(outPath);
        if (!RegularFile::openForWriting(&out, &m_errorString, QIODevice::WriteOnly)) {
            m_failedPath = outPath;
            return Status::OutputFailed;
        }
        const bool copied = copyRange(&in, &out, start, end);
        // A copy the output did not refuse stopped at the input: the part
        // is dropped and the input named, with its own reason.
        if (!copied && out.error() == QFileDevice::NoError) {
            m_failedPath = m_path;
            m_errorString =
                in.error() != QFileDevice::NoError ? in.errorString() : RegularFile::cutShortText();
            return Status::ReadFailed;
        }
        if (!RegularFile::commit(&out, &m_errorString, copied)) {
            m_failedPath = outPath;
            return Status::WriteFailed;
        }
        ++m_partsWritten;
        start = end;
    }
    return Status::Done;
}
