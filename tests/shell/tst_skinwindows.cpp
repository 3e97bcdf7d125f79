/*
 * Checks that the frame-coded skin reaches every window of the program. When it is on, each
 * visible control that the skin maps must show its coded images or colours; when it is off, none
 * may keep them. init shows the main window, waits until the skin manager has registered it,
 * switches the skin off and loads the coded skin so the next switch-on applies it. setActive
 * switches the skin and waits for OnSkinChanged. checkWindow walks a window's children, asks
 * SkinMapControl for each one's kind and has skinned() check the screenshot for that kind. The
 * tests cover the tool windows, the program's own control classes, the image chest's remembered
 * size, and modal dialogs checked from a timer while they run.
 */
#include "pixels.h"
#include "testenv.h"
#include "tests/skin/codedskin.h"

#include "markup/findreplace.h"
#include "markup/tcodemagique.h"
#include "markup/tcoffreimages.h"
#include "markup/thyperliensfaciles.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shellkit/tortho.h"
#include "skin/skindata.h"
#include "skin/skinform.h"
#include "skin/skinmanager.h"
#include "skin/skinstyle.h"

#include <QAbstractScrollArea>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

bool hasColour(const QImage &image, QRgb colour)
{
    // ORing in 0xFF000000 makes the colour opaque, so it can match the pixels of a captured shot.
    return !boxOf(image, colour | 0xFF000000).isEmpty();
}

bool hasCoded(const QImage &image, Coded element, int frames)
{
    // Frames are numbered from 1; for example, Button with 5 looks for codedColour(Button, 1)
    // through codedColour(Button, 5) and stops at the first one found.
    for (int f = 1; f <= frames; ++f) {
        if (hasColour(image, codedColour(element, f)))
            return true;
    }
    return false;
}

bool hasField(const QImage &image, int element, int frames)
{
    for (int f = 1; f <= frames; ++f) {
        if (hasColour(image, controlColour(element, f)))
            return true;
    }
    return false;
}

// A pixel of any element of the tabs, track bars, up-downs, progress bars, combo boxes, headers and scroll bars.
bool hasAnyField(const QImage &image)
{
    // Converting to RGB32 lets each scan line be read as QRgb whatever format the shot had.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // One pass over the pixels matches any field element in the CodedTabs..CodedUpDownHorz
            // range, instead of calling hasField for each element.
            if (qGreen(c) == 99 && qRed(c) >= CodedTabs && qRed(c) <= CodedUpDownHorz && qBlue(c) >= 1 &&
                qBlue(c) <= 23)
                return true;
        }
    }
    return false;
}

bool hasAnyCoded(const QImage &image)
{
    // Used for the off state: any coded button, check, radio, status, extra or field pixel means
    // some skin painting was left behind.
    return hasCoded(image, Coded::Button, 5) || hasCoded(image, Coded::Check, 4) || hasCoded(image, Coded::Radio, 4) ||
           hasCoded(image, Coded::StatusEdge, 3) || hasCoded(image, Coded::Extra, 5) || hasAnyField(image);
}

// Opens one window of the program from the main window.
using Opener = std::function<QWidget *(TForm1 &)>;

} // namespace

// Registered so Opener and SkinKind can be used as QTest data columns.
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(SkinKind)

// The main window and its tool windows with the frame-coded skin on and off:
// every control the skin paints shows the skin's images and colours, and none
// is left with the look of the style underneath; off, none keeps them.
class TestSkinWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    [[nodiscard]] bool setActive(bool on)
    {
        TSkinData *data = m_form->skinData();
        // When the state already matches, nothing is switched and no signal is awaited.
        if (data->Active() == on)
            return true;
        QSignalSpy changed(data, &TSkinData::OnSkinChanged);
        data->setActive(on);
        PM_VERIFY(changed.wait(Await::bound));
        // The skin style exists exactly while the skin is on.
        PM_COMPARE(SkinStyle::current() != nullptr, on);
        return true;
    }

    // What says that a control of `kind` is painted from the coded skin.
    [[nodiscard]] bool skinned(QWidget *w, SkinKind kind)
    {
        // Controls the skin does not map have nothing to show, so they pass.
        if (kind == SkinKind::None)
            return true;
        // Every mapped control must have a state recorded by the style, and its kind must match
        // the mapping.
        const SkinControlState *s = SkinStyle::current()->state(w);
        PM_VERIFY2(s, qPrintable(w->objectName()));
        PM_COMPARE(s->kind, kind);
        // The object and class name label each failure; the byte array stays alive for as long as
        // name is used.
        const QByteArray what =
            (w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className())).toUtf8();
        const char *name = what.constData();
        switch (kind) {
        case SkinKind::Button:
            PM_VERIFY2(hasCoded(shot(*w), Coded::Button, 5), name);
            break;
        case SkinKind::CheckBox:
            PM_VERIFY2(hasCoded(shot(*w), Coded::Check, 4), name);
            break;
        case SkinKind::RadioButton:
            PM_VERIFY2(hasCoded(shot(*w), Coded::Radio, 4), name);
            break;
        case SkinKind::GroupBox:
            PM_VERIFY2(hasColour(shot(*w), ButtonShadowColour), name);
            break;
        case SkinKind::StatusBar:
            PM_VERIFY2(hasCoded(shot(*w), Coded::StatusEdge, 3), name);
            // A status bar must show both its edge frames and the fifth Extra frame.
            PM_VERIFY2(hasColour(shot(*w), codedColour(Coded::Extra, 5)), name);
            break;
        case SkinKind::Panel:
            // Panels are not checked by pixels: they must carry the skin's face colour in their
            // palette and fill their background with it.
            PM_VERIFY2((w->palette().color(QPalette::Window).rgb() & 0xFFFFFF) == ButtonFaceColour, name);
            PM_VERIFY2(w->autoFillBackground(), name);
            break;
        case SkinKind::SpeedButton:
        case SkinKind::Toolbar: {
            auto *button = qobject_cast<QToolButton *>(w);
            // Only enabled tool buttons are checked; other widgets of these kinds pass.
            if (!button || !button->isEnabled())
                break;
            // A flat button shows its skin frame under the pointer.
            const QPointF centre = QRectF(button->rect()).center();
            // A synthetic enter event sets the hover state without moving the cursor, which init
            // keeps away from the windows.
            QEnterEvent enter(centre, centre, button->mapToGlobal(centre));
            QApplication::sendEvent(button, &enter);
            PM_VERIFY2(s->hover, name);
            // The shot is taken while hovered and must contain the fourth Button frame.
            const bool hot = hasColour(shot(*w), codedColour(Coded::Button, 4));
            // Leave is sent before the hot check, so the button's hover state is reset before that
            // check is made.
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
            PM_VERIFY2(hot, name);
            break;
        }
        case SkinKind::Tab:
            // The tabs, or the page frame of a page control.
            PM_VERIFY2(hasField(shot(*w), CodedTabs, 5) || hasField(shot(*w), CodedTabBorder, 1), name);
            break;
        case SkinKind::Edit:
            // The edit part of a combo or spin box has no frame of its own.
            if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->hasFrame())
                PM_VERIFY2(hasColour(shot(*w), ButtonShadowColour), name);
            break;
        case SkinKind::Combo:
            PM_VERIFY2(hasField(shot(*w), CodedSunkEdge, 4), name);
            break;
        case SkinKind::UpDown:
            PM_VERIFY2(hasField(shot(*w), CodedUpDownVert, 8) || hasField(shot(*w), CodedUpDownHorz, 8), name);
            break;
        case SkinKind::DateTime:
            PM_VERIFY2(hasColour(shot(*w), ButtonShadowColour), name);
            break;
        case SkinKind::Progress:
            PM_VERIFY2(hasField(shot(*w), CodedProgress, 2), name);
            break;
        case SkinKind::TrackBar:
            PM_VERIFY2(hasField(shot(*w), CodedThumbHorz, 5) || hasField(shot(*w), CodedThumbVert, 5), name);
            break;
        case SkinKind::Header:
            PM_VERIFY2(hasField(shot(*w), CodedHeaderbar, 5), name);
            break;
        case SkinKind::ScrollBar:
            if (qobject_cast<QScrollBar *>(w)) {
                PM_VERIFY2(hasField(shot(*w), CodedScrollbar, 23), name);
            } else if (auto *area = qobject_cast<QAbstractScrollArea *>(w);
                       area && area->frameShape() != QFrame::NoFrame) {
                const QImage img = shot(*w);
                // A framed scroll area must have a one-pixel border: the shadow colour at the
                // corner and the face colour just inside it.
                PM_VERIFY2((img.pixel(0, 0) & 0xFFFFFF) == ButtonShadowColour, name);
                PM_VERIFY2((img.pixel(1, 1) & 0xFFFFFF) == ButtonFaceColour, name);
            }
            break;
        default:
            break;
        }
        return true;
    }

    [[nodiscard]] bool checkWindow(QWidget *window, bool on)
    {
        PM_VERIFY(window);
        PM_VERIFY(Await::exposed(window));
        int checked = 0;
        QList<QWidget *> all = window->findChildren<QWidget *>();
        // The window itself is checked along with its children.
        all.prepend(window);
        for (QWidget *w : all) {
            // Another window's controls, and those the program gives a style sheet of their own.
            if (w->window() != window || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0 ||
                !w->styleSheet().isEmpty())
                continue;
            // The kind comes from the same mapping the skin uses, so only controls the skin claims
            // are required to show it.
            const SkinKind kind = SkinMapControl(w, m_form->skinData());
            if (on) {
                PM_VERIFY(skinned(w, kind));
            } else {
                // Off, no control may keep a coded pixel or the skin's face colour as its window
                // colour.
                PM_VERIFY2(!hasAnyCoded(shot(*w)), qPrintable(w->objectName()));
                PM_VERIFY((w->palette().color(QPalette::Window).rgb() & 0xFFFFFF) != ButtonFaceColour);
            }
            ++checked;
        }
        // A window with nothing checkable would otherwise pass without testing anything.
        PM_VERIFY(checked > 0);
        return true;
    }

private slots:
    void initTestCase() { TSkinManage::InstallHook(); }

    void init()
    {
        QFile::remove(TestEnv::settingsFile());
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        PM_TRY_VERIFY(TSkinManage::instance()->FindForm(m_form.get()));
        // The cursor is moved away so that no control starts out hovered.
        QCursor::setPos(QPoint(1200, 1000));
        // The coded skin in place of the built-in one, taken at the next switch.
        QVERIFY(setActive(false));
        QVERIFY(m_form->skinData()->setSkinStream(codedSkin()));
    }

    void cleanup() { m_form.reset(); }

    void windows_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("main window") << Opener([](TForm1 &f) -> QWidget * { return &f; });
        // Each tool window is opened through its menu handler and returned through the pointer
        // that the handler sets.
        QTest::newRow("Vizi Dezurov") << Opener([](TForm1 &f) -> QWidget * {
            f.btnCodeMagicClick();
            return CodeMagique;
        });
        QTest::newRow("hyperliens") << Opener([](TForm1 &f) -> QWidget * {
            f.CreationHyperliens();
            return HyperliensFaciles;
        });
        QTest::newRow("coffre") << Opener([](TForm1 &f) -> QWidget * {
            f.BtnCoffre_ImagesClick();
            return CoffreImages;
        });
        QTest::newRow("rechercher") << Opener([](TForm1 &f) -> QWidget * {
            f.mmRechercherClick();
            return f.findChild<FindReplaceDialog *>();
        });
    }
    void windows()
    {
        QFETCH(Opener, open);
        QVERIFY(setActive(true));
        // Switching on before opening checks windows created while the skin is already on.
        QWidget *window = open(*m_form);
        QVERIFY(checkWindow(window, true));
        QVERIFY(setActive(false));
        // Switching off and then on again checks that the skin is removed from open windows and
        // then put back.
        QVERIFY(checkWindow(window, false));
        QVERIFY(setActive(true));
        QVERIFY(checkWindow(window, true));
    }

    // Skinned, the image chest keeps its own size, without the skin's frame:
    // the frame is added again when it is shown, and it comes back as large
    // as it was, opening after opening.
    void chestKeepsItsSizeWithTheSkin()
    {
        QVERIFY(setActive(true));
        m_form->BtnCoffre_ImagesClick();
        QVERIFY(CoffreImages && Await::exposed(CoffreImages));
        // The size is changed by -50 and +40 so that the kept geometry differs from the one the
        // chest opens with.
        CoffreImages->resize(CoffreImages->size() + QSize(-50, 40));
        const QRect kept = CoffreImages->geometry();
        for (int opening = 0; opening < 3; ++opening) {
            const TSkinForm *form = TSkinManage::instance()->FindForm(CoffreImages);
            QVERIFY(form && form->frameSkinned());
            // The chest's own size is its geometry minus the size the skin frame adds, and it must
            // be smaller in both directions.
            const QSize own = kept.size() - form->addedSize();
            QVERIFY(own.width() < kept.width() && own.height() < kept.height());
            CoffreImages->close();
            // Running the posted deletions destroys the chest, after which CoffreImages must read
            // null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!CoffreImages);
            const IniFile ini(TestEnv::settingsFile());
            // The settings keep the chest's own size, not the framed size.
            QCOMPARE(ini.readInteger(QStringLiteral("CoffreImages"), QStringLiteral("Width"), 0), own.width());
            QCOMPARE(ini.readInteger(QStringLiteral("CoffreImages"), QStringLiteral("Height"), 0), own.height());
            m_form->BtnCoffre_ImagesClick();
            QVERIFY(CoffreImages && Await::exposed(CoffreImages));
            PM_TRY_VERIFY(TSkinManage::instance()->FindForm(CoffreImages));
            // Reopened, the frame is added back and the geometry matches the one kept before the
            // first close.
            QCOMPARE(CoffreImages->geometry(), kept);
        }
        CoffreImages->close();
    }

    // Our own buttons, fields and board are skinned as the controls they extend.
    void ourControls_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("className");
        QTest::addColumn<SkinKind>("kind");
        QTest::addColumn<int>("count");
        const Opener main([](TForm1 &f) -> QWidget * { return &f; });
        const Opener vizi([](TForm1 &f) -> QWidget * {
            f.btnCodeMagicClick();
            return CodeMagique;
        });
        const Opener links([](TForm1 &f) -> QWidget * {
            f.CreationHyperliens();
            return HyperliensFaciles;
        });
        // clang-format off
        QTest::newRow("board")               << main  << "TRichXP"          << SkinKind::ScrollBar   << 1;
        QTest::newRow("Vizi Dezurov buttons") << vizi << "TSpeedBouton"     << SkinKind::SpeedButton << 15;
        QTest::newRow("Vizi Dezurov fields") << vizi  << "TAlignEdit"       << SkinKind::Edit        << 3;
        QTest::newRow("link buttons")        << links << "THyperlienButton" << SkinKind::SpeedButton << 2;
        QTest::newRow("OK buttons")          << links << "TBouton"          << SkinKind::Button      << 1;
        // clang-format on
    }
    void ourControls()
    {
        QFETCH(Opener, open);
        QFETCH(QString, className);
        QFETCH(SkinKind, kind);
        QFETCH(int, count);
        QVERIFY(setActive(true));
        QWidget *window = open(*m_form);
        QVERIFY(window);
        QVERIFY(Await::exposed(window));
        int skinnedControls = 0;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // The class name must match exactly, so subclasses of the listed class are not
            // counted.
            if (QLatin1String(w->metaObject()->className()) != className || !w->isVisibleTo(window))
                continue;
            const SkinControlState *s = SkinStyle::current()->state(w);
            QVERIFY2(s, qPrintable(w->objectName()));
            QCOMPARE(s->kind, kind);
            QVERIFY(skinned(w, kind));
            ++skinnedControls;
        }
        // At least count controls of that class must have been found and checked.
        QVERIFY2(skinnedControls >= count, qPrintable(QString::number(skinnedControls)));
    }

    // The modal dialogs, checked while they run. A running dialog keeps its
    // frame and colours until it closes; its controls lose their skin at once.
    void dialogs_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("orthographe") << Opener([](TForm1 &f) -> QWidget * {
            if (!Ortho)
                new TOrtho(&f); // made by the program's start-up
            f.OrthographeClick();
            return nullptr;
        });
        QTest::newRow("police du tableau") << Opener([](TForm1 &f) -> QWidget * {
            f.ToolBtnFont();
            return nullptr;
        });
        QTest::newRow("licence") << Opener([](TForm1 &f) -> QWidget * {
            f.LicenceClick();
            return nullptr;
        });
    }
    void dialogs()
    {
        QFETCH(Opener, open);
        QVERIFY(setActive(true));
        bool checked = false;
        // open() blocks in the dialog's modal loop, so a timer running inside that loop does the
        // checks.
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            poll.stop();
            // The checks stop at the first failure. While it runs, the dialog must lose every
            // coded pixel when the skin is switched off and must be skinned again when it is
            // switched back on.
            checked = checkWindow(dialog, true) && setActive(false) && !hasAnyCoded(shot(*dialog)) && setActive(true) &&
                      checkWindow(dialog, true);
            // Closing the dialog ends its modal loop so that open() returns.
            dialog->close();
        });
        poll.start();
        open(*m_form);
        // checked stays false if no modal dialog ever appeared.
        QVERIFY(checked);
    }
};

PM_TEST_MAIN(TestSkinWindows)
#include "tst_skinwindows.moc"
