#include "SettingsDockWidget.h"

#include <QLabel>

SettingsDockWidget::SettingsDockWidget(QWidget* parent, Settings* settings, DataContainer* data)
    : QDockWidget(tr("Settings"), parent), settings(settings), data(data)
{
    setObjectName("SettingsDockWidget");
    setWidget(new QLabel(this));
    clear();
}

void SettingsDockWidget::setSettingsAndData(Settings* newSettings, DataContainer* newData)
{
    settings = newSettings;
    data = newData;
    widget()->setEnabled(true);
}

void SettingsDockWidget::clear()
{
    widget()->setEnabled(false);
}
