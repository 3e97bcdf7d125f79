/*
 * Shows a random tip, numbered and justified, and lets the user draw another. FormCreate splits
 * the tips out of the hidden edit's lines once. showTip then fills the visible edit and the label,
 * and Justifier justifies again after each tip and each resize. The start-up checkbox is read from
 * the settings in FormCreate and written back by the destructor.
 */
#include "shellkit/ttipofday.h"

#include "platform/profile.h"
#include "shellkit/settingskeys.h"

#include <QRandomGenerator>
#include <QTextBlockFormat>
#include <QTextCursor>

TTipOfDay::TTipOfDay(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
    bindHandlers();
    mmTipStrings->hide();
    FormCreate();
}

void TTipOfDay::bindHandlers()
{
    m_bindings << connect(bntNext, &QPushButton::clicked, this, &TTipOfDay::bntNextClick);
    m_bindings << connect(btnClose, &QPushButton::clicked, this, &TTipOfDay::btnCloseClick);
}

TTipOfDay::~TTipOfDay()
{
    FormDestroy();
}

void TTipOfDay::FormCreate()
{
    resize(422, height());
    m_tips = tips();
    // Whether to show it again follows the setting, so that a tip opened from
    // the menu does not switch the start-up tips back on by itself.
    const IniFile ini(SettingsKeys::filePath());
    // Checked when the setting is absent, so a first run shows the tips; otherwise it follows the
    // stored value.
    cbRevoirLancement->setChecked(!ini.valueExists(SettingsKeys::Show, SettingsKeys::TipOfDayShow) ||
                                  ini.readBool(SettingsKeys::Show, SettingsKeys::TipOfDayShow, false));
    if (!m_tips.isEmpty())
        showTip(int(QRandomGenerator::global()->bounded(qsizetype(m_tips.size()))));
}

QStringList TTipOfDay::tips() const
{
    QStringList lines = mmTipStrings->toPlainText().split(QLatin1Char('\n'));
    // Blank lines are dropped, so an empty line never counts as a tip or shifts the numbering.
    lines.removeAll(QString());
    return lines;
}

void TTipOfDay::showTip(int index)
{
    // An index out of range is ignored and leaves the shown tip and m_current unchanged.
    if (index < 0 || index >= m_tips.size())
        return;
    m_current = index;
    reTips->setPlainText(m_tips.at(index));
    lblNumberAstuce->setText(QStringLiteral("Astuce numéro %1 sur %2 :").arg(index + 1).arg(m_tips.size()));
    Justifier(reTips);
}

void TTipOfDay::bntNextClick()
{
    // Any tip, the same one possibly: the draw is free.
    if (!m_tips.isEmpty())
        showTip(int(QRandomGenerator::global()->bounded(qsizetype(m_tips.size()))));
}

void TTipOfDay::btnCloseClick()
{
    // Hides rather than closes, so the same dialog can be shown again later.
    hide();
}

void TTipOfDay::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    Justifier(reTips);
}

void TTipOfDay::Justifier(QTextEdit *edit)
{
    QTextCursor cursor = edit->textCursor();
    // Without a selection the whole document is justified; with one, only the blocks it touches
    // are.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignJustify);
    cursor.mergeBlockFormat(format);
    // Collapses the selection to its start, so no text stays selected after justifying.
    cursor.setPosition(cursor.selectionStart());
    edit->setTextCursor(cursor);
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
}

void TTipOfDay::FormDestroy()
{
    IniFile(SettingsKeys::filePath())
        .writeBool(SettingsKeys::Show, SettingsKeys::TipOfDayShow, cbRevoirLancement->isChecked());
}
