// The binary raw-temperature splitter. The input's first two bytes choose the
// part size in bytes (so that a small input is cut as a large file is cut in
// mebibytes); the rest is the ".bin" file. Whatever the file holds, the parts
// joined again are the file, none is empty, every part after the first begins
// with the file's own start of a block, and there are no more parts than planned.
#include "BinaryFileSplitter.h"
#include "FuzzSupport.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace
{
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bin = FuzzSupport::bytes(data + 2, size - 2);
    // At least 1/64 of the file, so that one input writes few files.
    const qint64 partBytes = std::max<qint64>(1 + (data[0] | data[1] << 8), qint64(bin.size()) / 64 + 1);
    const QString path = FuzzSupport::writeInput(bin, "input.bin");
    for (int k = 1; QFile::exists(BinaryFileSplitter::partPath(path, k)); ++k)
        QFile::remove(BinaryFileSplitter::partPath(path, k));

    BinaryFileSplitter splitter(path);
    const BinaryFileSplitter::Status status = splitter.splitInBytes(partBytes);
    if (status == BinaryFileSplitter::Status::Invalid || status == BinaryFileSplitter::Status::NotNeeded) {
        if (QFile::exists(BinaryFileSplitter::partPath(path, 1)))
            std::abort(); // a refusal writes nothing
        return 0;
    }
    if (status != BinaryFileSplitter::Status::Done)
        std::abort(); // the fuzzer's own folder takes every part
    const int planned = BinaryFileSplitter::partCountInBytes(bin.size(), partBytes);
    if (splitter.partsWritten() < 1 || splitter.partsWritten() > planned ||
        QFile::exists(BinaryFileSplitter::partPath(path, splitter.partsWritten() + 1)))
        std::abort();
    const QByteArray head = bin.left(4);
    QByteArray joined;
    for (int k = 1; k <= splitter.partsWritten(); ++k) {
        const QByteArray part = readAll(BinaryFileSplitter::partPath(path, k));
        if (part.isEmpty() || !part.startsWith(head))
            std::abort();
        joined += part;
    }
    if (joined != bin)
        std::abort();
    return 0;
}
