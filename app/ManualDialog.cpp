/*
 * Turns the buttons, the chapter list and the search field into navigation and find requests on a
 * web view that shows the HTML manual. A chapter choice goes from its combo-box index through the
 * chapter table to an address with an anchor. Searches are asynchronous: a change of the text
 * starts one, and its answer decides whether the previous and next buttons can be used.
 */
#include "ManualDialog.h"

#include "ManualPage.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QWebEngineHistory>

// chapterUrl() appends "#" and an anchor to this, so it must carry no fragment of its own. The qrc
// scheme is what ManualPage lets the view load.
const char* const ManualDialog::ManualUrl = "qrc:/html/manual.html";
const char* const ManualDialog::HomeUrl = "qrc:/html/manual.html#Contents";

namespace
{

struct Chapter {
    const char* title;
    const char* anchor;
};

// The position is the combo-box index: chapterTitles() fills the box in this order and
// chapterUrl() finds the anchor by the same index.
const Chapter chapters[] = {
    {"1 Getting started", "GettingStarted"},
    {"2 Main user interface", "MainUserInterface"},
    {"3 Files window", "FilesWindow"},
    {"4 Settings window", "SettingsWindow"},
    {"5 Signals module", "SignalsModule"},
    {"6 K-values module (HFD only)", "KValuesModule"},
    {"7 Sap flux density module (HFD only)", "SapFluxDensityModule"},
    {"8 Sap velocity module (VQJ and WZK only)", "SapVelocityModule"},
    {"9 Dynagage calculation module (Dynagage only)", "DynagageModule"},
    {"10 Sap flow rate module", "SapFlowRateModule"},
    {"11 Visualise module", "VisualiseModule"},
    {"12 Graph properties and navigation", "GraphProperties"},
    {"13 Tools", "Tools"},
};

constexpr int chapterCount = int(sizeof(chapters) / sizeof(chapters[0]));

} // namespace

ManualDialog::ManualDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowModality(Qt::NonModal);

    connect(m_homeToolButton, &QToolButton::clicked, this, &ManualDialog::homeToolButtonClicked);
    connect(m_chapterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ManualDialog::chapterCurrentIndexChanged);
    {
        // Filling makes the first chapter current; its navigation would race
        // the load of the top of the manual below and win.
        const QSignalBlocker blocker(m_chapterComboBox);
        m_chapterComboBox->addItems(chapterTitles());
    }

    connect(m_backToolButton, &QToolButton::clicked, this, &ManualDialog::browserBackClicked);
    connect(m_forwardToolButton, &QToolButton::clicked, this, &ManualDialog::browserForwardClicked);
    connect(m_searchLineEdit, &QLineEdit::textChanged, this, &ManualDialog::searchTextChanged);
    connect(m_searchClearToolButton, &QToolButton::clicked, this, &ManualDialog::searchClearClicked);
    connect(m_searchPreviousToolButton, &QToolButton::clicked, this, &ManualDialog::searchPreviousClicked);
    connect(m_searchNextToolButton, &QToolButton::clicked, this, &ManualDialog::searchNextClicked);

    m_searchClearToolButton->setEnabled(false);
    m_searchPreviousToolButton->setEnabled(false);
    m_searchNextToolButton->setEnabled(false);

    // The page goes in before the load, so that the first request already passes ManualPage's
    // navigation rule. As a child of the view it is deleted with it.
    m_webView->setPage(new ManualPage(m_webView));
    m_webView->load(QUrl(QLatin1String(ManualUrl)));
    resize(850, 600);
}

ManualDialog::~ManualDialog()
{
    // The web view answers pending searches while it is destroyed; it goes
    // first, while the dialog is whole, and the answers find no view.
    QWebEngineView* view = m_webView;
    // A pending answer's QPointer still sees the dialog here, as it is cleared only in the QObject
    // destructor; the null view is what stops the answer.
    m_webView = nullptr;
    delete view;
}

QStringList ManualDialog::chapterTitles()
{
    QStringList titles;
    for (const Chapter& chapter : chapters)
        titles.append(QLatin1String(chapter.title));
    return titles;
}

QString ManualDialog::chapterUrl(int index)
{
    // An index of -1, which a combo box reports when nothing is selected, gives an empty address
    // that the slot skips. Index 2 gives qrc:/html/manual.html#FilesWindow.
    if (index < 0 || index >= chapterCount)
        return QString();
    return QLatin1String(ManualUrl) + "#" + QLatin1String(chapters[index].anchor);
}

void ManualDialog::homeToolButtonClicked()
{
    m_webView->load(QUrl(QLatin1String(HomeUrl)));
}

void ManualDialog::chapterCurrentIndexChanged(int index)
{
    const QString url = chapterUrl(index);
    if (!url.isEmpty())
        m_webView->load(QUrl(url));
}

void ManualDialog::browserBackClicked()
{
    // Index 0 is the oldest history entry, so going back is possible only from 1 on.
    if (m_webView->history()->currentItemIndex() >= 1)
        m_webView->back();
}

void ManualDialog::browserForwardClicked()
{
    m_webView->forward();
}

void ManualDialog::searchTextChanged(QString text)
{
    m_searchClearToolButton->setEnabled(!text.isEmpty());
    // The answer comes later; the dialog may be gone by then.
    QPointer<ManualDialog> self(this);
    m_webView->findText(text, QWebEnginePage::FindFlags(), [self](bool found) {
        if (self && self->m_webView)
            self->findResult(found);
    });
}

void ManualDialog::findResult(bool found)
{
    if (!found)
        m_webView->findText(QString()); // removes the highlight of an earlier match
    m_searchPreviousToolButton->setEnabled(found);
    m_searchNextToolButton->setEnabled(found);
}

void ManualDialog::searchClearClicked()
{
    // A changed text emits textChanged, so searchTextChanged() runs from here and starts the empty
    // search.
    m_searchLineEdit->setText(QString());
    m_searchClearToolButton->setEnabled(false);
}

void ManualDialog::searchPreviousClicked()
{
    // No callback is passed, so stepping between matches leaves the buttons as findResult() last
    // set them.
    m_webView->findText(m_searchLineEdit->text(), QWebEnginePage::FindBackward);
}

void ManualDialog::searchNextClicked()
{
    m_webView->findText(m_searchLineEdit->text());
}
