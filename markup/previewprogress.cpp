#include "markup/previewprogress.h"

#include "platform/colorvalue.h"
#include "ui_previewprogress.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
constexpr int WindowColour = 0x682D09; // $BBGGRR: a dark blue
constexpr int MemoColour = 0xEDDCDC;
constexpr int Width = 780;
constexpr int Height = 200;
// The shortest time between two drawings of the lines and the bar.
constexpr qint64 RedrawMs = 100;
} // namespace

PreviewProgress::PreviewProgress(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(new Ui::PreviewProgress)
{
    m_ui->setupUi(this);
    resize(Width, Height);
    move(17, 17);

    QPalette p = palette();
    p.setColor(QPalette::Window, fromColorValue(WindowColour));
    setPalette(p);
    setAutoFillBackground(true);
    QPalette memo = m_ui->memo->palette();
    memo.setColor(QPalette::Base, fromColorValue(MemoColour));
    memo.setColor(QPalette::Text, Qt::black);
    m_ui->memo->setPalette(memo);
    // The memo echoes whole page lines, often long, laid out and drawn again
    // at every line of the run: Latin text is set without the font's
    // shaping rules (kerning), which costs a fraction of the time.
    QFont font = m_ui->memo->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    m_ui->memo->setFont(font);

    // Centred in the window; the bar lies over the memo's lower edge.
    const int memoWidth = width() - 20;
    const int memoHeight = height() - 40;
    m_ui->memo->setGeometry(width() / 2 - memoWidth / 2, height() / 2 - memoHeight / 2, memoWidth, memoHeight);
    const int barWidth = width() - 24;
    m_ui->progressBar->setGeometry(width() / 2 - barWidth / 2, height() - 27, barWidth, m_ui->progressBar->height());
    m_ui->progressBar->setMinimum(0);
    m_ui->progressBar->raise();
}

PreviewProgress::~PreviewProgress()
{
    delete m_ui;
}

void PreviewProgress::pace()
{
    const bool draw = !m_drawn.isValid() || m_drawn.hasExpired(RedrawMs);
    if (draw)
        m_drawn.start();
    setDrawing(draw);
}

// Only the lines and the bar change while the run lasts: the window's
// frame and caption are not drawn again with them.
void PreviewProgress::setDrawing(bool on)
{
    for (QWidget *changing : {static_cast<QWidget *>(m_ui->memo), static_cast<QWidget *>(m_ui->progressBar)}) {
        // Turned on again, it is drawn whole at the next wait.
        if (changing->updatesEnabled() != on)
            changing->setUpdatesEnabled(on);
    }
}

void PreviewProgress::addLine(const QString &line)
{
    pace();
    QString shown = line;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QPlainTextEdit *memo = m_ui->memo;
    // Until the memo is full, each line reaches it at once: the scroll bar
    // that then appears narrows it, and it measures again only the lines it
    // shows at that moment. A line of several rows goes alone too: the memo
    // measures only those of its rows it shows.
    if (!memo->verticalScrollBar()->isVisible() || shown.contains(QLatin1Char('\n'))) {
        showLines();
        memo->appendPlainText(shown);
        return;
    }
    m_lines << shown;
    if (memo->updatesEnabled())
        showLines();
}

void PreviewProgress::showLines()
{
    if (m_lines.isEmpty())
        return;
    QPlainTextEdit *memo = m_ui->memo;
    QTextDocument *document = memo->document();
    // Lines wait only in a full memo, never empty: each takes the row it
    // would have taken alone.
    const int before = document->blockCount();
    memo->appendPlainText(m_lines.join(QLatin1Char('\n')));
    m_lines.clear();
    // The memo's scroll bar reaches as far as the widest line it has laid
    // out. Added alone, a line of one row was laid out with the one before
    // it; added together, only those still in view are: the others are
    // laid out here.
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->findBlockByNumber(before - 1); block.isValid(); block = block.next()) {
        if (block.layout()->lineCount() == 0)
            layout->blockBoundingRect(block);
    }
}

void PreviewProgress::setProgress(int position, int maximum)
{
    m_ui->progressBar->setMaximum(qMax(0, maximum));
    m_ui->progressBar->setValue(qBound(0, position, qMax(0, maximum)));
}

void PreviewProgress::finish(const QString &caption)
{
    setDrawing(true);
    showLines();
    setWindowTitle(caption);
}

void PreviewProgress::closeEvent(QCloseEvent *e)
{
    e->ignore();
}
