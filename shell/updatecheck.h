#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class TForm1;
class TTipOfDay;
class TUpdateVersion;
namespace VersionFile {
struct Content;
}

// The main window's update check: asking the service at start-up or on
// demand, its notices and dialog, and the start-up tip of the day that waits
// until they are over.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    explicit UpdateCheck(TForm1 &form);

    // The update service's base address ([CONFIG] UpdateURL); empty when
    // there is none, or none that is a web address.
    static QUrl updateServiceUrl();
    // The start-up work once the window shows: the check when the window's
    // option asks for it, then the pending tip once the check and its dialog
    // are over.
    void startUp();
    // "Vérifier les mises à jour": the check, or why there is none.
    void checkNow();
    // Asks the service for its version file, without blocking: a notice, or
    // the update dialog, follows when it answers (10 s at most).
    void TestConnect();
    bool running() const { return m_running; }

    // The tip of the day shows at the next start (as read from the settings).
    bool tipPending() const { return m_tipPending; }
    void setTipPending(bool pending) { m_tipPending = pending; }
    void cancelPendingTip() { m_tipPending = false; }
    // The tip window, created at its first showing and kept to the end.
    void TipOfDayExecute();
    TTipOfDay *tipOfDay() const;
    TUpdateVersion *updateDialog() const;

private:
    void DetectionConnexion(const QUrl &base, std::function<void(bool)> done);
    void TestUpdate();
    void endUpdateCheck();
    void GetFormUpdate(const VersionFile::Content &content, const QUrl &base);
    void MsgFugNoConnect();
    void MsgFugVersionOK();
    void MsgFugFailed();
    void showTipOfDay(bool activate);

    TForm1 &m_form;
    bool m_checkedAtStart = false;
    bool m_dialogOpened = false;
    // The update dialog was opened by a check (the start-up tip then follows it).
    bool m_dialogByCheck = false;
    bool m_running = false;
    bool m_tipPending = false;
    QPointer<TTipOfDay> m_tipOfDay;
    QPointer<TUpdateVersion> m_updateDialog;
};
