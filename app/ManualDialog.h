#pragma once

#include "ui_ManualDialog.h"

#include <QDialog>

// The user manual in a modeless window: the embedded HTML manual with chapter
// navigation, history and find-in-page. Page, history and find state live in
// the web view; the window is created once and hidden when closed.
class ManualDialog : public QDialog, public Ui_ManualDialog
{
    Q_OBJECT

public:
    explicit ManualDialog(QWidget* parent = nullptr);
    ~ManualDialog() override;

    static const char* const ManualUrl;
    static const char* const HomeUrl;
    // Combo-box texts and addresses of the chapters, in combo-box order.
    static QStringList chapterTitles();
    static QString chapterUrl(int index);

private slots:
    void homeToolButtonClicked();
    void chapterCurrentIndexChanged(int index);
    void browserBackClicked();
    void browserForwardClicked();
    void searchTextChanged(QString text);
    void searchClearClicked();
    void searchPreviousClicked();
    void searchNextClicked();

private:
    void findResult(bool found);
};
