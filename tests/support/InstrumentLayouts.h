#pragma once

#include <QByteArray>

// Small files of the six instrument layouts, for tests that hold one rule
// against all of them: the lines above the title row, a title row of date,
// time and five value columns (the last an extra column, a battery), and
// the sensor kind that reads them.
namespace InstrumentLayouts
{
enum Layout { Hfd, DeviceSerial, SerialNumber, Meter, Dynagage, Tdp, Count };

inline QByteArray prefix(int layout)
{
    static const char* const lines[] = {
        "Serial #,HFD8-1042\nInstrument Name:,Oak\n",
        "Device Serial #,1234\nInstrument Name:,Oak\n",
        "Serial Number:,VQJ55\nInstrument Name:,Oak\n",
        "#WZK_R1-3\nCFMT_2E2C\nSerial Number:,12345\nInstrument Name:,Oak\n#DATA_START_416\n",
        "#DYN_R1\nCFMT_2E2C\nSerial Number:,D-7\nInstrument Name:,Oak\n#DATA_START\n",
        "#TDP_R1\nCFMT_2E2C\nSerial Number:,T9\nInstrument Name:,Oak\n#DATA_START\n"};
    return lines[layout];
}

inline QByteArray titles(int layout)
{
    static const char* const rows[] = {"Date,Time,Sym1 (C),Asym1 (C),Sym2 (C),Asym2 (C),Battery (V)",
                                       "Date,Time,Uncorrected In,Uncorrected Out,A,B,Battery (V)",
                                       "Date,Time,Uncorrected In,Uncorrected Out,A,B,Battery (V)",
                                       "Date,Time,Uncorrected In,Uncorrected Out,A,B,Battery (V)",
                                       "Date,Time,Ah (mV),Bh (mV),Ch (mV),Vin (V),Battery (V)",
                                       "Date,Time,dT 1 (mV),dT 2 (mV),A,B,Battery (V)"};
    return rows[layout];
}

inline int kind(int layout)
{
    static const int kinds[] = {0, 1, 1, 1, 3, 4};
    return kinds[layout];
}
} // namespace InstrumentLayouts
