#pragma once

#include "ClockMemo.h"
#include "LocalDateTimeRun.h"
#include "RepeatedReadings.h"

#include "RawTemperatureFormat.h"

class DataContainer;

// DataContainer::load for a binary raw-temperature file: every sound block
// gives one heat-pulse measurement (its time, record count and extra header
// values) and its records the raw downstream and upstream temperatures of the
// two positions. Blocks that are cut, miscounted or carry an impossible time
// are skipped; a file without one sound block fails. A file that ends inside
// its last block (an interrupted download) and skipped blocks are told in one
// load message once the sound blocks are read.
class RawTemperatureReader
{
public:
    explicit RawTemperatureReader(DataContainer* data) : m_data(data) {}
    // False with the store's errorString set.
    bool read();

    // Milliseconds between the records of a block: 1 s for R1-0123, else
    // trunc(1000 / rate); a rate that gives no interval from 1 ms to a day
    // (NaN, zero, negative, infinite, above 1000, tiny) counts as 1 per second.
    static qint64 sampleInterval(RawTemperatureFormat::Revision revision, double rate);

private:
    struct Block {
        qint64 offset;
        qint64 size;
    };
    // The sound blocks with a valid local block time; counts the others.
    QVector<Block> soundBlocks(const QByteArray& file, RawTemperatureFormat::Revision revision,
                               qint64* records);
    // The warning about the blocks that were not read; nothing when every block was.
    void showMessages() const;
    void readBlock(const char* block, RawTemperatureFormat::Revision revision);
    // Once every block is read: the blocks whose times the clock shows twice
    // on the pass the blocks around them decide, their samples with them.
    void placeRepeatedBlocks();
    // Whether a block holds the samples and header values of the block before it.
    bool sameValues(int block) const;
    // Then the days that hold samples, each once, in calendar order.
    void listDays();

    DataContainer* m_data;
    qint64 m_firstBlockMSecs = 0;
    qint64 m_lastBlockMSecs = 0;
    RepeatedReadings m_repeats;
    ClockMemo m_clock;           // the local clock's, asked again and again for readings it shows twice
    LocalDateTimeRun::Day m_day; // of the last block, as blocks mostly come day by day
    qint64 m_firstRecordMSecs = 0;
    int m_written = 0;       // raw samples filled so far
    int m_damaged = 0;       // blocks skipped before the last
    bool m_cutShort = false; // the file ends inside its last block
    // sameValues' count: the first sample of block m_countedBlock.
    mutable int m_countedBlock = 0;
    mutable int m_countedSample = 0;
};
