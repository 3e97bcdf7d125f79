#pragma once

#include <QObject>

class FindReplaceDialog;
class QWidget;
class TRichEdit;
namespace TextSearch {
struct Options;
}

// Find and replace on the board: the two modeless dialogs, made at their
// first use, F3, and the questions asked at the ends of the text. The main
// window's find and replace handlers hand their work over to it.
class BoardSearch : public QObject
{
    Q_OBJECT
public:
    // The dialogs are the window's, and placed beside the board.
    BoardSearch(TRichEdit *board, QWidget *window);

    // Places and opens the find dialog, or the replace dialog with the
    // board's selection as its search text.
    void openFind();
    void openReplace();
    // The next occurrence in the find dialog's direction; nothing while the
    // asking dialog's text is empty.
    void find();
    void findFromReplace();
    // Replaces the selected occurrence (or the next one) and selects the next.
    void replace();
    // Every occurrence, in one step of the undo ring.
    void replaceAll();

private:
    FindReplaceDialog *dialogFor(bool replace);
    void search(const TextSearch::Options &options);
    void nextOccurrence(qsizetype from);

    TRichEdit *m_board;
    QWidget *m_window;
    FindReplaceDialog *FindDialog1 = nullptr;
    FindReplaceDialog *ReplaceDialog1 = nullptr;
};
