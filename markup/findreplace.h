#pragma once

#include "ui_findreplacedialog.h"

#include <QDialog>
#include <QString>

class QTextDocument;
class QTextEdit;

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

// The same searches in a document, whose characters are counted as its
// cursor positions (a paragraph break is U+2029). They search the document's
// text copy (BoardText), which is made at the first search unless it was
// already, and follows the document from then on.
qsizetype forward(QTextDocument *document, const QString &what, qsizetype from, const Options &options);
qsizetype backward(QTextDocument *document, const QString &what, qsizetype before, const Options &options);
QList<qsizetype> all(QTextDocument *document, const QString &what, const Options &options);
// How many characters the text has (the last paragraph break is not one).
qsizetype textLength(const QTextDocument *document);

// How a find-next reacts at the ends of the text; the board and the image
// chest differ only in these.
struct WrapAround
{
    QString questionTitle;
    // "Oui" to going on from the start also selects as many characters as
    // the search text has there; otherwise it leaves the caret at the start.
    bool selectAtStart = false;
};

// Searches the editor for what, down from the end of its selection or up
// from its start, and selects the hit. Without one it beeps and, when the
// search began at the start of the text, says so; otherwise it asks whether
// to go on from the start of the text. The boxes belong to the editor's window.
void findNext(QTextEdit *editor, const QString &what, bool down, const Options &options, const WrapAround &wrap);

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
