#include "DateTimeEditSeconds.h"

#include <QDateTimeEdit>

void DateTimeEditSeconds::show(QDateTimeEdit* edit)
{
    QString format = edit->displayFormat();
    if (format.contains('s') || !format.contains(QLatin1String("mm")))
        return;
    format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    edit->setDisplayFormat(format);
}
