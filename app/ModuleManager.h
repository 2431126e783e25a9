#pragma once

#include "Xml.h"

#include <QList>
#include <QObject>
#include <QSslError>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;

// Asks the product's web service which versions exist and tells the user when
// one is newer than the running version. The start-up check is silent: it
// speaks only when a newer version exists and keeps every failure in the log;
// a check the user asked for also confirms that this version is the latest
// and reports failures. The address and an off switch come from Platform.
class ModuleManager : public QObject, public Xml
{
    Q_OBJECT

public:
    // The running version, also written into project files.
    static constexpr int VersionMajor = 1;
    static constexpr int VersionMinor = 6;
    static constexpr int VersionPatch = 0;

    static ModuleManager* instance();

    // "major.minor", with ".patch" only when the patch is not 0.
    static QString versionText(int major, int minor, int patch);
    // True when major.minor.patch is newer than the running version.
    static bool isNewer(int major, int minor, int patch);

    // Starts a check and returns at once.
    void checkForUpdates(bool silent);
    // What a check makes of the service's answer: its HTTP status and body.
    // The network side calls it; the reply's fuzz target feeds it directly.
    void readReply(int status, const QByteArray& body, bool silent);

    // A longer answer, or a check that takes longer, fails as an unreachable
    // service does: nobody waits a minute or keeps megabytes for a version list.
    static constexpr qint64 MaxReplyBytes = 1024 * 1024;
    static constexpr int MaxCheckMs = 60000;
    // Tests shorten the limits of the checks that follow.
    void setLimits(qint64 replyBytes, int checkMs);
    // Back to the limits a check has in use.
    void restoreLimits();

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;
    bool parseEndElement(QString name, QXmlStreamAttributes attributes) override;

    static const char* const DownloadPage;
    static const char* const SupportAddress;
    // Where the service keeps its version list.
    static const char* const VersionsPath;

signals:
    void showUpdatesDialogSignal(QString message);
    // Emitted when a check has been handled to its end (whatever the outcome),
    // after any result message was queued.
    void checkFinished();

private slots:
    void networkReplyFinished(QNetworkReply* reply);
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void showUpdatesDialog(QString message);

private:
    explicit ModuleManager(QObject* parent);
    void reset(bool silent);
    void watchLimits(QNetworkReply* reply);
    void reportError(const QString& text, const QString& details = QString());
    void compareVersions();

    QNetworkAccessManager* m_network;
    qint64 m_replyLimit = MaxReplyBytes;
    int m_checkLimitMs = MaxCheckMs;
    bool m_silent = true;
    // Why the server's certificate was refused, for the silent check's one line.
    QStringList m_tlsErrors;
    // Whether this check has shown (or queued) its one message box.
    bool m_told = false;
    QList<int> m_ids;
    QList<int> m_majors;
    QList<int> m_minors;
    QList<int> m_patches;
};
