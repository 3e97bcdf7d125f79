#pragma once

#include "markup/findreplace.h"
#include "platform/handlerbindings.h"
#include "ui_tcoffreimages.h"

#include <QPointer>
#include <QWidget>

class QMenu;

// The "Coffre aux Images": an always-on-top tool window that shows a text
// file of collected links (the chest file) read-only, its web addresses
// clickable. A click opens the address in the browser or puts it into the
// board, between image tags when it names an image and the option is on.
class TCoffreImages : public QWidget, public Ui::TCoffreImages
{
    Q_OBJECT
public:
    explicit TCoffreImages(QWidget *parent = nullptr);
    ~TCoffreImages() override;

    void setVisible(bool visible) override;

    // The chest file shipped to the user data folder.
    static QString defaultChestFile();
    QString chestPath() const { return m_path; }
    // The file name the open dialog holds: written to the settings at close.
    QString dialogFileName() const { return m_dialogFileName; }
    FindReplaceDialog *findDialog() const { return m_find; }

    // Runs the open dialog; replaced by tests. Empty when cancelled.
    static std::function<QString(QWidget *parent, const QString &start)> runOpenDialog;

public slots:
    void OuvrirClick();
    void EditerFichierClick();
    void HautTexteClick();
    void BastexteClick();
    void RechercheClick();
    void mmFindNextClick();
    void btnAideCIClick();
    void btnPathCIOrigineClick();
    void RichEditURLURLClick(const QString &url);
    void RichEditExTransitLinkClick(const QString &url);
    void ppmCoffreImagesPopup(const QPoint &pos);
    void FindDialog1Find();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    bool load(const QString &path);
    void release();
    void updateOriginButton();

    QString m_path;
    QString m_dialogFileName;
    QMenu *m_popup = nullptr;
    QPointer<FindReplaceDialog> m_find;
    bool m_released = false;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The open chest, or nullptr: at most one exists.
extern TCoffreImages *CoffreImages;
