/*
 * Finds and decodes the blocks of a binary temperature file held in memory. revision() settles the
 * layout from the leading bytes, findBlocks() gives the block starts, and recordCount() and
 * isSoundBlock() measure a block against its size. readHeader() and readRecord() take no size and
 * check no bounds, so a block has to be measured before they are called.
 */
#include "RawTemperatureFormat.h"

#include <algorithm>
#include <cstring>
#include <functional>

const QByteArray& RawTemperatureFormat::startToken(Revision revision)
{
    static const QByteArray first("\xFF\xEF\xCD\xAB", 4);
    static const QByteArray second("\xFF\xAA\xFE\xCD", 4);
    // R1-4, R1-5 and R1-6 share the second token, so the token alone does not tell them apart.
    return revision == Revision::R1_0123 ? first : second;
}

const QByteArray& RawTemperatureFormat::endToken()
{
    static const QByteArray token("\xAB\xCD\xEF\xFF", 4);
    return token;
}

const RawTemperatureFormat::Layout& RawTemperatureFormat::layout(Revision revision)
{
    // Fields follow each other without gaps: in R1-6 five 4-byte extras from 14 end at 34, where
    // the rate starts, and the 8-byte second serial number at 102 ends at 110, where the records
    // start.
    static const Layout layouts[] = {
        // count, bytes, time, extras, n, rate, name, serial, name 2, serial 2, records
        {4, 1, 5, -1, 0, -1, 12, 40, -1, -1, 48},   // R1-0123
        {5, 2, 7, -1, 0, 14, 18, 46, -1, -1, 54},   // R1-4
        {5, 2, 7, 14, 2, 22, 26, 54, -1, -1, 62},   // R1-5
        {5, 2, 7, 14, 5, 34, 38, 66, 74, 102, 110}, // R1-6
    };
    switch (revision) {
    case Revision::R1_4:
        return layouts[1];
    case Revision::R1_5:
        return layouts[2];
    case Revision::R1_6:
        return layouts[3];
    // The unknown revisions land here too, so getting a layout does not mean the revision was
    // recognised.
    default:
        return layouts[0];
    }
}

QStringList RawTemperatureFormat::extraNames(Revision revision)
{
    // The number and order of names must match extraCount and the extras readHeader() appends:
    // none, two or five.
    QStringList names;
    if (revision == Revision::R1_5 || revision == Revision::R1_6)
        names << QStringLiteral("Battery Voltage (V)") << QStringLiteral("External Supply Voltage (V)");
    if (revision == Revision::R1_6)
        names << QStringLiteral("Pulse Duration (s)") << QString::fromUtf8("Battery Temperature (\u00b0C)")
              << QStringLiteral("External Supply Current (mA)");
    return names;
}

qint64 RawTemperatureFormat::blockSize(Revision revision, int count)
{
    // Ten records in R1-4 give 10 * 17 + 54 + 4 = 228 bytes.
    return qint64(count) * RecordSize + layout(revision).recordsOffset + TokenSize;
}

RawTemperatureFormat::Revision RawTemperatureFormat::revision(const QByteArray& file)
{
    if (file.startsWith(startToken(Revision::R1_0123)))
        return Revision::R1_0123;
    if (!file.startsWith(startToken(Revision::R1_4)))
        return Revision::UnknownStartToken;
    // A file of just the token yields 0, which matches no case and ends as UnknownRevision.
    switch (file.size() > 4 ? quint8(file.at(4)) : 0) {
    case 0x0E:
        return Revision::R1_4;
    case 0x0F:
        return Revision::R1_5;
    case 0x10:
        return Revision::R1_6;
    default:
        return Revision::UnknownRevision;
    }
}

QVector<qint64> RawTemperatureFormat::findBlocks(const QByteArray& file, Revision revision)
{
    QVector<qint64> starts;
    const QByteArray& token = startToken(revision);
    const char* begin = file.constData();
    const char* end = begin + file.size();
    const char* first = std::search(begin, end, token.cbegin(), token.cend());
    if (first == end)
        return starts;
    starts.append(first - begin);
    // Every later block start is a start token right after an end token: the
    // eight bytes of both together are searched for, which skips ahead fast.
    const QByteArray joint = endToken() + token;
    const std::boyer_moore_horspool_searcher<const char*> searcher(joint.cbegin(), joint.cend());
    // Starts at most three bytes before the first token: an end token right before it would begin
    // four bytes back, and a hit there would list the first block twice.
    const char* from = first - qMin<qint64>(first - begin, TokenSize - 1);
    for (;;) {
        const char* hit = std::search(from, end, searcher);
        if (hit == end)
            break;
        starts.append(hit + TokenSize - begin);
        from = hit + 1;
    }
    return starts;
}

int RawTemperatureFormat::recordCount(const char* block, qint64 size, Revision revision)
{
    const Layout& l = layout(revision);
    // The count bytes must lie inside the block before they are read; R1-4 needs 7 bytes.
    if (size < l.countOffset + l.countBytes)
        return -1;
    return l.countBytes == 1 ? quint8(block[l.countOffset]) : bigEndian16(block + l.countOffset);
}

bool RawTemperatureFormat::isSoundBlock(const char* block, qint64 size, Revision revision)
{
    const int count = recordCount(block, size, revision);
    // The order matters: a count of -1 or 0 fails first, and the exact size match keeps the end
    // token comparison inside the block.
    return count > 0 && size == blockSize(revision, count) &&
           std::memcmp(block + size - TokenSize, endToken().constData(), TokenSize) == 0;
}

RawTemperatureFormat::BlockHeader RawTemperatureFormat::readHeader(const char* block, Revision revision)
{
    const Layout& l = layout(revision);
    BlockHeader header;
    header.count = l.countBytes == 1 ? quint8(block[l.countOffset]) : bigEndian16(block + l.countOffset);
    const char* time = block + l.timeOffset;
    header.year = bigEndian16(time);
    header.month = quint8(time[2]);
    header.day = quint8(time[3]);
    header.hour = quint8(time[4]);
    header.minute = quint8(time[5]);
    header.second = quint8(time[6]);
    for (int i = 0; i < l.extraCount; ++i)
        header.extras.append(littleEndianFloat(block + l.extrasOffset + 4 * i));
    // Without a rate field the header keeps its default of 1.0.
    if (l.rateOffset >= 0)
        header.rate = littleEndianFloat(block + l.rateOffset);
    const auto field = [block](int offset, int size, quint8 key) {
        // The whole field is descrambled before the NUL is sought, because a NUL is stored
        // scrambled: at index 3 of the instrument name it is 0x5B + 3 = 0x5E. A field without a
        // NUL is kept at full length.
        QByteArray plain = scrambleField(QByteArray(block + offset, size), key);
        const int end = plain.indexOf('\0');
        return end < 0 ? plain : plain.left(end);
    };
    header.instrumentName = field(l.nameOffset, NameSize, InstrumentNameKey);
    header.serialNumber = field(l.serialOffset, SerialSize, SerialNumberKey);
    return header;
}

void RawTemperatureFormat::readRecord(const char* record, float temperatures[4])
{
    // The first byte is the record's own key, so each record decodes from its 17 bytes alone, in
    // any order.
    const quint8 key = quint8(record[0]);
    char plain[16];
    for (int j = 0; j < 16; ++j)
        plain[j] = char(quint8(record[1 + j]) ^ quint8(RecordKey[j]) ^ key);
    for (int i = 0; i < 4; ++i)
        temperatures[i] = littleEndianFloat(plain + 4 * i);
}

QByteArray RawTemperatureFormat::scrambleField(const QByteArray& field, quint8 key)
{
    QByteArray result(field);
    for (int i = 0; i < result.size(); ++i)
        result[i] = char(quint8(result.at(i)) ^ quint8((key + i) & 0xFF));
    return result;
}

quint16 RawTemperatureFormat::bigEndian16(const char* bytes)
{
    // The casts stop a signed char from spreading its sign into the high byte; 0x01 0x2C gives
    // 300.
    return quint16((quint8(bytes[0]) << 8) | quint8(bytes[1]));
}

float RawTemperatureFormat::littleEndianFloat(const char* bytes)
{
    // Shifting the bytes into place gives the same value on a host of either byte order; each is
    // widened first so that the top byte does not overflow an int.
    const quint32 bits = quint32(quint8(bytes[0])) | quint32(quint8(bytes[1])) << 8 |
                         quint32(quint8(bytes[2])) << 16 | quint32(quint8(bytes[3])) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
