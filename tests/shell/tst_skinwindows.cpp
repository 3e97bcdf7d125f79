#include "pixels.h"
#include "testenv.h"
#include "tests/skin/codedskin.h"

#include "markup/findreplace.h"
#include "markup/tcodemagique.h"
#include "markup/tcoffreimages.h"
#include "markup/thyperliensfaciles.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "skin/skindata.h"
#include "skin/skinmanager.h"
#include "skin/skinstyle.h"

#include <QEnterEvent>
#include <QFile>
#include <QSignalSpy>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

bool hasColour(const QImage &image, QRgb colour)
{
    return !boxOf(image, colour | 0xFF000000).isEmpty();
}

bool hasCoded(const QImage &image, Coded element, int frames)
{
    for (int f = 1; f <= frames; ++f) {
        if (hasColour(image, codedColour(element, f)))
            return true;
    }
    return false;
}

bool hasAnyCoded(const QImage &image)
{
    return hasCoded(image, Coded::Button, 5) || hasCoded(image, Coded::Check, 4) || hasCoded(image, Coded::Radio, 4) ||
           hasCoded(image, Coded::StatusEdge, 3) || hasCoded(image, Coded::Extra, 5);
}

// Opens one window of the program from the main window.
using Opener = std::function<QWidget *(TForm1 &)>;

} // namespace

Q_DECLARE_METATYPE(Opener)

// The main window and its tool windows with the frame-coded skin on and off:
// every control the skin paints shows the skin's images and colours, and none
// is left with the look of the style underneath; off, none keeps them.
class TestSkinWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    QString iniPath() const { return TestEnv::userFolder() + QStringLiteral("/Pastelmoirine.ini"); }

    [[nodiscard]] bool setActive(bool on)
    {
        TSkinData *data = m_form->SkinData1;
        if (data->Active() == on)
            return true;
        QSignalSpy changed(data, &TSkinData::OnSkinChanged);
        data->setActive(on);
        PM_VERIFY(changed.wait(2000));
        PM_COMPARE(SkinStyle::current() != nullptr, on);
        return true;
    }

    // What says that a control of `kind` is painted from the coded skin.
    [[nodiscard]] bool skinned(QWidget *w, SkinKind kind)
    {
        if (kind == SkinKind::None)
            return true;
        const SkinControlState *s = SkinStyle::current()->state(w);
        PM_VERIFY2(s, qPrintable(w->objectName()));
        PM_COMPARE(s->kind, kind);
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
            PM_VERIFY2(hasColour(shot(*w), codedColour(Coded::Extra, 5)), name);
            break;
        case SkinKind::Panel:
            PM_VERIFY2((w->palette().color(QPalette::Window).rgb() & 0xFFFFFF) == ButtonFaceColour, name);
            PM_VERIFY2(w->autoFillBackground(), name);
            break;
        case SkinKind::SpeedButton:
        case SkinKind::Toolbar: {
            auto *button = qobject_cast<QToolButton *>(w);
            if (!button || !button->isEnabled())
                break;
            // A flat button shows its skin frame under the pointer.
            const QPointF centre = QRectF(button->rect()).center();
            QEnterEvent enter(centre, centre, button->mapToGlobal(centre));
            QApplication::sendEvent(button, &enter);
            PM_VERIFY2(s->hover, name);
            const bool hot = hasColour(shot(*w), codedColour(Coded::Button, 4));
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
            PM_VERIFY2(hot, name);
            break;
        }
        default:
            break;
        }
        return true;
    }

    [[nodiscard]] bool checkWindow(QWidget *window, bool on)
    {
        PM_VERIFY(window);
        PM_VERIFY(QTest::qWaitForWindowExposed(window));
        int checked = 0;
        QList<QWidget *> all = window->findChildren<QWidget *>();
        all.prepend(window);
        for (QWidget *w : all) {
            // Another window's controls, and those the program gives a style sheet of their own.
            if (w->window() != window || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0 ||
                !w->styleSheet().isEmpty())
                continue;
            const SkinKind kind = SkinMapControl(w, m_form->SkinData1);
            if (on) {
                PM_VERIFY(skinned(w, kind));
            } else {
                PM_VERIFY2(!hasAnyCoded(shot(*w)), qPrintable(w->objectName()));
                PM_VERIFY((w->palette().color(QPalette::Window).rgb() & 0xFFFFFF) != ButtonFaceColour);
            }
            ++checked;
        }
        PM_VERIFY(checked > 0);
        return true;
    }

private slots:
    void initTestCase() { TSkinManage::InstallHook(); }

    void init()
    {
        QFile::remove(iniPath());
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTRY_VERIFY(TSkinManage::instance()->FindForm(m_form.get()));
        QCursor::setPos(QPoint(1200, 1000));
        // The coded skin in place of the built-in one, taken at the next switch.
        QVERIFY(setActive(false));
        QVERIFY(m_form->SkinData1->setSkinStream(codedSkin()));
    }

    void cleanup() { m_form.reset(); }

    void windows_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::newRow("main window") << Opener([](TForm1 &f) -> QWidget * { return &f; });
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
        QWidget *window = open(*m_form);
        QVERIFY(checkWindow(window, true));
        QVERIFY(setActive(false));
        QVERIFY(checkWindow(window, false));
        QVERIFY(setActive(true));
        QVERIFY(checkWindow(window, true));
    }
};

PM_TEST_MAIN(TestSkinWindows)
#include "tst_skinwindows.moc"
