/*
 * Answers the program's prompts from a queue that the test fills beforehand, so no dialog opens.
 * The expect functions append answers, and each prompt override passes its kind and wording to
 * take(), which records the prompt and hands out the first answer if it fits. A prompt that does
 * not fit is noted as unexpected and gets a cancelled or unchanged result, so the code under test
 * runs on and the test can check the notes afterwards.
 */
#include "ScriptedPrompts.h"

#include "Progress.h"

namespace {
const char* kindName(Prompts::Kind kind)
{
    // Indexed by the enum's value, so the order must match Prompts::Kind and a new kind needs a
    // name here.
    static const char* const names[] = {"critical", "warning", "information", "question", "open file",
                                        "open files", "save file", "folder", "text", "integer",
                                        "double", "item", "colour"};
    return names[int(kind)];
}
} // namespace

ScriptedPrompts::ScriptedPrompts() { Prompts::setInstance(this); }

// Leaves no instance set, even where another one was installed before this one.
ScriptedPrompts::~ScriptedPrompts() { Prompts::setInstance(nullptr); }

// An empty titleContains fits any title. Returning the object lets a test chain its answers in the
// order the prompts will come.
ScriptedPrompts& ScriptedPrompts::expect(Kind kind, const QString& titleContains, Button button)
{
    Answer answer;
    answer.kind = kind;
    answer.titleContains = titleContains;
    answer.button = button;
    m_answers.append(answer);
    return *this;
}

// For the kinds that read a single path: open file, save file and folder. No title is set, so any
// caption fits.
ScriptedPrompts& ScriptedPrompts::expectFile(Kind kind, const QString& path)
{
    Answer answer;
    answer.kind = kind;
    answer.text = path;
    m_answers.append(answer);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::expectFiles(const QStringList& paths)
{
    Answer answer;
    answer.kind = Kind::OpenFiles;
    answer.texts = paths;
    m_answers.append(answer);
    return *this;
}

// With ok false the prompt still returns the text, but reports through its ok flag that the user
// declined.
ScriptedPrompts& ScriptedPrompts::expectText(Kind kind, const QString& text, bool ok)
{
    Answer answer;
    answer.kind = kind;
    answer.text = text;
    answer.ok = ok;
    m_answers.append(answer);
    return *this;
}

// Held as a double for both number kinds; integer() cuts the fraction off, so 2.7 is returned as
// 2.
ScriptedPrompts& ScriptedPrompts::expectNumber(Kind kind, double number, bool ok)
{
    Answer answer;
    answer.kind = kind;
    answer.number = number;
    answer.ok = ok;
    m_answers.append(answer);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::expectColour(const QColor& colour)
{
    Answer answer;
    answer.kind = Kind::Colour;
    answer.colour = colour;
    m_answers.append(answer);
    return *this;
}

// Includes prompts that had no fitting answer. What the text is depends on the kind: the message,
// the starting folder of a file prompt or the label of an input.
QStringList ScriptedPrompts::texts(Kind kind) const
{
    QStringList result;
    for (const Record& record : m_records)
        if (record.kind == kind)
            result.append(record.text);
    return result;
}

// Drops answers not yet used along with the logs; the object stays installed.
void ScriptedPrompts::clear()
{
    m_answers.clear();
    m_records.clear();
    m_unexpected.clear();
}

bool ScriptedPrompts::take(Kind kind, const QString& title, const QString& text, const QString& details,
                           Answer* answer, Buttons buttons, Button defaultButton)
{
    // Recorded before any matching, so each call adds exactly one record, answered or not.
    m_records.append({kind, title, text, details, buttons, defaultButton});
    // The program's prompts never show over its progress dialogs.
    if (Progress::openCount() > 0)
        m_unexpected.append(QStringLiteral("%1 \"%2\" shown over an open progress").arg(kindName(kind), title));
    // Only the first answer is compared, which makes the order of prompts part of the test. With a
    // question and then a save file queued, a warning is unexpected and leaves both in place, and
    // a save file prompt coming next is unexpected too, because the question is still first.
    if (!m_answers.isEmpty() && m_answers.first().kind == kind &&
        (m_answers.first().titleContains.isEmpty() || title.contains(m_answers.first().titleContains))) {
        *answer = m_answers.takeFirst();
        return true;
    }
    m_unexpected.append(QStringLiteral("%1 \"%2\": %3").arg(kindName(kind), title, text));
    return false;
}

// Defines one message prompt. Without a fitting answer it returns Cancel, whichever buttons were
// offered.
#define MESSAGE_PROMPT(function, kindValue)                                                                   \
    Prompts::Button ScriptedPrompts::function(const QString& title, const QString& text,                    \
                                              const QString& details, Buttons buttons, Button defaultButton) \
    {                                                                                                         \
        Answer answer;                                                                                        \
        return take(kindValue, title, text, details, &answer, buttons, defaultButton) ? answer.button         \
                                                                                       : Cancel;              \
    }

MESSAGE_PROMPT(critical, Kind::Critical)
MESSAGE_PROMPT(warning, Kind::Warning)
MESSAGE_PROMPT(information, Kind::Information)

Prompts::Button ScriptedPrompts::question(const QString& title, const QString& text, Buttons buttons,
                                          Button defaultButton)
{
    Answer answer;
    return take(Kind::Question, title, text, QString(), &answer, buttons, defaultButton) ? answer.button
                                                                                          : Cancel;
}

Prompts::Button ScriptedPrompts::notice(const QString& title, const QString& richText, const QString& iconPath)
{
    Answer answer;
    // Shares its kind with information(), so it is scripted as Kind::Information; the icon's path
    // is recorded as the details.
    return take(Kind::Information, title, richText, iconPath, &answer) ? answer.button : Cancel;
}

QString ScriptedPrompts::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    Answer answer;
    // For the file prompts the caption is matched as the title, the folder is recorded as the text
    // and the filter as the details. An empty name means cancelled.
    return take(Kind::OpenFile, caption, dir, filter, &answer) ? answer.text : QString();
}

QStringList ScriptedPrompts::openFileNames(const QString& caption, const QString& dir, const QString& filter)
{
    Answer answer;
    return take(Kind::OpenFiles, caption, dir, filter, &answer) ? answer.texts : QStringList();
}

QString ScriptedPrompts::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    Answer answer;
    const bool taken = take(Kind::SaveFile, caption, dir, filter, &answer);
    // take() has just appended this prompt's record even if nothing fitted, so last() is valid and
    // is the right one.
    m_records.last().asksBeforeReplacing = true;
    return taken ? answer.text : QString();
}

QString ScriptedPrompts::saveFileNameAskingNothing(const QString& caption, const QString& dir,
                                                   const QString& filter)
{
    Answer answer;
    // Same kind as saveFileName(), so the same answers fit; only the record's asksBeforeReplacing,
    // not set here, tells the two apart.
    return take(Kind::SaveFile, caption, dir, filter, &answer) ? answer.text : QString();
}

QString ScriptedPrompts::existingFolder(const QString& caption, const QString& dir)
{
    Answer answer;
    return take(Kind::Folder, caption, dir, QString(), &answer) ? answer.text : QString();
}

QString ScriptedPrompts::text(const QString& title, const QString& label, const QString& value, bool* ok)
{
    Answer answer;
    const bool taken = take(Kind::Text, title, label, value, &answer);
    // The caller may pass a null ok. An unexpected prompt counts as declined.
    if (ok)
        *ok = taken && answer.ok;
    return taken ? answer.text : QString();
}

int ScriptedPrompts::integer(const QString& title, const QString& label, int value, int, int, bool* ok)
{
    Answer answer;
    const bool taken = take(Kind::Integer, title, label, QString::number(value), &answer);
    if (ok)
        *ok = taken && answer.ok;
    // The limits are ignored, so a scripted number outside them is returned as it is. Without an
    // answer the caller gets its own value back, with ok false.
    return taken ? int(answer.number) : value;
}

double ScriptedPrompts::number(const QString& title, const QString& label, double value, double, double, int,
                               bool* ok)
{
    Answer answer;
    const bool taken = take(Kind::Double, title, label, QString::number(value), &answer);
    if (ok)
        *ok = taken && answer.ok;
    // Limits and decimals are not applied to the scripted number.
    return taken ? answer.number : value;
}

QString ScriptedPrompts::item(const QString& title, const QString& label, const QStringList& items, int current,
                              bool* ok)
{
    Answer answer;
    const bool taken = take(Kind::Item, title, label, items.join('\n'), &answer);
    if (ok)
        *ok = taken && answer.ok;
    // The scripted text need not be among the items. Without an answer the current item is
    // returned, or an empty string where current is out of range, such as -1.
    return taken ? answer.text : items.value(current);
}

QColor ScriptedPrompts::colour(const QColor&, const QString& title)
{
    Answer answer;
    // An invalid colour stands for cancelled; the initial colour is not recorded.
    return take(Kind::Colour, title, QString(), QString(), &answer) ? answer.colour : QColor();
}
