#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFont;
class QWidget;

// Everything the program asks of the desktop around it: message boxes, beeps,
// self-closing notices and opening documents or links with their default
// application. All of it goes through one replaceable handler so that tests
// answer the boxes and record the rest, and no test ever starts a browser.
namespace Desktop {

enum class Beep { Simple, Asterisk, Exclamation };
enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
// The answers keep the values the program stores and compares (IDYES, IDNO...).
enum Answer { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

// How a self-closing notice looks beyond its caption and text. The defaults
// give a plain window just large enough for its text and its caption.
struct NoticeLook
{
    // The least size of the window's inside; it grows to what its text and
    // caption need.
    QSize size;
    // Where the top of the OK button stands, from the top of the window's
    // inside; -1 puts it right under the text.
    int buttonTop = -1;
    // The text's colour; invalid keeps the palette's.
    QColor textColour;
    Icon icon = Icon::None;
    // Whether OK can end it early; without, only its time does.
    bool okButton = true;
};

class Handler
{
public:
    virtual ~Handler() = default;
    virtual int messageBox(QWidget *parent, const QString &text, const QString &title, Buttons buttons, Icon icon,
                           int defaultAnswer) = 0;
    virtual void beep(Beep kind) = 0;
    virtual void notice(QWidget *parent, const QString &caption, const QString &text, int milliseconds,
                        const NoticeLook &look) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool openWith(const QString &path) = 0;
    // Starts a program of the system with its arguments as a list (never
    // through a shell), without waiting for it.
    virtual bool startProgram(const QString &program, const QStringList &arguments);
};

// The handler in use; nullptr puts the real desktop back.
void setHandler(Handler *handler);
Handler *handler();

// Texts are shown as plain text: they may come from files and hold '<'.
int messageBox(QWidget *parent, const QString &text, const QString &title, Buttons buttons = Buttons::Ok,
               Icon icon = Icon::None, int defaultAnswer = 0);
void beep(Beep kind = Beep::Simple);
// A small topmost window with a caption, the text and (unless the look says
// otherwise) OK, closing itself after the given time; returns at once.
void notice(QWidget *parent, const QString &caption, const QString &text, int milliseconds,
            const NoticeLook &look = {});
// Opens a document or link with its default application.
bool openUrl(const QUrl &url);
bool openFile(const QString &path);
// Lets the user choose the application (the desktop's chooser where there is
// one, else the default application).
bool openWith(const QString &path);
bool startProgram(const QString &program, const QStringList &arguments);

// Links found in text (documents, mails received) open only for these schemes:
// http, https, ftp, mailto, news.
bool isSafeLinkScheme(const QUrl &url);

// The width a window needs for its whole caption: the title in bold and the
// room of the icon and buttons that a window manager draws beside it. Some
// (openbox) draw minimise and maximise buttons whatever the window asks for.
int captionWidth(const QFont &font, const QString &title);

// The real desktop, for handlers that pass some calls on.
Handler &systemHandler();

} // namespace Desktop
