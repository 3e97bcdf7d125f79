#include "shell/tform1.h"

#include "controls/richedit.h"
#include "platform/colorvalue.h"
#include "platform/profile.h"
#include "shellkit/boardfontdialog.h"
#include "shellkit/settingskeys.h"
#include "shellkit/texts.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {

namespace K = SettingsKeys;

struct Theme
{
    QColor board;
    int fontColor; // $BBGGRR
};

// Theme N of the "Thème Tableau" menu is themes[N - 1]; the number is what
// OPTIONSKIN/Checked stores.
const Theme themes[8] = {
    {QColor(255, 255, 255), 0x800000}, {QColor(215, 219, 239), 0x800000}, {QColor(245, 245, 245), 0x800000},
    {QColor(225, 234, 205), 0x800000}, {QColor(252, 244, 137), 0x800000}, {QColor(255, 238, 255), 0x800000},
    {QColor(0, 244, 61), 0x008000},    {QColor(228, 234, 242), 0x000000},
};

} // namespace

QList<QAction *> TForm1::themeItems() const
{
    return {Dfaut, Freegaia, PCAstuces, Zebulon, Gold, Alaska, Amazonie, Ventorelle};
}

void TForm1::applyTheme(int number)
{
    SuperTableau->setFocus();
    const QList<QAction *> items = themeItems();
    for (int i = 0; i < items.size(); ++i) {
        // "Par défaut" checks itself on each click, before its handler runs.
        if (i + 1 != number)
            items[i]->setChecked(false);
        else if (number != 1)
            items[i]->setChecked(true);
    }
    const Theme &theme = themes[number - 1];
    SuperTableau->setColor(theme.board);
    if (SuperTableau->document()->isEmpty()) {
        SuperTableau->setFontColor(fromColorValue(theme.fontColor));
        SuperTableau->setModified(false);
    }
}

void TForm1::SkinParDefaut()
{
    applyTheme(1);
}
void TForm1::SkinFreegaia()
{
    applyTheme(2);
}
void TForm1::SkinPCAstuces()
{
    applyTheme(3);
}
void TForm1::SkinZebulon()
{
    applyTheme(4);
}
void TForm1::SkinGold()
{
    applyTheme(5);
}
void TForm1::SkinAlaska()
{
    applyTheme(6);
}
void TForm1::SkinAmazonie()
{
    applyTheme(7);
}
void TForm1::SkinVentorelle()
{
    applyTheme(8);
}

void TForm1::CheckSkinItemDefaut()
{
    if (Freegaia->isChecked()) {
        Dfaut->setChecked(false);
        return;
    }
    const bool other = PCAstuces->isChecked() || Zebulon->isChecked() || Gold->isChecked() || Alaska->isChecked() ||
                       Amazonie->isChecked() || Ventorelle->isChecked();
    Dfaut->setChecked(!other);
}

void TForm1::WordWrapActiver()
{
    SuperTableau->setWordWrap(true);
    MMWWActive->setChecked(true);
    MMWWDesactive->setChecked(false);
    SuperTableau->setScrollBars(TRichEdit::ScrollBars::Vertical);
    if (!SuperTableau->isModified())
        MagicBouton->setVisible(false);
}

void TForm1::WordWrapDesactiver()
{
    SuperTableau->setWordWrap(false);
    MMWWActive->setChecked(false);
    MMWWDesactive->setChecked(true);
    SuperTableau->setScrollBars(TRichEdit::ScrollBars::Both);
    if (!SuperTableau->isModified())
        MagicBouton->setVisible(false);
}

void TForm1::CheckWordWrapDefaut()
{
    if (MMWWActive->isChecked()) {
        SuperTableau->setWordWrap(true);
        MMWWDesactive->setChecked(false);
        SuperTableau->setScrollBars(TRichEdit::ScrollBars::Vertical);
    } else if (MMWWDesactive->isChecked()) {
        SuperTableau->setWordWrap(false);
        MMWWActive->setChecked(false);
        SuperTableau->setScrollBars(TRichEdit::ScrollBars::Both);
    } else {
        // The board keeps the wrapping and scroll bars of its form.
        MMWWActive->setChecked(true);
    }
}

void TForm1::ToolBtnFont()
{
    // A font change alone never marks the document modified, nor clears the
    // mark of unsaved text (also on a first start, before any settings exist).
    const bool wasModified = SuperTableau->isModified();
    const bool magicShown = !MagicBouton->isHidden();

    IniFile ini(settingsFileName());
    const bool haveSettings = QFileInfo::exists(ini.fileName());
    // A key the file lacks (another command may have written it before any
    // font was stored) is the board's own font: the dialog opens on it, and
    // Cancel leaves it as it was.
    const QFont own = SuperTableau->font();
    const QColor ownColor = SuperTableau->fontColor();
    const auto storedFont = [&] { return StoredBoardFont::font(ini, SuperTableau->font(), own); };
    const auto storedColor = [&] { return StoredBoardFont::color(ini, ownColor); };

    BoardFontDialog dialog(this);
    dialog.setSelectedFont(SuperTableau->font());
    dialog.setColor(SuperTableau->fontColor());
    if (haveSettings) {
        dialog.setSelectedFont(storedFont());
        dialog.setColor(storedColor());
    }

    if (dialog.exec() == QDialog::Accepted) {
        SuperTableau->setFont(dialog.selectedFont());
        SuperTableau->setFontColor(dialog.color());
        StoredBoardFont::write(ini, dialog.selectedFont(), dialog.color());
    } else if (haveSettings) {
        SuperTableau->setFont(storedFont());
        SuperTableau->setFontColor(storedColor());
    } else {
        QFont f = SuperTableau->font();
        f.setPointSize(12);
        SuperTableau->setFont(f);
    }

    if (SuperTableau->plainTextMode()) {
        // A text document has one font: the text already written takes it
        // too, whatever format its pieces were given when typed or pasted.
        const QSignalBlocker quiet(SuperTableau);
        QTextCursor all(SuperTableau->document());
        all.select(QTextCursor::Document);
        QTextCharFormat boardFont;
        boardFont.setFont(SuperTableau->font(), QTextCharFormat::FontPropertiesAll);
        all.mergeCharFormat(boardFont);
    }

    SuperTableau->setModified(wasModified);
    MagicBouton->setVisible(magicShown);
}

void TForm1::btnColorSTClick()
{
    IniFile ini(settingsFileName());
    QColorDialog dialog(SuperTableau->color(), this);
    dialog.setWindowTitle(Texts::ColorDialogTitle);
    if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid()) {
        SuperTableau->setColor(dialog.selectedColor());
        ini.writeInteger(K::OptionSkin, K::ST, toColorValue(dialog.selectedColor()));
        SuperTableau->update();
    } else {
        SuperTableau->setColor(
            fromColorValue(ini.readInteger(K::OptionSkin, K::ST, toColorValue(SuperTableau->color()))));
    }
}
