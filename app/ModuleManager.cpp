#include "ModuleManager.h"

#include "Platform.h"
#include "Prompts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

const char* const ModuleManager::DownloadPage = "https://www.corvane.example/download";
const char* const ModuleManager::SupportAddress = "support@corvane.example";
const char* const ModuleManager::VersionsPath = "/Corvane/v1/Versions";

namespace
{

// A reply that hangs after connecting must not keep the check open forever.
constexpr int TransferTimeoutMs = 30000;

// Marks a reply that a limit ended, so that it reads as an unreachable service.
const char* const OverLimitProperty = "corvaneOverLimit";

QString supportLine()
{
    return QStringLiteral("\n\nIf you continue to experience problems, please contact %1.")
        .arg(QLatin1String(ModuleManager::SupportAddress));
}

QString unreachable()
{
    return QStringLiteral(
               "The update server cannot be reached.\nDo you have an active internet connection?") +
           supportLine();
}

// Message boxes guess the text format; text that would be taken for HTML is
// turned into HTML that shows it literally, so a server message can neither
// format the box nor put a link in it.
QString asPlainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

} // namespace

ModuleManager* ModuleManager::instance()
{
    // Owned by the application object, so that the network client goes
    // before the application does rather than at static destruction.
    static QPointer<ModuleManager> manager;
    if (!manager)
        manager = new ModuleManager(QCoreApplication::instance());
    return manager;
}

ModuleManager::ModuleManager(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    connect(m_network, &QNetworkAccessManager::finished, this, &ModuleManager::networkReplyFinished);
    connect(m_network, &QNetworkAccessManager::sslErrors, this, &ModuleManager::sslErrors);
    connect(this, &ModuleManager::showUpdatesDialogSignal, this, &ModuleManager::showUpdatesDialog,
            Qt::QueuedConnection);
}

QString ModuleManager::versionText(int major, int minor, int patch)
{
    QString text = QString::number(major) + "." + QString::number(minor);
    if (patch != 0)
        text += "." + QString::number(patch);
    return text;
}

bool ModuleManager::isNewer(int major, int minor, int patch)
{
    if (major != VersionMajor)
        return major > VersionMajor;
    if (minor != VersionMinor)
        return minor > VersionMinor;
    return patch > VersionPatch;
}

void ModuleManager::setLimits(qint64 replyBytes, int checkMs)
{
    m_replyLimit = replyBytes;
    m_checkLimitMs = checkMs;
}

void ModuleManager::restoreLimits()
{
    setLimits(MaxReplyBytes, MaxCheckMs);
}

void ModuleManager::reset(bool silent)
{
    m_silent = silent;
    m_told = false;
    m_tlsErrors.clear();
    m_ids.clear();
    m_majors.clear();
    m_minors.clear();
    m_patches.clear();
}

void ModuleManager::checkForUpdates(bool silent)
{
    reset(silent);
    Platform* platform = Platform::instance();
    if (!platform->updateCheckEnabled()) {
        if (silent)
            qDebug() << "Update check switched off";
        else
            Prompts::instance()->information(QStringLiteral("Check for Updates"),
                                             QStringLiteral("Checking for updates is switched off."));
        emit checkFinished();
        return;
    }

    // The settings name the service; the version list has its fixed place on it.
    QUrl address = platform->updateCheckUrl();
    address.setPath(QLatin1String(VersionsPath));
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    request.setTransferTimeout(TransferTimeoutMs);
    // Bytes as they come over the wire, so that the reply's cap is what it keeps.
    request.setRawHeader("Accept-Encoding", "identity");
    watchLimits(m_network->get(request));
}

void ModuleManager::watchLimits(QNetworkReply* reply)
{
    const qint64 limit = m_replyLimit;
    const auto end = [reply] {
        if (reply->isRunning()) {
            reply->setProperty(OverLimitProperty, true);
            reply->abort();
        }
    };
    // The announced length ends the check before the body comes; the bytes
    // received end one that announces none or too few.
    connect(reply, &QNetworkReply::downloadProgress, reply, [=](qint64 received, qint64 total) {
        if (received > limit || total > limit)
            end();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [=] {
        if (reply->bytesAvailable() > limit)
            end();
    });
    // A timer the reply owns, so that it goes with the reply and a test can
    // see how long a check may last.
    auto* limitTimer = new QTimer(reply);
    limitTimer->setObjectName(QStringLiteral("checkLimit"));
    limitTimer->setSingleShot(true);
    connect(limitTimer, &QTimer::timeout, reply, end);
    limitTimer->start(m_checkLimitMs);
}

void ModuleManager::networkReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->property(OverLimitProperty).toBool()) {
        reportError(unreachable(), QStringLiteral("The answer was too long or too slow."));
    } else if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
        QString details = reply->errorString();
        if (m_silent && !m_tlsErrors.isEmpty())
            details += QStringLiteral(" (") + m_tlsErrors.join(QStringLiteral("; ")) + QLatin1Char(')');
        reportError(
            QStringLiteral("The identity of the update server could not be verified, so its answer was "
                           "not read.") +
                supportLine(),
            details);
    } else if (!status.isValid()) {
        reportError(unreachable(), reply->errorString());
    } else {
        readReply(status.toInt(), reply->readAll(), m_silent);
    }
    emit checkFinished();
}

void ModuleManager::readReply(int status, const QByteArray& body, bool silent)
{
    reset(silent);
    if (status == 200 || status == 400 || status == 500) {
        QBuffer buffer;
        buffer.setData(body);
        buffer.open(QIODevice::ReadOnly);
        if (!parse(&buffer))
            reportError(QStringLiteral("The server returned data which could not be parsed properly.") +
                        supportLine());
    } else {
        reportError(QStringLiteral("Network error while accessing the server (%1).").arg(status) +
                    supportLine());
    }
}

void ModuleManager::sslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    // The errors are not ignored: an answer from a server that cannot prove
    // who it is could point the user at anything. The silent check names
    // them in its one line when it fails.
    for (const QSslError& error : errors) {
        if (m_silent)
            m_tlsErrors.append(error.errorString());
        else
            qWarning().noquote() << "Update check: TLS error:" << error.errorString() << "for"
                                 << reply->url().host();
    }
}

QString ModuleManager::stream()
{
    return QString();
}

bool ModuleManager::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == "Error") {
        reportError(readText(attributes, "Message") + supportLine());
    } else if (name == "Debug") {
        qDebug().noquote() << "Update server:" << readText(attributes, "Message")
                           << readText(attributes, "Path");
    } else if (name == "Version") {
        m_ids.append(readInt(attributes, "Id"));
        m_majors.append(readInt(attributes, "Major"));
        m_minors.append(readInt(attributes, "Minor"));
        m_patches.append(readInt(attributes, "Patch"));
    }
    return true;
}

bool ModuleManager::parseEndElement(QString name, QXmlStreamAttributes attributes)
{
    Q_UNUSED(attributes);
    if (name == "Versions")
        compareVersions();
    return true;
}

void ModuleManager::compareVersions()
{
    // One box per check, however many version lists or errors the reply holds.
    if (m_majors.isEmpty() || m_told)
        return;
    // Walked backwards so that the first newer entry in the reply's order wins.
    QString result;
    for (int i = m_majors.size() - 1; i >= 0; --i) {
        if (isNewer(m_majors.at(i), m_minors.at(i), m_patches.at(i)))
            result = versionText(m_majors.at(i), m_minors.at(i), m_patches.at(i));
    }
    const QString page = QLatin1String(DownloadPage);
    if (!result.isEmpty()) {
        m_told = true;
        emit showUpdatesDialogSignal(QStringLiteral("A new version of Corvane is available (") + result +
                                     QStringLiteral(").\nDownload it <a href=\"") + page +
                                     QStringLiteral("\">here</a> or visit <br/>") + page);
    } else if (!m_silent) {
        m_told = true;
        emit showUpdatesDialogSignal(QStringLiteral("This version of Corvane (") +
                                     versionText(VersionMajor, VersionMinor, VersionPatch) +
                                     QStringLiteral(") is the latest version."));
    }
}

void ModuleManager::showUpdatesDialog(QString message)
{
    // Rich text whatever the message looks like: it carries the download link.
    Prompts::instance()->notice(QStringLiteral("Check for Updates"), message,
                                QStringLiteral(":/images/Corvane.png"));
}

void ModuleManager::reportError(const QString& text, const QString& details)
{
    // The silent start-up check never interrupts the user; a failure is one
    // line of the log, which a machine without a network shows at every
    // start: the reason, without the advice the box gives.
    if (m_silent) {
        const QString reason = details.isEmpty() ? text.section(QStringLiteral("\n\n"), 0, 0) : details;
        qWarning().noquote() << "Update check failed:" << reason.simplified();
        return;
    }
    if (m_told)
        return;
    m_told = true;
    Prompts::instance()->critical(QStringLiteral("Error"), asPlainText(text), details);
}
