#include "shell/maintoolhost.h"

#include "shell/tform1.h"
#include "shell/undoring.h"
#include "shell/windowpos.h"

TRichEdit *MainToolHost::board() const
{
    return m_window.SuperTableau;
}

Dialect MainToolHost::dialect() const
{
    return m_window.checkedDialect();
}

Dialect MainToolHost::previewDialect() const
{
    return m_window.ForumsVRN->isChecked() ? Dialect::VRN : m_window.checkedDialect();
}

void MainToolHost::setToolCommandsEnabled(Tool tool, bool enabled)
{
    switch (tool) {
    case Tool::MarkupToolbar:
        m_window.mmMagicCode->setEnabled(enabled);
        m_window.btnCodeMagic->setEnabled(enabled);
        break;
    case Tool::HyperlinkBuilder:
        m_window.mmHyperliensF->setEnabled(enabled);
        m_window.btnHyperliens->setEnabled(enabled);
        break;
    case Tool::ImageChest:
        m_window.mmCoffreImages->setEnabled(enabled);
        m_window.BtnCoffre_Images->setEnabled(enabled);
        break;
    }
}

void MainToolHost::insertTag(TagSlot slot)
{
    m_window.insertTag(slot);
}

void MainToolHost::openHyperlinkBuilder()
{
    m_window.CreationHyperliens();
}

void MainToolHost::keepUndoSnapshot()
{
    SaveUndoSnapshot(m_window.SuperTableau);
}

void MainToolHost::restoreWindowPlace(QWidget *window)
{
    RestoreWindowPos(window);
}

void MainToolHost::saveWindowPlace(QWidget *window)
{
    SaveWindowPos(window);
}

QString MainToolHost::settingsFile() const
{
    return TForm1::settingsFileName();
}
