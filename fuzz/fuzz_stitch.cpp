// The stitch tool on a record downloaded in two parts: joining the parts
// gives the same file as passing the whole record through the tool alone.
// The first byte chooses binary or text and whether each download starts
// with a UTF-8 byte order mark; the next two choose the line (text) or byte
// (binary) where the first download ends; the rest is the record.
#include "FileStitcher.h"
#include "FuzzSupport.h"

#include <QFile>

#include <cstdlib>

namespace
{
const QByteArray Bom = "\xEF\xBB\xBF";

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray stitched(const QStringList& inputs, const QString& output)
{
    FileStitcher stitcher(inputs, output);
    if (stitcher.stitch() != FileStitcher::Status::Done)
        std::abort(); // files of the process's own folder always join
    return contents(output);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const bool binary = data[0] & 1;
    const bool bomFirst = data[0] & 2, bomSecond = data[0] & 4;
    const int choice = data[1] | (data[2] << 8);
    const QByteArray record = FuzzSupport::bytes(data + 3, size - 3);
    const QString suffix = binary ? ".bin" : ".csv";

    // A download ends after a whole line: the split is after the chosen line
    // break (or at the start). Binary downloads end at any byte.
    int split = 0;
    if (binary) {
        split = choice % (record.size() + 1);
    } else {
        const int lines = record.count('\n');
        for (int n = choice % (lines + 1); n > 0; --n)
            split = record.indexOf('\n', split) + 1;
    }
    QByteArray first = record.left(split), second = record.mid(split), whole = record;
    if (!binary) {
        // A mark the logger writes at the start of a download is no part of
        // the record; a download whose data begins with the mark's bytes
        // needs a mark of its own before them to keep them.
        auto marked = [](const QByteArray& part, bool chosen) {
            return chosen || part.startsWith(Bom) ? Bom + part : part;
        };
        first = marked(first, bomFirst);
        second = marked(second, bomSecond);
        whole = Bom + record;
    }
    const QString wholePath = FuzzSupport::writeInput(whole, "whole" + suffix);
    const QString part1 = FuzzSupport::writeInput(first, "part1" + suffix);
    const QString part2 = FuzzSupport::writeInput(second, "part2" + suffix);
    const QString folder = wholePath.left(wholePath.lastIndexOf('/') + 1);
    const QByteArray expected = stitched({wholePath}, folder + "expected" + suffix);
    const QByteArray actual = stitched({part1, part2}, folder + "joined" + suffix);
    if (actual != expected)
        std::abort();
    return 0;
}
