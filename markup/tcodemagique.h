#pragma once

#include "markup/markupindicators.h"
#include "platform/handlerbindings.h"
#include "ui_tcodemagique.h"

#include <QPoint>
#include <QWidget>

class QTextEdit;

// "Vizi Dezurov": the floating, borderless, always-on-top toolbar that marks
// up the main window's board with the tags of the current forum dialect. It
// lights the indicator strips of the main window's tag insertion while it
// exists, and frees itself when closed.
class TCodeMagique : public QWidget, public Ui::TCodeMagique, public MarkupIndicators
{
    Q_OBJECT
public:
    explicit TCodeMagique(QWidget *parent = nullptr);
    ~TCodeMagique() override;

    void setVisible(bool visible) override;

    // The colour pair of PaletteColor; nothing while no colour was chosen.
    void ColorHTML();
    // The face pair of EditFont, the size pair of EditSize; nothing while
    // they show their placeholders.
    void Font();
    void Size();
    // Asks for a selection of at least one line, then focuses the board.
    void AlertSelect();

    void setIndicatorLit(TagSlot slot, bool lit) override;
    void setDialectLabel(const QString &label) override;

    // While a preview runs the toolbar must stay: closing is refused.
    void setCloseAllowed(bool allowed);
    bool closeAllowed() const { return m_closeAllowed; }

public slots:
    void BoldClick();
    void ItaliqueClick();
    void SouligneClick();
    void BarreClick();
    void ImageClick();
    void PageClick();
    void QuoteClick();
    void CodeClick();
    void CenterClick();
    void Align_DroiteClick();
    void Indent_DroiteClick();
    void Indent_GaucheClick();
    void Retrait_NoClick();
    void PucesClick();
    void PucesNumClick();
    void btnColorClick();
    void btnFontClick();
    void btnSizeClick();
    // The seven size items, the seven faces, and "Caractères par défaut".
    void SizeItemClick();
    void FontItemClick();
    void DefautClick();
    void btnPreviewClick();
    void BtnAideCMClick();
    void btnHyperliensFacilesClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void FormCreate();
    void FormShow();
    // Escape closes, F9 previews, whichever control has the focus.
    bool toolbarKey(QKeyEvent *e);
    void buildList(bool numbered);
    void startDrag(const QPoint &pos);
    void drag(const QPoint &pos);

    bool m_dragging = false;
    QPoint m_dragStart;
    bool m_closeAllowed = true;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The toolbar while it is open, else null.
extern TCodeMagique *CodeMagique;

// The colour last chosen in the palette, "#RRGGBB"; emptied whenever the
// toolbar is shown.
extern QString PaletteColor;
