/*
 * Exercises the Xml base class through small subclasses that write themselves with stream() and
 * read themselves back through parseElement(). Parsing starts at a device, runs through the
 * handlers with elementStack tracking the open elements, and passes to a child object when a
 * handler gives it the result of extract(). The tests cover escaping, number and date text,
 * indentation, handler order, nesting, broken input and copying. Date tests also depend on the
 * global format strings, which have to be set before anything is written or read.
 */
#include "Globals.h"
#include "TestMain.h"
#include "Xml.h"

#include <QBuffer>
#include <QTemporaryFile>

namespace {

// A child object: one element with a text, an integer, a double and a flag,
// read "always" for the text and "when present" for the numbers.
class Leaf : public Xml
{
public:
    QString text = "default";
    int count = 7;
    double value = 1.5;
    bool flag = true;
    // Appended to on each element and not cleared by a parse, so its length shows how many
    // elements this object was given.
    QStringList seen;

    QString stream() override
    {
        return "<Leaf" + attribute("Text", text) + attribute("Count", count) + attribute("Value", value) +
               attribute("Flag", flag) + "/>\n";
    }
    bool parseElement(QString name, QXmlStreamAttributes attributes) override
    {
        seen.append(name);
        // The stack already contains the element being handled, so size 1 means the root of what
        // this object parses. A Leaf nested inside another is recorded in seen but cannot
        // overwrite the fields.
        if (name == "Leaf" && elementStack.size() == 1) {
            text = readText(attributes, "Text");
            readPresent(attributes, "Count", &count);
            readPresent(attributes, "Value", &value);
            readPresent(attributes, "Flag", &flag);
        }
        return true;
    }
};

// A parent holding two children, each handed its own sub-tree.
class Parent : public Xml
{
public:
    QString title;
    Leaf first, second;
    // Counts across parses and is not reset, so each test starts with a fresh Parent.
    int leavesSeen = 0;

    QString stream() override
    {
        return "<Parent" + attribute("Title", title) + ">\n" + first.streamIndented("  ") +
               second.streamIndented("  ") + "</Parent>\n";
    }
    bool parseElement(QString name, QXmlStreamAttributes attributes) override
    {
        if (name == "Parent")
            title = readText(attributes, "Title");
        else if (name == "Leaf") {
            // The post-increment sends the first Leaf to first and any later one to second; a
            // third would overwrite second.
            Leaf& leaf = leavesSeen++ == 0 ? first : second;
            leaf.parse(extract(name));
        }
        return true;
    }
};

// Records start and end elements as they reach the handlers.
class Recorder : public Xml
{
public:
    QStringList events;
    QString stream() override { return QString(); }
    bool parseElement(QString name, QXmlStreamAttributes) override
    {
        // Joining the stack records the path as well as the name, so an element left unpopped
        // would show up in the paths of its later siblings.
        events.append("+" + name + ":" + elementStack.join('/'));
        return true;
    }
    bool parseEndElement(QString name, QXmlStreamAttributes) override
    {
        events.append("-" + name);
        return true;
    }
};

// Extracts every element named "Box" and lets a recorder read it.
class BoxHolder : public Xml
{
public:
    Recorder child;
    bool childResult = false;
    QString stream() override { return QString(); }
    bool parseElement(QString name, QXmlStreamAttributes) override
    {
        // Size 2 limits extraction to direct children of the root. A Box deeper down belongs to
        // the sub-tree already given to the child.
        if (name == "Box" && elementStack.size() == 2)
            childResult = child.parse(extract(name));
        return true;
    }
};

// A stored date-time, read as every element of a project reads one.
class Stamp : public Xml
{
public:
    QDateTime when;
    QString stream() override
    {
        return "<Stamp" + attribute("When", when) + passAttribute("When", when) + "/>\n";
    }
    bool parseElement(QString name, QXmlStreamAttributes attributes) override
    {
        if (name == "Stamp")
            readPresent(attributes, "When", &when);
        return true;
    }
};

// The buffer lives only for this call, so parse() has to finish reading before it returns. The
// result is passed on unchanged for the caller to check.
bool parseText(Xml& xml, const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return xml.parse(&buffer);
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table that QFETCH
// reads in the slot of the same name, row by row.
class TestXml : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Fagus sylvatica" << "Fagus sylvatica";
        // The ampersand has to be replaced before the others. If < went first, a<b&c would become
        // a&lt;b&c and then a&amp;lt;b&amp;c.
        QTest::newRow("ampersand first") << "a<b&c" << "a&lt;b&amp;c";
        // Reading back has to resolve &amp; last, otherwise &amp;lt; would turn into &lt; and then
        // into <.
        QTest::newRow("entity typed by user") << "&lt;" << "&amp;lt;";
        QTest::newRow("quotes") << "\"north\" 'south'" << "&quot;north&quot; &apos;south&apos;";
        QTest::newRow("greater") << "x>1" << "x&gt;1";
        // An XML reader normalises a raw newline or tab in an attribute value to a space, so these
        // characters are stored as markers.
        QTest::newRow("newline") << "a\nb" << "a;nl;b";
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << "a;ls;b";
        QTest::newRow("tab") << "a\tb" << "a;tab;b";
        // Only a complete marker is special; a lone semicolon passes through both ways.
        QTest::newRow("semicolon kept") << "a;b" << "a;b";
        QTest::newRow("empty") << "" << "";
    }
    void escapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QCOMPARE(Xml::stringToXmlString(text), stored);
        QCOMPARE(Xml::xmlStringToString(stored), text);
    }

    void unescapeActsOnDecodedText_data()
    {
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<QString>("value");
        // The reader has already resolved the entities; what stands literally
        // in the decoded value is decoded once more.
        QTest::newRow("literal lt") << "&lt;" << "<";
        QTest::newRow("literal tab marker") << "a;tab;b" << "a\tb";
        QTest::newRow("literal nl marker") << ";nl;" << "\n";
    }
    void unescapeActsOnDecodedText()
    {
        QFETCH(QString, decoded);
        QFETCH(QString, value);
        QCOMPARE(Xml::xmlStringToString(decoded), value);
    }

    void everySpecialCharacterSurvivesAFile()
    {
        Parent parent;
        parent.title = QString("T & <b> \"q\" 'a'\n\t") + QChar(0x2028) + "; end";
        parent.first.text = "line1\nline2\ttab & <x> \"y\"";
        parent.second.text = QString::fromUtf8("Kiefer \xc3\xa4\xc3\xb6 \xe2\x82\xac");
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(parent.stream().toUtf8());
        // Writing leaves the position at the end of the file, and parsing starts from the current
        // position.
        file.seek(0);
        Parent read;
        QVERIFY2(read.parse(&file), qPrintable(read.errorString()));
        QCOMPARE(read.title, parent.title);
        QCOMPARE(read.first.text, parent.first.text);
        QCOMPARE(read.second.text, parent.second.text);
    }

    void parentHandsEachChildItsSubTree()
    {
        // The second Leaf lacks Text and Flag, has a Count that is no number and a Value beyond
        // the range of a double, so each fallback is met once.
        const QByteArray text = "<Parent Title=\"P\">\n"
                                "  <Leaf Text=\"one\" Count=\"3\" Value=\"2.25\" Flag=\"0\"/>\n"
                                "  <Leaf Count=\"x\" Value=\"1e999\"/>\n"
                                "</Parent>\n";
        Parent parent;
        QVERIFY(parseText(parent, text));
        QCOMPARE(parent.title, QString("P"));
        QCOMPARE(parent.first.text, QString("one"));
        QCOMPARE(parent.first.count, 3);
        QCOMPARE(parent.first.value, 2.25);
        QCOMPARE(parent.first.flag, false);
        // Read always: missing text is empty. Read when present: missing
        // keeps the default, unparsable reads 0.
        QCOMPARE(parent.second.text, QString());
        QCOMPARE(parent.second.count, 0);
        QCOMPARE(parent.second.value, 0.0); // overflow does not convert: 0
        QCOMPARE(parent.second.flag, true);
        // One entry shows that the child met its own element once and nothing of its sibling or
        // parent.
        QCOMPARE(parent.first.seen, QStringList{"Leaf"});
    }

    void streamWritesTheConventions()
    {
        Leaf leaf;
        leaf.text = "a\"b";
        // Numbers are written with six significant digits, so 1234567 is stored as 1.23457e+06 and
        // the last digit is lost.
        leaf.value = 1234567.0;
        QCOMPARE(leaf.stream(), QString("<Leaf Text=\"a&quot;b\" Count=\"7\" Value=\"1.23457e+06\" Flag=\"1\"/>\n"));
        Parent parent;
        // Index 0 is the opening Parent line, so index 1 is the first child with its two-space
        // indent.
        QCOMPARE(parent.stream().split('\n').at(1), QString("  <Leaf Text=\"default\" Count=\"7\" Value=\"1.5\" Flag=\"1\"/>"));
        QCOMPARE(Xml::numberText(0.1234567), QString("0.123457"));
        QCOMPARE(Xml::numberText(-1e307), QString("-1e+307"));
    }

    void streamIndented()
    {
        class Text : public Xml
        {
        public:
            QString text;
            QString stream() override { return text; }
            bool parseElement(QString, QXmlStreamAttributes) override { return true; }
        } t;
        // The empty line is dropped, the line of two spaces is kept and grows to four, and the
        // last line gains a newline it did not have.
        t.text = "<A>\n\n  \n</A>";
        QCOMPARE(t.streamIndented("  "), QString("  <A>\n    \n  </A>\n"));
        t.text = "\n\n";
        QCOMPARE(t.streamIndented("  "), QString());
    }

    void elementsArePushedAndPoppedOnce()
    {
        Recorder recorder;
        // Unknown is reported like any other element and its children are still visited, because
        // the handler returned true.
        QVERIFY(parseText(recorder, "<A><B><C/></B><Unknown><D/></Unknown></A>"));
        QCOMPARE(recorder.events, QStringList({"+A:A", "+B:A/B", "+C:A/B/C", "-C", "-B", "+Unknown:A/Unknown",
                                              "+D:A/Unknown/D", "-D", "-Unknown", "-A"}));
    }

    void nestedElementOfTheSameNameIsExtractedWhole()
    {
        BoxHolder holder;
        // Extraction has to match nested tags of the same name. Stopping at the first closing Box
        // would lose Tail, and running past the outer one would take in After.
        QVERIFY(parseText(holder, "<Root><Box id=\"1\"><Box id=\"2\"><Item/></Box><Tail/></Box><After/></Root>"));
        QVERIFY(holder.childResult);
        // Paths begin at Box rather than Root/Box because the child keeps its own stack.
        QCOMPARE(holder.child.events,
                 QStringList({"+Box:Box", "+Box:Box/Box", "+Item:Box/Box/Item", "-Item", "-Box", "+Tail:Box/Tail",
                              "-Tail", "-Box"}));
    }

    // Each row is malformed or ends too early, and has to give both a false result and an error
    // message.
    void badDocuments_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("Date,Time,Value\n1,2,3\n");
        // Every child is complete here; only the closing tag of the root is absent.
        QTest::newRow("truncated between elements") << QByteArray("<Parent Title=\"x\">\n  <Leaf/>\n");
        QTest::newRow("cut inside a child") << QByteArray("<Parent>\n  <Leaf Text=\"a\"><Inner");
        QTest::newRow("cut inside an attribute") << QByteArray("<Parent Title=\"x");
        QTest::newRow("mismatched tags") << QByteArray("<Parent><Leaf></Parent>");
        // The explicit length keeps the bytes from the embedded zero onwards; without it the array
        // would end after four.
        QTest::newRow("binary") << QByteArray("\xff\xef\xcd\xab\x00\x01\x02", 7);
    }
    void badDocuments()
    {
        QFETCH(QByteArray, text);
        Parent parent;
        QVERIFY(!parseText(parent, text));
        QVERIFY(!parent.errorString().isEmpty());
    }

    void cutInsideAnExtractedChildLeavesItUnread()
    {
        BoxHolder holder;
        // The first Item is complete, yet the child must see no events at all, not even that one.
        QVERIFY(!parseText(holder, "<Root><Box><Item a=\"1\"/><Item"));
        QVERIFY(!holder.childResult);
        QVERIFY(holder.child.events.isEmpty());
    }

    void nullDeviceFails()
    {
        Leaf leaf;
        QVERIFY(!leaf.parse(nullptr));
    }

    void copiesGetTheirOwnReader()
    {
        Leaf a;
        a.text = "source";
        QVERIFY(parseText(a, "<Leaf Text=\"x\" Count=\"2\"/>"));
        Leaf b(a);
        QCOMPARE(b.text, QString("x"));
        // The copy is taken from an object that has already read to the end of a document, and it
        // must still be able to parse a new one without changing its source.
        QVERIFY(parseText(b, "<Leaf Text=\"y\"/>"));
        QCOMPARE(b.text, QString("y"));
        QCOMPARE(a.text, QString("x"));
        Leaf c;
        c = a;
        QCOMPARE(c.count, 2);
        QVERIFY(parseText(c, "<Leaf Text=\"z\"/>"));
        Leaf& self = c;
        // Self-assignment has to keep the data and leave a working reader, which the parse after
        // it confirms.
        c = self;
        QCOMPARE(c.text, QString("z"));
        QVERIFY(parseText(c, "<Leaf Text=\"w\"/>"));
    }

    void datesKeepTheirSeconds()
    {
        const QDateTime when(QDate(2024, 3, 30), QTime(2, 30, 59));
        // Writing and reading both use these globals, so stream() and the parse that follows must
        // run under the same formats.
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
        QCOMPARE(Xml::dateTimeToString(when), QString("30/03/2024 02:30:59"));
        Stamp stamp;
        stamp.when = when;
        Stamp reopened;
        QVERIFY(parseText(reopened, stamp.stream().toUtf8()));
        QCOMPARE(reopened.when.time(), when.time());
        QCOMPARE(Xml::stringToDate("01/07/2019"), QDate(2019, 7, 1));
        // Files written with two-digit years.
        g_fileDateFormat = "d/M/yy";
        // Qt by itself reads a two-digit year as 19xx, which would give 1919 here; the expected
        // result is 2019.
        QCOMPARE(Xml::stringToDate("1/7/19"), QDate(2019, 7, 1));
        // A short time with AM and PM reads whatever the system's own words for them.
        g_fileTimeFormat = "h:mm AP";
        // The same Stamp is parsed a second time, and 2:30 PM has to replace the earlier value
        // with 14:30.
        QVERIFY(parseText(reopened, "<Stamp When=\"1/7/19 2:30 PM\"/>"));
        QCOMPARE(reopened.when, QDateTime(QDate(2019, 7, 1), QTime(14, 30)));
        // The formats are shared by the whole process, so the project ones are put back for
        // whatever runs next.
        g_fileTimeFormat = ProjectTimeFormat;
        g_fileDateFormat = ProjectDateFormat;
        QVERIFY(!Xml::stringToDate("nonsense").isValid());
    }
};

// The include after this brings in the meta-object code for TestXml, needed because a Q_OBJECT
// class is defined in a .cpp file.
CORVANE_TEST_MAIN(TestXml)
#include "tst_xml.moc"
