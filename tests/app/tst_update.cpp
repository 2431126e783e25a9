/*
 * Exercises ModuleManager's update check from request to message, against small servers on the
 * local machine. A test function typically sets up a VersionServer, writes its address to the
 * shared platform object, says which boxes it expects, runs the check and then compares the boxes,
 * the log lines and the requests received. The server, the check and the test share one thread and
 * its event loop, so nothing moves unless the test waits or processes events. One function instead
 * starts the whole program as a child process and reads its error output. State that outlives a
 * function, such as the update switch, the limits and the default TLS configuration, is put back
 * by the function that changed it.
 */
#include "ModuleManager.h"
#include "RecordingPlatform.h"
#include "ScriptedPrompts.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

// A one-answer web server on 127.0.0.1: every request gets the same status
// and body. With a certificate and key it speaks TLS. An endless server
// announces no length and follows the body with spaces for as long as the
// client reads, as fast as it reads or, with a pause, a byte at a time.
// What the program promises of a check: it keeps at most a megabyte of the
// answer and gives up after a minute.
constexpr int PromisedReplyBytes = 1024 * 1024;

class VersionServer : public QTcpServer
{
    Q_OBJECT

public:
    // The reply is built from these fields when a request has arrived in full, so they must be set
    // before the event loop runs the check.
    int status = 200;
    QByteArray body;
    bool endless = false;
    // With 0 the endless reply goes out in blocks of 64 KiB as fast as the loop turns. Above 0 it
    // is one byte per interval, so 20 gives about 50 bytes a second.
    int pauseMs = 0;
    // Holds complete request heads only. A client that breaks off during the TLS handshake leaves
    // no entry, which is how the certificate test knows that nothing was asked.
    QList<QByteArray> requests;
    // A null certificate selects plain HTTP, so a certificate that failed to load would quietly
    // turn TLS off.
    QSslCertificate certificate;
    QSslKey key;

    // Port 0 lets the system pick a free port, so the address of the service can only be put
    // together after this call.
    quint16 start()
    {
        listen(QHostAddress::LocalHost, 0);
        return serverPort();
    }

protected:
    // Replaces the default handling because the kind of socket depends on the certificate. Both
    // kinds are children of the server and end with it at the latest.
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket* socket = nullptr;
        if (certificate.isNull()) {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        } else {
            auto* secure = new QSslSocket(this);
            secure->setSocketDescriptor(descriptor);
            // Certificate and key must be in place before the encryption starts, since the
            // handshake presents them to the client.
            secure->setLocalCertificate(certificate);
            secure->setPrivateKey(key);
            secure->startServerEncryption();
            socket = secure;
        }
        // An encrypted socket signals readyRead for decrypted data, so the same answer() serves
        // HTTP and HTTPS.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // TCP may deliver a request in pieces, so the bytes are collected per socket until the blank
    // line that ends the head. A first piece of "GET /Cor" only waits here; the piece that brings
    // the blank line triggers the reply. Nothing after the head is waited for, which is enough for
    // a GET.
    void answer(QTcpSocket* socket)
    {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The request is a reference into m_pending, so it has to be copied into the list before
        // the entry is removed; the other way round it would dangle.
        requests.append(request);
        m_pending.remove(socket);
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
        reply += "Content-Type: application/xml\r\nConnection: close\r\n";
        // Without a Content-Length and with "Connection: close", the client can only take the end
        // of the connection as the end of the body. As this side never closes, the check has to
        // stop by its own limits.
        if (endless) {
            socket->write(reply + "\r\n" + body);
            keepSending(socket);
            return;
        }
        reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket->write(reply);
        // Bytes still waiting are written out before the connection closes, so the body is not cut
        // short.
        socket->disconnectFromHost();
    }

    void keepSending(QTcpSocket* socket)
    {
        // The timer is a child of the socket and is deleted with it, so it cannot fire for a
        // socket that is gone.
        auto* timer = new QTimer(socket);
        // The program hangs up when it has had enough; the server then stops
        // at once, so that the log holds the program's lines alone.
        connect(socket, &QAbstractSocket::disconnected, timer, &QTimer::stop);
        connect(timer, &QTimer::timeout, socket, [this, socket] {
            // New data is added only while less than 256 KiB is waiting, so a client that reads
            // slowly cannot make the buffer grow without end. With 64 KiB blocks it stays below
            // 320 KiB.
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024)
                socket->write(QByteArray(pauseMs > 0 ? 1 : 64 * 1024, ' '));
        });
        timer->start(pauseMs);
    }

    // Request heads that are not complete yet, by connection.
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// The lines written to the log while it lives (every kind of message, each
// line of a message on its own), kept from the test's own output.
class LoggedLines
{
public:
    // The list is static and is emptied here, so only one object may live at a time; a second one
    // would wipe the lines of the first. While it lives, messages do not reach the test library's
    // handler, so QTest::ignoreMessage cannot be used together with it.
    LoggedLines()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LoggedLines::keep);
    }
    ~LoggedLines() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Qt takes a plain function as message handler, with no object to go with it, hence the static
    // function and the static list. A message "a\nb" counts as two lines, and a line break at the
    // end adds an empty one, which an exact comparison would notice.
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        s_lines += text.split('\n');
    }
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QStringList LoggedLines::s_lines;

// The platform object lives as long as the whole test run and carries the address and the switch
// from one function to the next. A function that turns updateEnabled off must turn it on again, or
// the functions after it would send no requests.
class TestUpdate : public QObject
{
    Q_OBJECT

    RecordingPlatform m_platform;

    // Runs one check to its end, with any queued result message shown.
    void runCheck(bool silent)
    {
        // The spy must exist before the check starts, because a check may end within the call
        // itself. Then the signal is already counted, and waiting for another one would run into
        // the 20 second timeout.
        QSignalSpy finished(ModuleManager::instance(), &ModuleManager::checkFinished);
        ModuleManager::instance()->checkForUpdates(silent);
        if (finished.isEmpty())
            QVERIFY(finished.wait(20000));
        // The message may still be in the event queue when checkFinished arrives. Without this
        // turn of the loop the caller would look at the prompts before the box was answered.
        QCoreApplication::processEvents();
    }

    // Builds a version list in the order given, with ids counted from 1. Numbers left out become
    // 0, so {1, 7} would give Major 1, Minor 7, Patch 0. The order matters, as the check reports
    // the first newer entry.
    static QByteArray versions(const QList<QList<int>>& entries)
    {
        QByteArray xml = "<?xml version=\"1.0\"?>\n<Versions>\n";
        int id = 1;
        for (const QList<int>& v : entries)
            xml += QString("  <Version Id=\"%1\" Major=\"%2\" Minor=\"%3\" Patch=\"%4\"/>\n")
                       .arg(id++)
                       .arg(v.value(0))
                       .arg(v.value(1))
                       .arg(v.value(2))
                       .toUtf8();
        return xml + "</Versions>\n";
    }

    // The one box a check shows: "information", "critical" or none ("").
    static void expectBox(ScriptedPrompts* prompts, const QString& kind)
    {
        if (kind == "information")
            prompts->expect(Prompts::Kind::Information, "Check for Updates");
        else if (kind == "critical")
            prompts->expect(Prompts::Kind::Critical, "Error");
    }

    // A port of 127.0.0.1 where nobody answers.
    static quint16 closedPort()
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        return closed.serverPort();
    }

    // What a message box shows for this text: rich text for the result box,
    // else the format guessed as Qt does.
    static QString shownText(const QString& text, bool rich = false)
    {
        QTextDocument document;
        if (rich || Qt::mightBeRichText(text))
            document.setHtml(text);
        else
            document.setPlainText(text);
        return document.toPlainText();
    }

private slots:
    void initTestCase()
    {
        // The servers are on the local machine, so a proxy set up for the user must not take the
        // requests.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        m_platform.updateEnabled = true;
    }

    // The column "shown" is a part the box text must contain, while "logged" is the whole log of
    // the check: an empty value means that not a single line may be written. The running version
    // in these rows is 1.6.
    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("kind"); // "", "information" or "critical"
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logged"); // the one line a failed start-up check logs

        const QString support =
            "\n\nIf you continue to experience problems, please contact support@corvane.example.";
        const QString latest = "This version of Corvane (1.6) is the latest version.";
        const QByteArray sameAndOlder = versions({{1, 6, 0}, {1, 5, 2}});
        // 1.5 is not newer than 1.6 and is passed over, 1.7 is the first that is, and 2.0 comes
        // too late. The message therefore names 1.7 and not the highest version.
        const QByteArray firstNewerWins = versions({{1, 5, 0}, {1, 7, 0}, {2, 0, 0}});
        const QByteArray error = "<Versions><Error Message=\"Service closed for maintenance\"/></Versions>";

        QTest::newRow("newer, silent") << 200 << firstNewerWins << true << "information"
                                       << "A new version of Corvane is available (1.7)." << QString();
        QTest::newRow("newer, asked") << 200 << firstNewerWins << false << "information"
                                      << "A new version of Corvane is available (1.7)." << QString();
        QTest::newRow("newer patch") << 200 << versions({{1, 6, 1}}) << true << "information"
                                     << "available (1.6.1)." << QString();
        QTest::newRow("same and older, silent") << 200 << sameAndOlder << true << ""
                                                << "" << QString();
        QTest::newRow("same and older, asked")
            << 200 << sameAndOlder << false << "information" << latest << QString();
        QTest::newRow("older only, asked")
            << 200 << versions({{1, 5, 9}, {0, 9, 0}}) << false << "information" << latest << QString();
        // The major number "two" is read as 0, which makes this version 0.7.0. That is older than
        // 1.6, so the answer is the latest-version message and not an error.
        QTest::newRow("unreadable numbers count as 0")
            << 200
            << QByteArray("<Versions><Version Id=\"x\" Major=\"two\" Minor=\"7\" Patch=\"\"/></Versions>")
            << false << "information" << latest << QString();
        // With no version to judge, the check ends without a box even when the user asked for it.
        QTest::newRow("empty list, asked") << 200 << QByteArray("<Versions/>") << false << ""
                                           << "" << QString();
        // The body is read in spite of the error status, so the server's own words reach the user
        // and not a bare status number.
        QTest::newRow("error element 500") << 500 << error << false << "critical"
                                           << "Service closed for maintenance" + support << QString();
        QTest::newRow("error element 400") << 400 << error << false << "critical"
                                           << "Service closed for maintenance" + support << QString();
        // A silent check logs the reason alone; the advice to contact support belongs to the box.
        QTest::newRow("error element, silent") << 500 << error << true << ""
                                               << ""
                                               << "Update check failed: Service closed for maintenance";
        QTest::newRow("status 404") << 404 << QByteArray("not here") << false << "critical"
                                    << "Network error while accessing the server (404)." + support
                                    << QString();
        QTest::newRow("status 404, silent")
            << 404 << QByteArray("not here") << true << ""
            << ""
            << "Update check failed: Network error while accessing the server (404).";
        // Compare the 404 rows: neither body is XML, yet 404 is reported by its number, while for
        // 500 the body is tried and the parse failure is reported.
        QTest::newRow("status 500 not xml")
            << 500 << QByteArray("Internal error") << false << "critical"
            << "The server returned data which could not be parsed properly." + support << QString();
        QTest::newRow("malformed xml")
            << 200 << QByteArray("<Versions><Version Major=\"2\"") << false << "critical"
            << "The server returned data which could not be parsed properly." + support << QString();
        QTest::newRow("malformed xml, silent")
            << 200 << QByteArray("<Versions><Version Major=\"2\"") << true << ""
            << ""
            << "Update check failed: The server returned data which could not be parsed properly.";
        // However many lists or errors a reply holds, a check shows one box.
        QByteArray manyLists = "<Reply>";
        QByteArray manyErrors = "<Versions>";
        for (int i = 0; i < 200; ++i) {
            manyLists += "<Versions><Version Major=\"1\" Minor=\"8\"/></Versions>";
            manyErrors += "<Error Message=\"Service closed for maintenance\"/>";
        }
        QTest::newRow("many version lists") << 200 << manyLists + "</Reply>" << true << "information"
                                            << "available (1.8)." << QString();
        // replace() changes manyLists itself, so this row must stay below the one that needs the
        // 1.8 lists; that row already holds its own copy. Each 1.8 becomes 1.2, which is older
        // than 1.6.
        QTest::newRow("many version lists, latest")
            << 200 << manyLists.replace("Minor=\"8\"", "Minor=\"2\"") + "</Reply>" << false << "information"
            << latest << QString();
        QTest::newRow("many errors") << 500 << manyErrors + "</Versions>" << false << "critical"
                                     << "Service closed for maintenance" + support << QString();
        // The 11 characters taken off are the closing "</Versions>" tag. What stays is a complete
        // Error element followed by a broken tag, so the error already read must win over the
        // parse failure that comes after it.
        QTest::newRow("error, then cut off")
            << 500 << error.left(error.size() - 11) + "<Versions" << false << "critical"
            << "Service closed for maintenance" + support << QString();
        // The list is complete before the text breaks off, so its result stands and no parse error
        // is shown.
        QTest::newRow("result, then cut off")
            << 200 << QByteArray("<Reply><Versions><Version Major=\"1\" Minor=\"8\"/></Versions><Vers")
            << false << "information"
            << "available (1.8)." << QString();
        // Note carries a Message attribute just as Error does, but must not be taken for one.
        QTest::newRow("other elements ignored")
            << 200
            << QByteArray("<Reply><Note Message=\"x\"/><Versions><Version Major=\"1\" Minor=\"8\"/>"
                          "</Versions></Reply>")
            << true << "information"
            << "available (1.8)." << QString();
    }

    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(QString, logged);

        VersionServer server;
        server.status = status;
        server.body = body;
        m_platform.updateUrl = QUrl(QString("http://127.0.0.1:%1/Corvane/v1/Versions").arg(server.start()));
        ScriptedPrompts prompts;
        expectBox(&prompts, kind);

        {
            // The inner block ends the capture before the remaining checks, so that their output
            // goes to the test's own log again.
            LoggedLines log;
            runCheck(silent);
            QCOMPARE(log.lines(), logged.isEmpty() ? QStringList() : QStringList(logged));
        }

        VERIFY_PROMPTS_DONE(prompts);
        // One check must send exactly one request: no retry after an error status and no second
        // try after a bad body.
        QCOMPARE(server.requests.size(), 1);
        if (kind.isEmpty())
            return;
        // Rows without a box have left by now, since there would be no record to take here.
        const ScriptedPrompts::Record record = prompts.records().first();
        const bool result = kind == "information";
        // The result box is read as rich text because it holds a link; for the error box the
        // format is guessed from the text, as a message box left to itself would do.
        QVERIFY2(shownText(record.text, result).contains(shown), qPrintable(shownText(record.text, result)));
        if (result)
            QCOMPARE(record.details, QString(":/images/Corvane.png")); // the result box's picture
    }

    // The settings name the service; the version list is asked for at its
    // own path whatever path the address carries.
    void requestIsGetOfTheVersionList_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("full address") << "http://127.0.0.1:%1/Corvane/v1/Versions";
        QTest::newRow("service only") << "http://127.0.0.1:%1";
        QTest::newRow("other path") << "http://127.0.0.1:%1/updates/";
    }
    void requestIsGetOfTheVersionList()
    {
        QFETCH(QString, address);
        VersionServer server;
        server.body = versions({{1, 6, 0}});
        m_platform.updateUrl = QUrl(address.arg(server.start()));
        runCheck(true);
        QCOMPARE(server.requests.size(), 1);
        const QByteArray request = server.requests.first();
        QVERIFY2(request.startsWith("GET /Corvane/v1/Versions HTTP/1.1\r\n"), request.constData());
        // Header names may be written in either case, so the request is lowered before the search.
        QVERIFY(request.toLower().contains("content-type: application/octet-stream\r\n"));
    }

    void newerVersionMessageLinksTheDownloadPage()
    {
        VersionServer server;
        server.body = versions({{1, 7, 0}});
        m_platform.updateUrl = QUrl(QString("http://127.0.0.1:%1/Corvane/v1/Versions").arg(server.start()));
        // The spy catches the message with its tags, which a comparison of the visible text would
        // lose.
        QSignalSpy message(ModuleManager::instance(), &ModuleManager::showUpdatesDialogSignal);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Information, "Check for Updates");
        runCheck(true);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(message.size(), 1);
        QCOMPARE(message.first().first().toString(),
                 QString("A new version of Corvane is available (1.7).\nDownload it "
                         "<a href=\"https://www.corvane.example/download\">here</a> or visit <br/>"
                         "https://www.corvane.example/download"));
        // The box gets the message itself, shown as rich text.
        QCOMPARE(prompts.records().first().text, message.first().first().toString());
    }

    // The result box as the user sees it: the program's picture at 64 x 64,
    // the message as rich text (a link, no tags) and an OK button.
    void resultBoxShowsTheProgramPicture()
    {
        QCOMPARE(QPixmap(":/images/Corvane.png").isNull(), false);
        QString title, shown;
        QSize picture;
        Qt::TextFormat format = Qt::AutoText;
        // No scripted prompts here: a real modal box opens and nobody is there to close it. The
        // timer runs in the box's own event loop, so it has to be started before the signal is
        // emitted.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the box is touched, so that a later tick cannot find the same box
            // again. The values are copied out because they are needed after the box has closed.
            poll.stop();
            title = box->windowTitle();
            picture = box->iconPixmap().size();
            format = box->textFormat();
            // This is the object name Qt gives the text label inside a QMessageBox.
            const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            shown = label ? label->text() : QString();
            // Setting this variable to a folder saves a picture of the box there; without it
            // nothing is written.
            const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
            if (!folder.isEmpty())
                box->grab().save(QDir(folder).filePath("update-result.png"));
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(20);
        emit ModuleManager::instance()->showUpdatesDialogSignal(
            "A new version of Corvane is available (1.7).\nDownload it <a href=\"https://x.example\">here</a> "
            "or visit <br/>https://x.example");
        // The title is filled in the same timer call as the other values, so once it is set and
        // the box is closed they can all be compared.
        QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 10000);
        QCOMPARE(title, QString("Check for Updates"));
        QCOMPARE(picture, QSize(64, 64));
        QCOMPARE(format, Qt::RichText);
        QVERIFY(!shownText(shown, true).contains("<a href"));
    }

    // A server message is shown as the server wrote it, never as markup.
    void serverTextIsPlainText()
    {
        VersionServer server;
        server.status = 500;
        // The XML reader turns the entities back into real tags, so the program receives
        // <b>Moved</b> and a link as the message text.
        server.body = "<Versions><Error Message=\"&lt;b&gt;Moved&lt;/b&gt; &lt;a "
                      "href='http://evil'&gt;click&lt;/a&gt;\"/>"
                      "</Versions>";
        m_platform.updateUrl = QUrl(QString("http://127.0.0.1:%1/Corvane/v1/Versions").arg(server.start()));
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Critical, "Error");
        runCheck(false);
        VERIFY_PROMPTS_DONE(prompts);
        // If the text were handed to the box as it came, it would be guessed to be HTML and shown
        // as "Moved click", without the tags, and this comparison would fail.
        QVERIFY2(shownText(prompts.records().first().text)
                     .startsWith("<b>Moved</b> <a href='http://evil'>click</a>"),
                 qPrintable(prompts.records().first().text));
    }

    void debugElementGoesToTheLog()
    {
        VersionServer server;
        server.body = "<Versions><Debug Message=\"slow database\" Path=\"/srv/versions\"/></Versions>";
        m_platform.updateUrl = QUrl(QString("http://127.0.0.1:%1/Corvane/v1/Versions").arg(server.start()));
        ScriptedPrompts prompts;
        // Must be announced before the check runs. The test library also fails the function when
        // the message does not come, so this line is the actual test; capturing the log with
        // LoggedLines would keep the message from it.
        QTest::ignoreMessage(QtDebugMsg, "Update server: slow database /srv/versions");
        runCheck(false);
        VERIFY_PROMPTS_DONE(prompts);
    }

    void noAnswer_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("asked") << false;
        QTest::newRow("silent") << true;
    }

    // A closed port: nobody answers.
    void noAnswer()
    {
        QFETCH(bool, silent);
        m_platform.updateUrl = QUrl(QString("http://127.0.0.1:%1/Corvane/v1/Versions").arg(closedPort()));
        ScriptedPrompts prompts;
        if (!silent)
            prompts.expect(Prompts::Kind::Critical, "Error");
        // Both kinds of check are captured: the silent one must log its single line, the asked one
        // must leave the log empty because the box already tells the user.
        LoggedLines log;
        runCheck(silent);
        VERIFY_PROMPTS_DONE(prompts);
        // A start without a network says so in one line.
        QCOMPARE(log.lines(),
                 silent ? QStringList("Update check failed: Connection refused") : QStringList());
        if (!silent) {
            const QString text = prompts.records().first().text;
            QVERIFY2(text.contains("cannot be reached") &&
                         text.contains("Do you have an active internet connection?") &&
                         text.endsWith("please contact support@corvane.example."),
                     qPrintable(text));
        }
    }

    // The program started where the update service cannot be reached (as on
    // a machine without a network) writes one line about it, and nothing
    // else.
    void offlineStartWritesOneLine()
    {
        // The child process cannot see this test's platform object, so the address goes through
        // the settings. The temporary object writes them out when it is destroyed, which is before
        // the program starts.
        QSettings("Qelt / Brenvik", "Corvane")
            .setValue("UpdateCheck/Url", QString("http://127.0.0.1:%1").arg(closedPort()));
        // The toolkit's folder of a desktop session, which a test run may lack.
        QTemporaryDir runtime;
        // Qt warns on the error output when others have access to this folder, and one such line
        // would break the exact comparison at the end.
        QVERIFY(
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CORVANE_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        program.setReadChannel(QProcess::StandardError);
        // The program built with the sanitizers starts in minutes on a busy
        // machine: the wait ends once the check has written a line, or at
        // once when the program exits.
        QByteArray said;
        // The text alone is not enough: output arrives in pieces, so the line counts only once its
        // line break has come too.
        const auto checked = [&] {
            const int at = said.indexOf("Update check");
            return at >= 0 && said.indexOf('\n', at) >= 0;
        };
        QElapsedTimer waited;
        waited.start();
        // Gives up after 8 minutes (480000 ms). Each turn waits at most 250 ms for output, so the
        // exit of the program and the time limit are noticed soon.
        while (program.state() == QProcess::Running && !checked() && waited.elapsed() < 480000) {
            program.waitForReadyRead(250);
            said += program.readAllStandardError();
        }
        // A program that wrote the right line and then ended by itself still fails here.
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
        // Fetches what was written between the last read and the kill, so that an extra line after
        // the expected one is not missed.
        said += program.readAllStandardError();
        // What the test's platform without a display says of the windows it
        // cannot place is no line a user meets.
        QStringList lines = QString::fromUtf8(said).split('\n', Qt::SkipEmptyParts);
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString& line) {
                                       return line.startsWith(QLatin1String("This plugin does not support "));
                                   }),
                    lines.end());
        QVERIFY2(lines == QStringList("Update check failed: Connection refused"), qPrintable(lines.join('\n')));
    }

    // A check keeps at most a megabyte of the answer and ends after a minute
    // (shortened here); past either it fails as an unreachable service does.
    // An answer that comes a byte at a time never lets the transfer stall.
    void replyIsBounded_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("checkMs");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("kind"); // "", "information" or "critical"
        // The promised megabyte; a check time of 0 keeps the limits a check
        // has in use, so that these rows test the program's own.
        const int cap = PromisedReplyBytes;
        // The limit is inclusive: 1048576 bytes are still read and give a result, one byte more
        // fails the check.
        QTest::newRow("at the cap") << cap << false << 0 << 0 << false << "information";
        QTest::newRow("over the cap, asked") << cap + 1 << false << 0 << 0 << false << "critical";
        QTest::newRow("over the cap, silent") << cap + 1 << false << 0 << 0 << true << "";
        QTest::newRow("endless, asked") << 0 << true << 0 << 0 << false << "critical";
        QTest::newRow("endless, silent") << 0 << true << 0 << 0 << true << "";
        // One byte every 20 ms makes about 50 bytes in the 1000 ms allowed, far from a megabyte,
        // so only the time limit can end these rows.
        QTest::newRow("slow, asked") << 0 << true << 20 << 1000 << false << "critical";
        QTest::newRow("slow, silent") << 0 << true << 20 << 1000 << true << "";
    }

    void replyIsBounded()
    {
        QFETCH(int, length);
        QFETCH(bool, endless);
        QFETCH(int, pauseMs);
        QFETCH(int, checkMs);
        QFETCH(bool, silent);
        QFETCH(QString, kind);
        VersionServer server;
        server.body = versions({{1, 7, 0}});
        // Spaces after the closing tag keep the XML well formed, so the size is the only thing
        // that can make a padded reply fail. For length 0 the difference is negative and qMax
        // turns it into no padding.
        server.body += QByteArray(qMax(0, length - server.body.size()), ' ');
        server.endless = endless;
        server.pauseMs = pauseMs;
        m_platform.updateUrl = QUrl(QString("http://127.0.0.1:%1/Corvane/v1/Versions").arg(server.start()));
        ScriptedPrompts prompts;
        expectBox(&prompts, kind);
        // Only the time is shortened; the byte limit keeps its promised value.
        if (checkMs > 0)
            ModuleManager::instance()->setLimits(PromisedReplyBytes, checkMs);
        LoggedLines log;
        runCheck(silent);
        // Done before the comparisons, because a failed one leaves the function at once and the
        // short limit would then hold for the tests that follow.
        ModuleManager::instance()->restoreLimits();
        // The start-up check keeps its failure in one line of the log.
        const QStringList expected =
            kind.isEmpty() ? QStringList("Update check failed: The answer was too long or too slow.") : QStringList();
        QVERIFY2(log.lines() == expected, qPrintable(log.lines().join('\n')));
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(server.requests.size(), 1);
        // Silent rows show no box, so there is no record whose text could be read.
        const QString shown = kind.isEmpty() ? QString() : prompts.records().first().text;
        QVERIFY2(shown.contains(kind == "critical" ? "cannot be reached"
                                : kind.isEmpty()   ? ""
                                                   : "(1.7)"),
                 qPrintable(shown));
    }

    // A check that goes on lasts a minute at the most: the limit in use is
    // the promised one, and when it runs out the check fails as an
    // unreachable service does.
    void checkLastsAMinuteAtMost()
    {
        VersionServer server;
        server.body = versions({{1, 7, 0}});
        server.endless = true;
        server.pauseMs = 20;
        m_platform.updateUrl = QUrl(QString("http://127.0.0.1:%1/Corvane/v1/Versions").arg(server.start()));
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Critical, "Error");
        QSignalSpy finished(ModuleManager::instance(), &ModuleManager::checkFinished);
        ModuleManager::instance()->checkForUpdates(false);
        QTimer* limit = nullptr;
        // The timer is found by its object name and stored within the condition, so the loop goes
        // on until the request has arrived and the timer exists.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests.size() == 1 &&
                                     (limit = ModuleManager::instance()->findChild<QTimer*>("checkLimit")),
                                 10000);
        QVERIFY(limit->isActive());
        QVERIFY(limit->isSingleShot());
        QCOMPARE(limit->interval(), 60 * 1000);
        // Shows that the check was still going on, so that its end can be put down to the limit.
        QVERIFY(finished.isEmpty());
        // Starts the same timer again with no delay, so the program's own timeout handling runs on
        // the next turn of the loop instead of after 60 seconds.
        limit->start(0); // the minute passes
        QVERIFY(finished.wait(20000));
        QCoreApplication::processEvents();
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(prompts.records().first().text.contains("cannot be reached"));
    }

    void switchedOff_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("asked") << false;
        QTest::newRow("silent") << true;
    }

    void switchedOff()
    {
        QFETCH(bool, silent);
        VersionServer server;
        // 9.0.0 would be newer than the running version, so a check that did ask the server would
        // find something to report.
        server.body = versions({{9, 0, 0}});
        m_platform.updateUrl = QUrl(QString("http://127.0.0.1:%1/Corvane/v1/Versions").arg(server.start()));
        m_platform.updateEnabled = false;
        ScriptedPrompts prompts;
        if (!silent)
            prompts.expect(Prompts::Kind::Information, "Check for Updates");
        runCheck(silent);
        // Gives a request sent by mistake time to arrive before the empty list is taken as proof.
        QTest::qWait(200);
        // Put back before the first comparison, which could leave the function early.
        m_platform.updateEnabled = true;
        VERIFY_PROMPTS_DONE(prompts);
        QVERIFY(server.requests.isEmpty());
        if (!silent)
            QVERIFY(prompts.records().first().text.contains("switched off"));
    }

    // TLS: a certificate nobody vouches for is refused; once trusted, the same
    // server is read.
    void certificateIsVerified()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS library");
        const QString openssl = QStandardPaths::findExecutable("openssl");
        if (openssl.isEmpty())
            QSKIP("openssl not installed");
        QTemporaryDir dir;
        QProcess make;
        make.start(openssl,
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem"), "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        QVERIFY(make.waitForFinished(30000));
        QCOMPARE(make.exitCode(), 0);
        QFile certFile(dir.filePath("cert.pem")), keyFile(dir.filePath("key.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));

        VersionServer server;
        server.certificate = QSslCertificate(&certFile, QSsl::Pem);
        server.key = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
        // Stops here if either file could not be read: with a null certificate the server would
        // speak plain HTTP to an https address.
        QVERIFY(!server.certificate.isNull() && !server.key.isNull());
        server.body = versions({{1, 7, 0}});
        m_platform.updateUrl = QUrl(QString("https://127.0.0.1:%1/Corvane/v1/Versions").arg(server.start()));

        {
            ScriptedPrompts prompts;
            prompts.expect(Prompts::Kind::Critical, "Error");
            // The warning has to come, or the function fails. The silent check below is captured
            // by LoggedLines instead, as its log is compared line by line.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("TLS error"));
            runCheck(false);
            VERIFY_PROMPTS_DONE(prompts);
            QVERIFY2(prompts.records().first().text.contains("could not be verified"),
                     qPrintable(prompts.records().first().text));
            // The refusal happens in the handshake, before any HTTP is sent, so the server must
            // not have seen a request.
            QVERIFY(server.requests.isEmpty());
        }
        {
            // The start-up check says why in its one line.
            LoggedLines log;
            runCheck(true);
            QVERIFY2(log.lines().size() == 1 && log.lines().first().startsWith("Update check failed: ") &&
                         log.lines().first().contains("self-signed"),
                     qPrintable(log.lines().join('\n')));
            QVERIFY(server.requests.isEmpty());
        }

        // A fresh server (port), so that no connection of the refused attempt is reused.
        VersionServer trusted;
        trusted.certificate = server.certificate;
        trusted.key = server.key;
        trusted.body = server.body;
        m_platform.updateUrl = QUrl(QString("https://127.0.0.1:%1/Corvane/v1/Versions").arg(trusted.start()));
        // The default configuration holds for the whole process. The original is kept and set
        // again right after the check, ahead of the comparisons, so that later connections do not
        // trust the test certificate.
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = original;
        trusting.addCaCertificate(server.certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
        ScriptedPrompts prompts;
        prompts.expect(Prompts::Kind::Information, "Check for Updates");
        runCheck(false);
        QSslConfiguration::setDefaultConfiguration(original);
        VERIFY_PROMPTS_DONE(prompts);
        // The certificate is the same as before and only the trust has changed, so this one
        // request shows that trust alone decided the refusal.
        QCOMPARE(trusted.requests.size(), 1);
        QVERIFY(prompts.records().first().text.contains("(1.7)"));
    }

    // A patch number of 0 is left out of the text, while a minor number of 0 stays: 1.6.0 becomes
    // "1.6" and 2.0.0 becomes "2.0".
    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("patch");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("newer");
        QTest::newRow("running") << 1 << 6 << 0 << "1.6" << false;
        QTest::newRow("patch") << 1 << 6 << 1 << "1.6.1" << true;
        QTest::newRow("minor") << 1 << 7 << 0 << "1.7" << true;
        QTest::newRow("major") << 2 << 0 << 0 << "2.0" << true;
        // The numbers count from left to right: 5 is below 6, so the patch number 9 no longer
        // matters. In the next row the major number 0 settles it in the same way.
        QTest::newRow("older minor, higher patch") << 1 << 5 << 9 << "1.5.9" << false;
        QTest::newRow("major 0") << 0 << 99 << 99 << "0.99.99" << false;
    }

    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, patch);
        QFETCH(QString, text);
        QFETCH(bool, newer);
        QCOMPARE(ModuleManager::versionText(major, minor, patch), text);
        QCOMPARE(ModuleManager::isNewer(major, minor, patch), newer);
    }
};

// The include after this line brings in what moc generates for the Q_OBJECT classes; it is needed
// because they are declared in a source file and not in a header.
CORVANE_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
