#pragma once

#include "platform/handlerbindings.h"
#include "shellkit/versionfile.h"
#include "ui_tupdateversion.h"

#include <QDialog>
#include <QUrl>

class TForm1;

// The news of a newer version. "Je mets à jour" opens the download page in
// the browser; nothing is downloaded or run by the program itself.
class TUpdateVersion : public QDialog, public Ui::TUpdateVersion
{
    Q_OBJECT
public:
    // site: the update service's address; download: the page to open.
    TUpdateVersion(TForm1 *form, const VersionFile::Content &content, const QUrl &site, const QUrl &download);

    void FormCreate();
    void GetUpdate();

public slots:
    void btnUpdateClick();
    void btnCancelDownloadClick();

protected:
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void FormActivate();

    TForm1 *m_form;
    VersionFile::Content m_content;
    QUrl m_site;
    QUrl m_download;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};
