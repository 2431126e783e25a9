#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>

// The binary raw-temperature file (".bin"): a plain sequence of blocks, each
// framed by a start token and the end token, with big-endian integers,
// little-endian float32 values, scrambled name fields and scrambled records.
// The revision is decided once from the file's first five bytes. Shared by the
// data reader, the data-file check and the test writer of such files.
class RawTemperatureFormat
{
public:
    enum class Revision { R1_0123, R1_4, R1_5, R1_6, UnknownStartToken, UnknownRevision };

    // Byte offsets within a block of one revision; -1 for a field it lacks.
    struct Layout {
        int countOffset;
        int countBytes;
        int timeOffset; // year (2 bytes), month, day, hour, minute, second
        int extrasOffset;
        int extraCount;
        int rateOffset;
        int nameOffset;
        int serialOffset;
        int secondNameOffset;
        int secondSerialOffset;
        int recordsOffset;
    };

    struct BlockHeader {
        int count = 0;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        QVector<double> extras;    // in the order of extraNames()
        double rate = 1.0;         // records per second; revision R1-0123 has none
        QByteArray instrumentName; // descrambled, up to the first NUL
        QByteArray serialNumber;
    };

    static constexpr int TokenSize = 4;
    static constexpr int RecordSize = 17;
    static constexpr int NameSize = 28;
    static constexpr int SerialSize = 8;

    // Byte i of a name field is stored as plain byte XOR ((key + i) mod 256).
    static constexpr quint8 InstrumentNameKey = 0x5B;
    static constexpr quint8 SerialNumberKey = 0xA4;
    static constexpr quint8 SecondInstrumentNameKey = 0x2E;
    static constexpr quint8 SecondSerialNumberKey = 0xC9;
    // Byte j of a record's 16 value bytes is XORed with RecordKey[j] XOR the record's key byte.
    static constexpr char RecordKey[17] = "Tn3pLwR7bZoXe5Hs";

    static const QByteArray& startToken(Revision revision);
    static const QByteArray& endToken();
    static const Layout& layout(Revision revision);
    static QStringList extraNames(Revision revision);
    // Size of a sound block of `count` records, tokens included.
    static qint64 blockSize(Revision revision, int count);

    static Revision revision(const QByteArray& file);
    // Offsets of the blocks: the first start token, then every later start
    // token that follows an end token (a byte search, not a walk over block
    // lengths, so that a damaged block never hides the ones after it).
    static QVector<qint64> findBlocks(const QByteArray& file, Revision revision);
    // The record count of a block that has its header bytes; -1 when it is too short.
    static int recordCount(const char* block, qint64 size, Revision revision);
    // Ends with the end token, holds records and has exactly its size.
    static bool isSoundBlock(const char* block, qint64 size, Revision revision);
    // The header of a block that is at least as long as its records offset.
    static BlockHeader readHeader(const char* block, Revision revision);
    // The four temperatures of a record: downstream 0, downstream 1, upstream 0, upstream 1.
    static void readRecord(const char* record, float temperatures[4]);
    // XOR of every byte with (key + i) mod 256; the same call scrambles and descrambles.
    static QByteArray scrambleField(const QByteArray& field, quint8 key);

    static quint16 bigEndian16(const char* bytes);
    static float littleEndianFloat(const char* bytes);
};
