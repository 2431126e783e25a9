#include "ManualPage.h"

#include "Platform.h"

ManualPage::ManualPage(QObject* parent) : QWebEnginePage(parent) {}

bool ManualPage::isOwnPage(const QUrl& url)
{
    return url.scheme() == QLatin1String("qrc");
}

bool ManualPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isOwnPage(url))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Only what the user clicked goes to the browser; a page never opens one by itself.
    if (type == NavigationTypeLinkClicked && isMainFrame)
        Platform::instance()->openUrl(url);
    return false;
}

QWebEnginePage* ManualPage::createWindow(WebWindowType)
{
    // A link that asks for a new window opens in this one, where the rule above holds.
    return this;
}
