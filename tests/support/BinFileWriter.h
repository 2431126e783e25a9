#pragma once

#include "RawTemperatureFormat.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <array>
#include <cstring>

// Writes blocks of the binary raw-temperature format for tests and benchmarks,
// from the format's description rather than from the reader's code: only the
// scrambling constants are shared. Header-only so that the benchmarks can use
// it without the test library.
class BinFileWriter
{
public:
    enum Revision { R1_0123, R1_4, R1_5, R1_6 };

    struct Block {
        int year = 2020, month = 6, day = 1, hour = 10, minute = 0, second = 0;
        float rate = 10.0f;        // ignored by R1-0123
        QVector<float> extras;     // R1-5: 2 values, R1-6: 5 (missing ones are 0)
        QByteArray instrumentName; // at most 28 bytes
        QByteArray serialNumber;   // at most 8 bytes
        // downstream 0, downstream 1, upstream 0, upstream 1 per record
        QVector<std::array<float, 4>> records;
        int recordCount = -1; // written count; -1: the number of records
    };

    static QByteArray block(Revision revision, const Block& b)
    {
        // Offsets: count, count width, time, extras, rate, name, serial, name 2, serial 2, records.
        static const int offsets[4][10] = {{4, 1, 5, -1, -1, 12, 40, -1, -1, 48},
                                           {5, 2, 7, -1, 14, 18, 46, -1, -1, 54},
                                           {5, 2, 7, 14, 22, 26, 54, -1, -1, 62},
                                           {5, 2, 7, 14, 34, 38, 66, 74, 102, 110}};
        const int* o = offsets[revision];
        QByteArray out(o[9], '\0');
        if (revision == R1_0123) {
            std::memcpy(out.data(), "\xFF\xEF\xCD\xAB", 4);
        } else {
            std::memcpy(out.data(), "\xFF\xAA\xFE\xCD", 4);
            out[4] = char(revision == R1_4 ? 0x0E : revision == R1_5 ? 0x0F : 0x10);
        }
        const int count = b.recordCount >= 0 ? b.recordCount : b.records.size();
        if (o[1] == 1) {
            out[o[0]] = char(count);
        } else {
            out[o[0]] = char(count >> 8);
            out[o[0] + 1] = char(count);
        }
        out[o[2]] = char(b.year >> 8);
        out[o[2] + 1] = char(b.year);
        const int fields[5] = {b.month, b.day, b.hour, b.minute, b.second};
        for (int i = 0; i < 5; ++i)
            out[o[2] + 2 + i] = char(fields[i]);
        const int extraCount = revision == R1_5 ? 2 : revision == R1_6 ? 5 : 0;
        for (int i = 0; i < extraCount; ++i)
            putFloat(&out, o[3] + 4 * i, b.extras.value(i));
        if (o[4] >= 0)
            putFloat(&out, o[4], b.rate);
        putField(&out, o[5], 28, b.instrumentName, RawTemperatureFormat::InstrumentNameKey);
        putField(&out, o[6], 8, b.serialNumber, RawTemperatureFormat::SerialNumberKey);
        if (o[7] >= 0) {
            putField(&out, o[7], 28, b.instrumentName, RawTemperatureFormat::SecondInstrumentNameKey);
            putField(&out, o[8], 8, b.serialNumber, RawTemperatureFormat::SecondSerialNumberKey);
        }
        int k = 0;
        for (const auto& values : b.records)
            out += record(values, quint8(37 * k++ + 11));
        out += QByteArray("\xAB\xCD\xEF\xFF", 4);
        return out;
    }

    // One 17-byte record: the key byte, then the four floats scrambled.
    static QByteArray record(const std::array<float, 4>& values, quint8 key)
    {
        QByteArray plain(16, '\0');
        for (int i = 0; i < 4; ++i)
            putFloat(&plain, 4 * i, values[i]);
        QByteArray out(1, char(key));
        for (int j = 0; j < 16; ++j)
            out += char(quint8(plain.at(j)) ^ quint8(RawTemperatureFormat::RecordKey[j]) ^ key);
        return out;
    }

    // Two R1-5 heat-pulse records of logger "Oak" (SN42) on 1 June 2020 at
    // 10:00 and 10:30, 20 samples each, the first downstream probe warming.
    static QByteArray twoRecords()
    {
        Block first;
        first.instrumentName = "Oak";
        first.serialNumber = "SN42";
        for (int i = 0; i < 20; ++i)
            first.records.append({20.0f + i * 0.01f, 20.1f, 19.9f, 20.0f});
        Block later = first;
        later.minute = 30;
        return block(R1_5, first) + block(R1_5, later);
    }

    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    static void putFloat(QByteArray* out, int at, float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i)
            (*out)[at + i] = char(bits >> (8 * i));
    }

    static void putField(QByteArray* out, int at, int size, const QByteArray& text, quint8 key)
    {
        for (int i = 0; i < size; ++i) {
            const quint8 plain = i < text.size() ? quint8(text.at(i)) : 0;
            (*out)[at + i] = char(plain ^ quint8((key + i) & 0xFF));
        }
    }
};
