#pragma once

#include <QWebEnginePage>

// The page of the manual viewer: it shows only the program's own manual (the
// "qrc" resources) and hands every other address to the desktop's browser, so
// that nothing from outside ever runs in the viewer.
class ManualPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit ManualPage(QObject* parent = nullptr);

    static bool isOwnPage(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};
