#pragma once

#include "await.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <memory>

// Answers the next modal file dialog the program runs, as a user would: the
// path typed and accepted, or the dialog cancelled when path is empty.
// folder (when given) receives the folder the dialog showed first. A box the
// dialog itself raises (file not found...) is reported and closed, so a test
// fails instead of hanging.
inline void answerFileDialog(const QString &path, QString *folder = nullptr)
{
    auto *poll = new QTimer(qApp);
    auto shownFor = std::make_shared<int>(0);
    const QDeadlineTimer deadline(Await::bound);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path, folder, shownFor, deadline] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (deadline.hasExpired()) {
                qWarning("answerFileDialog: no file dialog was shown");
                poll->deleteLater();
            }
            return;
        }
        if (folder && *shownFor == 0)
            *folder = dialog->directory().absolutePath();
        // The dialog fills its list in the background and may still select a
        // file of it: let it settle, as a user's eyes would.
        if (++*shownFor < 20)
            return;
        poll->stop();
        poll->deleteLater();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            qWarning("answerFileDialog: the file dialog has no name field");
            dialog->reject();
            return;
        }
        edit->setText(path);
        static_cast<QDialog *>(dialog)->accept(); // as the dialog's own button does
        const QPointer<QFileDialog> answered(dialog);
        QTimer::singleShot(50, qApp, [answered] {
            if (!answered || !answered->isVisible())
                return;
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                qWarning("answerFileDialog: the file dialog said: %s", qPrintable(box->text()));
                box->reject();
            }
            qWarning("answerFileDialog: the file dialog did not accept the path");
            answered->reject();
        });
    });
    poll->start(10);
}
