/*
 * The free functions for boxes, beeps, notices, opening and starting programs forward to the
 * Handler given to setHandler, or to a static SystemHandler when there is none. SystemHandler
 * builds plain-text message boxes with French buttons and self-closing notices, both widened to
 * what captionWidth says the caption needs. It opens files through the desktop portal's chooser
 * and falls back to the default application.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace Desktop {
namespace {

// The icon and the buttons that a window manager puts beside a caption.
constexpr int CaptionButtonsRoom = 120;

// None maps to SP_CustomBase, which notice takes to mean no icon.
QStyle::StandardPixmap standardIcon(Icon icon)
{
    // clang-format off
    switch (icon) {
    case Icon::Information: return QStyle::SP_MessageBoxInformation;
    case Icon::Warning: return QStyle::SP_MessageBoxWarning;
    case Icon::Error: return QStyle::SP_MessageBoxCritical;
    case Icon::Question: return QStyle::SP_MessageBoxQuestion;
    case Icon::None: break;
    }
    // clang-format on
    return QStyle::SP_CustomBase;
}

class SystemHandler final : public Handler
{
public:
    int messageBox(QWidget *parent, const QString &text, const QString &title, Buttons buttons, Icon icon,
                   int defaultAnswer) override
    {
        QMessageBox box(parent);
        box.setTextFormat(Qt::PlainText);
        box.setWindowTitle(title);
        // CRLF pairs, as the program's own messages use, become single newlines.
        box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        // clang-format off
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        // clang-format on
        struct Choice
        {
            QString text;
            int answer;
            QMessageBox::ButtonRole role;
        };
        QList<Choice> choices;
        // clang-format off
        switch (buttons) {
        case Buttons::Ok: choices = {{QStringLiteral("OK"), IdOk, QMessageBox::AcceptRole}}; break;
        case Buttons::OkCancel:
            choices = {{QStringLiteral("OK"), IdOk, QMessageBox::AcceptRole},
                       {QStringLiteral("Annuler"), IdCancel, QMessageBox::RejectRole}};
            break;
        case Buttons::YesNo:
            choices = {{QStringLiteral("&Oui"), IdYes, QMessageBox::YesRole},
                       {QStringLiteral("&Non"), IdNo, QMessageBox::NoRole}};
            break;
        case Buttons::YesNoCancel:
            choices = {{QStringLiteral("&Oui"), IdYes, QMessageBox::YesRole},
                       {QStringLiteral("&Non"), IdNo, QMessageBox::NoRole},
                       {QStringLiteral("Annuler"), IdCancel, QMessageBox::RejectRole}};
            break;
        }
        // clang-format on
        QHash<QAbstractButton *, int> answers;
        // The button whose answer equals defaultAnswer becomes the default; with 0, the first
        // button added does. Example: YesNoCancel with IdNo makes Non the default.
        for (const Choice &c : choices) {
            QPushButton *b = box.addButton(c.text, c.role);
            answers.insert(b, c.answer);
            if (c.answer == defaultAnswer || (defaultAnswer == 0 && answers.size() == 1))
                box.setDefaultButton(b);
            // Annuler is the escape button; with Buttons::Ok the only button, OK, is.
            if (c.answer == IdCancel || (buttons == Buttons::Ok))
                box.setEscapeButton(b);
        }
        // The box is at least as wide as its caption needs under a window
        // manager: the title in bold, and room for the caption buttons.
        const int width = captionWidth(box.font(), title);
        // A zero-height spacer across a new last row enforces the minimum width; it is added only
        // when the box's layout is a QGridLayout.
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                          grid->columnCount());
        box.exec();
        // A box closed without clicking a button gives 0 here.
        const int answer = answers.value(box.clickedButton(), 0);
        if (answer)
            return answer;
        // Closing without a choice counts as No for YesNo, OK for Ok and Cancel otherwise.
        return buttons == Buttons::YesNo ? IdNo : (buttons == Buttons::Ok ? IdOk : IdCancel);
    }

    // Every Beep kind gives the same system beep.
    void beep(Beep) override { QApplication::beep(); }

    void notice(QWidget *parent, const QString &caption, const QString &text, int milliseconds,
                const NoticeLook &look) override
    {
        // The notice lives on the heap and deletes itself when closed, by its timer or by OK.
        auto *dialog =
            new QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(caption);
        auto *layout = new QGridLayout(dialog);
        // The text takes column 1 when an icon fills column 0, else column 0.
        int textColumn = 0;
        if (const QStyle::StandardPixmap standard = standardIcon(look.icon); standard != QStyle::SP_CustomBase) {
            const int extent = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
            auto *icon = new QLabel(dialog);
            icon->setObjectName(QStringLiteral("noticeIcon"));
            icon->setPixmap(dialog->style()->standardIcon(standard, nullptr, dialog).pixmap(extent, extent));
            layout->addWidget(icon, 0, 0, Qt::AlignTop);
            textColumn = 1;
        }
        auto *label = new QLabel(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), dialog);
        label->setObjectName(QStringLiteral("noticeText"));
        label->setTextFormat(Qt::PlainText);
        if (look.textColour.isValid()) {
            QPalette coloured = label->palette();
            coloured.setColor(QPalette::WindowText, look.textColour);
            label->setPalette(coloured);
        }
        layout->addWidget(label, 0, textColumn, Qt::AlignTop);
        layout->setColumnStretch(textColumn, 1);
        if (look.okButton) {
            auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
            buttons->setCenterButtons(true);
            QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::close);
            // The OK row spans the icon and text columns, so it centres under both.
            layout->addWidget(buttons, 1, 0, 1, textColumn + 1);
        }
        // Room to spare goes under the button, which keeps its place.
        layout->setRowStretch(2, 1);
        // Subtracting the top margin and the row spacing gives the first row's height that puts OK
        // at buttonTop: 80 with a margin of 11 and spacing of 6 gives 63.
        if (look.buttonTop >= 0)
            layout->setRowMinimumHeight(
                0, std::max(0, look.buttonTop - layout->contentsMargins().top() - layout->verticalSpacing()));
        // As wide as the whole caption needs, as the message boxes are.
        const QSize needed = layout->sizeHint().expandedTo(QSize(captionWidth(dialog->font(), caption), 0));
        // The look's size is only a minimum; each dimension takes the larger of it and what the
        // content and caption need.
        dialog->resize(needed.expandedTo(look.size));
        // The dialog is the timer's context, so the call is dropped if the notice is already gone.
        QTimer::singleShot(milliseconds, dialog, &QDialog::close);
        dialog->show();
    }

    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }

    bool openWith(const QString &path) override
    {
        // The desktop portal shows its own application chooser when asked to.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenFile"));
            QVariantMap options;
            options.insert(QStringLiteral("ask"), true);
            // The arguments are an empty parent-window identifier, the descriptor and the options.
            call << QString() << QVariant::fromValue(QDBusUnixFileDescriptor(fd)) << options;
            // Blocks for up to five seconds. QDBusUnixFileDescriptor keeps its own duplicate, so
            // this descriptor is closed whatever the reply.
            const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
            ::close(fd);
            if (reply.type() == QDBusMessage::ReplyMessage)
                return true;
        }
        // A file that cannot be opened, an error reply or a timeout falls back to the default
        // application, with no chooser.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

Handler *g_handler = nullptr;

} // namespace

Handler &systemHandler()
{
    static SystemHandler system;
    return system;
}

void setHandler(Handler *h)
{
    g_handler = h;
}

Handler *handler()
{
    return g_handler ? g_handler : &systemHandler();
}

int messageBox(QWidget *parent, const QString &text, const QString &title, Buttons buttons, Icon icon,
               int defaultAnswer)
{
    return handler()->messageBox(parent, text, title, buttons, icon, defaultAnswer);
}

void beep(Beep kind)
{
    handler()->beep(kind);
}

void notice(QWidget *parent, const QString &caption, const QString &text, int milliseconds, const NoticeLook &look)
{
    handler()->notice(parent, caption, text, milliseconds, look);
}

bool openUrl(const QUrl &url)
{
    return handler()->openUrl(url);
}

bool openFile(const QString &path)
{
    // No handler method of its own: the path goes to openUrl as a file URL.
    return handler()->openUrl(QUrl::fromLocalFile(path));
}

bool openWith(const QString &path)
{
    return handler()->openWith(path);
}

int captionWidth(const QFont &font, const QString &title)
{
    QFont bold = font;
    bold.setBold(true);
    // CaptionButtonsRoom adds a fixed 120 pixels to the bold title's advance.
    return QFontMetrics(bold).horizontalAdvance(title) + CaptionButtonsRoom;
}

bool Handler::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool startProgram(const QString &program, const QStringList &arguments)
{
    return handler()->startProgram(program, arguments);
}

bool isSafeLinkScheme(const QUrl &url)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                        QStringLiteral("mailto"), QStringLiteral("news")};
    // The scheme is compared without regard to case, so HTTP passes; an invalid URL never passes.
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

} // namespace Desktop
