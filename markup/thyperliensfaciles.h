#pragma once

#include "markup/tagspellings.h"
#include "platform/handlerbindings.h"
#include "ui_thyperliensfaciles.h"

#include <QWidget>

class QLineEdit;

// "Hyperliens Faciles": a tool window, always on top, that composes link
// markup in three steps. The user types one part in a field, copies the other
// (an address from the browser) to the clipboard, and presses the step-3
// button: the markup, in the current forum dialect, replaces the clipboard
// text. Nothing is written into the board.
class THyperliensFaciles : public QWidget, public Ui::THyperliensFaciles
{
    Q_OBJECT
public:
    explicit THyperliensFaciles(QWidget *parent = nullptr);
    ~THyperliensFaciles() override;

    void setVisible(bool visible) override;

    // The short self-closing notice telling that the clipboard holds the markup.
    void DispoPressePapier();

    // The explanatory picture of the first tab: where to copy a page address
    // and an image address.
    static QPixmap captureSchematic();

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void PageControl1Change(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    // Forms whose address is taken from the clipboard: the step-1 field goes
    // inside the link (a text or an image address).
    void composeWithClipboardAddress(MarkupFeature feature, const QLineEdit *step1);
    // Form 6: the step-1 field is the mail address, the clipboard the image.
    void composeMailImage();
    // Form 5: both parts are typed.
    void composeMailText();
    bool checkStepOne(const QLineEdit *step1);
    bool checkMailAddress(const QLineEdit *step1);
    // The clipboard's plain text; false (with the step-2 message) when it holds none.
    bool takeClipboardText(QString &text);
    void deliver(const QString &markup);
    void refuse(const QString &message);
    void clearEdit(QLineEdit *edit);
    // Gives the main window its command back; runs once, at close or destruction.
    void release();

    bool m_released = false;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The open hyperlink builder, or nullptr: at most one exists.
extern THyperliensFaciles *HyperliensFaciles;
