#pragma once

#include "ui_findreplacedialog.h"

#include <QDialog>
#include <QString>

class QTextDocument;

// Searching a text as the find and replace commands do: case folded unless
// asked, and "whole word" meaning no letter, digit or underscore on either side.
namespace TextSearch {

struct Options
{
    bool matchCase = false;
    bool wholeWord = false;
};

// The first occurrence starting at or after from, or -1.
qsizetype forward(QStringView text, const QString &what, qsizetype from, const Options &options);
// The nearest occurrence that ends at or before `before`, or -1.
qsizetype backward(QStringView text, const QString &what, qsizetype before, const Options &options);
// Every occurrence from the left, none overlapping.
QList<qsizetype> all(QStringView text, const QString &what, const Options &options);
bool isWordCharacter(QChar c);

// The characters of a document, one for each cursor position (a paragraph
// break is U+2029), read again only when the document has changed.
class DocumentText
{
public:
    const QString &of(const QTextDocument *document);

private:
    const QTextDocument *m_document = nullptr;
    int m_revision = -1;
    qsizetype m_characters = -1;
    QString m_text;
};

} // namespace TextSearch

// The modeless find dialog (FindDialog1) and replace dialog (ReplaceDialog1):
// one form, the replace field and buttons hidden for the find dialog, the
// direction shown only there. The buttons stay greyed while the search text is empty.
class FindReplaceDialog : public QDialog, public Ui::FindReplaceDialog
{
    Q_OBJECT
public:
    enum class Kind { Find, Replace };
    FindReplaceDialog(Kind kind, QWidget *parent);

    Kind kind() const { return m_kind; }
    QString findText() const { return editFind->text(); }
    void setFindText(const QString &text) { editFind->setText(text); }
    QString replaceText() const { return editReplace->text(); }
    bool down() const { return rbDown->isChecked(); }
    TextSearch::Options options() const;

signals:
    void findNext();
    void replaceOne();
    void replaceAll();

private:
    void updateButtons();

    Kind m_kind;
};
