// A file of other channels (weather stations, psychrometers...) in both
// layouts. The input's first line is the sensor's name, its first character
// choosing the layout ("0" combined date-time columns, "1" serial-number
// blocks); the rest is the file.
#include "FuzzSupport.h"
#include "Sensor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray name, text;
    FuzzSupport::splitFirstLine(FuzzSupport::bytes(data, size), &name, &text);
    const Sensor::FileType type =
        !name.isEmpty() && name.at(0) == '1' ? Sensor::SeparateDateTime : Sensor::CombinedDateTime;
    Sensor sensor(QString::fromLatin1(name.mid(1)), FuzzSupport::writeInput(text, "input.csv"), type);
    sensor.load();
    return 0;
}
