#include "localserver.h"
#include "realdesktop.h"
#include "testenv.h"
#include "unsavedform.h"

#include "controls/richedit.h"
#include "markup/tcodemagique.h"
#include "markup/tcoffreimages.h"
#include "markup/thyperliensfaciles.h"
#include "markup/tpalette.h"
#include "platform/desktop.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shell/tupdateversion.h"
#include "shell/updatecheck.h"
#include "shellkit/ttipofday.h"
#include "skin/skinelements.h"
#include "skin/skinform.h"
#include "skin/skinmanager.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

// The main window's own windows on a real display under openbox, skinned as
// the program skins them: which one the manager stacks on top, which keeps
// the keyboard, and where a frameless window knows itself to stand.
class TestWindowManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    [[nodiscard]] static bool tipAtStart()
    {
        PM_VERIFY(QDir().mkpath(TestEnv::userFolder()));
        IniFile ini(TestEnv::settingsFile());
        PM_VERIFY(ini.writeString(QStringLiteral("CONFIG"), QStringLiteral("UpdateURL"), QString()));
        PM_VERIFY(ini.writeBool(QStringLiteral("SHOW"), QStringLiteral("TipOfDay_Show"), true));
        return true;
    }

    [[nodiscard]] static bool storedPlace(const QPoint &place)
    {
        PM_VERIFY(QDir().mkpath(TestEnv::userFolder()));
        IniFile ini(TestEnv::settingsFile());
        PM_VERIFY(ini.writeString(QStringLiteral("CONFIG"), QStringLiteral("UpdateURL"), QString()));
        PM_VERIFY(ini.writeBool(QStringLiteral("SHOW"), QStringLiteral("TipOfDay_Show"), false));
        PM_VERIFY(ini.writeBool(QStringLiteral("OPTIONS"), QStringLiteral("WindowMaximized"), false));
        PM_VERIFY(ini.writeInteger(QStringLiteral("Form1"), QStringLiteral("Left"), place.x()));
        PM_VERIFY(ini.writeInteger(QStringLiteral("Form1"), QStringLiteral("Top"), place.y()));
        return true;
    }

    // The skin's frame is on the window, and its finishing done.
    [[nodiscard]] static bool skinnedFrame(QWidget *window)
    {
        PM_VERIFY(Await::until([&] {
            const TSkinForm *form = TSkinManage::instance()->FindForm(window);
            return form && form->frameSkinned() && form->lifeState() == TSkinForm::Finished;
        }));
        PM_VERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        return true;
    }

    // The main window shown at a stored place, skinned, where the X server has it.
    [[nodiscard]] bool mainWindowAt(const QPoint &place)
    {
        PM_VERIFY(storedPlace(place));
        m_form = std::make_unique<TForm1>();
        m_form->show();
        PM_VERIFY(Await::exposed(m_form.get()));
        PM_VERIFY(skinnedFrame(m_form.get()));
        PM_VERIFY(Await::until([&] { return RealDesktop::placeOf(m_form.get()) == place; }));
        PM_VERIFY(Await::until([&] { return m_form->geometry().topLeft() == place; }));
        return true;
    }

    // A point of the skinned frame where it answers `wanted`.
    static QPoint pointOf(const TSkinForm *form, TSkinForm::Hit wanted)
    {
        const QRect r = form->window()->rect();
        const int y = wanted == TSkinForm::HitCaption ? form->frameMargins().top() / 2 : r.height() / 2;
        for (int x = r.width() / 3; x < r.width(); ++x) {
            if (form->hitTest(QPoint(x, y)) == wanted)
                return QPoint(x, y);
        }
        return {-1, -1};
    }

    static qsizetype stackedAt(QWidget *window)
    {
        return RealDesktop::stacking().indexOf(RealDesktop::windowId(window));
    }

private slots:
    void initTestCase()
    {
        // As the program does: every window is skinned, its frame drawn by the skin.
        TSkinManage::InstallHook();
        QVERIFY(TestEnv::provideDataFiles());
    }

    void init()
    {
        if (!RealDesktop::unavailableReason().isEmpty())
            QSKIP(qPrintable(RealDesktop::unavailableReason()));
    }

    void cleanup() { closeWithoutQuestions(m_form); }

    // With no update check, the start-up tip comes with the first paint; it
    // must come over the main window, while the board keeps the keyboard.
    void startUpTipOnTop()
    {
        QVERIFY(tipAtStart());
        m_form = std::make_unique<TForm1>();
        // Shown as the program shows it: the manager gives it the keyboard.
        m_form->show();
        QVERIFY(Await::active(m_form.get()));
        PM_TRY_VERIFY(m_form->updateCheck().tipOfDay() && m_form->updateCheck().tipOfDay()->isVisible());
        TTipOfDay *tip = m_form->updateCheck().tipOfDay();
        QVERIFY(Await::exposed(tip));
        PM_TRY_VERIFY(stackedAt(tip) >= 0 && stackedAt(m_form.get()) >= 0);
        PM_TRY_VERIFY2(stackedAt(tip) > stackedAt(m_form.get()), "the tip stays under the main window");
        QCOMPARE(QApplication::activeWindow(), m_form.get());
    }

    // A drag of the skinned caption or border starts with the press and ends
    // with the release, however soon it comes: the pointer moving afterwards,
    // with no button held, leaves the window where it is.
    void frameDragEndsWithTheRelease_data()
    {
        QTest::addColumn<int>("hit");
        QTest::addColumn<QPoint>("drag");
        QTest::newRow("quick click on the caption") << int(TSkinForm::HitCaption) << QPoint();
        QTest::newRow("drag of the caption") << int(TSkinForm::HitCaption) << QPoint(20, 10);
        QTest::newRow("quick click on the right border") << int(TSkinForm::HitRight) << QPoint();
    }
    void frameDragEndsWithTheRelease()
    {
        QFETCH(int, hit);
        QFETCH(QPoint, drag);
        const QPoint place(200, 200);
        QVERIFY(mainWindowAt(place));
        const TSkinForm *form = TSkinManage::instance()->FindForm(m_form.get());
        QWidget *frame = m_form->findChild<TSkinFrame *>();
        QVERIFY(frame);
        const QPoint at = pointOf(form, TSkinForm::Hit(hit));
        QVERIFY(at.x() >= 0);
        const QSize size = m_form->size();
        const QPoint global = m_form->mapToGlobal(at);
        QCursor::setPos(global);
        PM_TRY_COMPARE(QCursor::pos(), global);

        QTest::mousePress(frame, Qt::LeftButton, {}, at);
        if (!drag.isNull()) {
            QCursor::setPos(global + drag);
            PM_TRY_COMPARE(m_form->geometry(), QRect(place + drag, size));
        }
        QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFromGlobal(global + drag));
        const QRect released(place + drag, size);
        QCOMPARE(m_form->geometry(), released);

        // The pointer goes on with no button held: the window stays.
        for (const QPoint &step : {QPoint(-60, 40), QPoint(-110, 90), QPoint(-160, -60)}) {
            QCursor::setPos(global + drag + step);
            PM_TRY_COMPARE(QCursor::pos(), global + drag + step);
            QTest::qWait(150);
            QCOMPARE(m_form->geometry(), released);
            QCOMPARE(RealDesktop::placeOf(m_form.get()), released.topLeft());
        }
    }

    // "Je mets à jour" with unsaved text: the warning comes over the update
    // dialog, whole on the screen, wherever the main window stands. The
    // skinned dialog is frameless, so it learns its place from the X server
    // once mapped; the warning is placed from that.
    void updateWarningOverItsDialog_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::newRow("main window in the middle") << QPoint(300, 250);
        QTest::newRow("main window low on the right") << QPoint(600, 520);
    }
    void updateWarningOverItsDialog()
    {
        QFETCH(QPoint, place);
        QVERIFY(mainWindowAt(place));
        VersionFile::Content content;
        content.dispo = 5004001;
        content.info = {QStringLiteral("Version 5.4.1")};
        // Shown as the update check shows it.
        auto *dialog = new TUpdateVersion(m_form.get(), content, QUrl(QStringLiteral("http://127.0.0.1/")),
                                          QUrl(QStringLiteral("http://127.0.0.1/download.php")));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::ApplicationModal);
        const QPointer<QDialog> guard(dialog);
        const auto closeDialog = qScopeGuard([&] {
            if (guard)
                guard->close();
        });
        dialog->show();
        QVERIFY(Await::exposed(dialog));
        QVERIFY(skinnedFrame(dialog));
        // What the X server shows, and what the dialog places its own windows from.
        PM_TRY_COMPARE(dialog->mapToGlobal(QPoint(0, 0)), RealDesktop::placeOf(dialog));
        const QRect dialogRect(RealDesktop::placeOf(dialog), dialog->frameGeometry().size());
        const QRect screen = m_form->screen()->availableGeometry();
        QVERIFY(screen.contains(dialogRect));
        m_form->board()->setModified(true);

        // The real box this time, not the test's recorder.
        struct RealBoxes
        {
            RealBoxes() { Desktop::setHandler(nullptr); }
            ~RealBoxes() { Desktop::setHandler(&TestEnv::desktop()); }
        } realBoxes;
        QString title;
        QRect boxRect;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            poll.stop();
            title = box->windowTitle();
            boxRect = QRect(RealDesktop::placeOf(box), box->frameGeometry().size());
            box->buttons().constFirst()->click();
        });
        poll.start();
        QTest::mouseClick(dialog->btnUpdate, Qt::LeftButton);
        PM_TRY_VERIFY(!poll.isActive());
        QCOMPARE(title, QStringLiteral("Texte non enregistré..."));
        QVERIFY2(dialogRect.contains(boxRect.center()),
                 qPrintable(QStringLiteral("the warning stands at %1,%2, the dialog at %3,%4")
                                .arg(boxRect.x())
                                .arg(boxRect.y())
                                .arg(dialogRect.x())
                                .arg(dialogRect.y())));
        QVERIFY(screen.contains(boxRect));
    }

    // The update dialog that the start-up check opens stands on the main
    // window, start after start: the service may answer before the manager
    // has placed the frameless main window and Qt knows where it is.
    void updateDialogAtStartOnTheMainWindow()
    {
        LocalServer server;
        QVERIFY(server.listen());
        server.answer(QStringLiteral("/"), 200, "<html>Pastelmoirine</html>");
        server.answer(QStringLiteral("/version/v_pastmo.txt"), 200,
                      "[version]\r\ndispo=5004001\r\n\r\n[info]\r\nline1=Version 5.4.1\r\n");
        const QPoint place(400, 300);
        for (int start = 0; start < 10; ++start) {
            QVERIFY(storedPlace(place));
            IniFile ini(TestEnv::settingsFile());
            QVERIFY(ini.writeString(QStringLiteral("CONFIG"), QStringLiteral("UpdateURL"), server.base()));
            QVERIFY(ini.writeBool(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), true));
            m_form = std::make_unique<TForm1>();
            m_form->show();
            PM_TRY_VERIFY2(m_form->updateCheck().updateDialog() && m_form->updateCheck().updateDialog()->isVisible(),
                           "the update dialog was awaited");
            TUpdateVersion *dialog = m_form->updateCheck().updateDialog();
            QVERIFY(Await::exposed(dialog));
            QVERIFY(skinnedFrame(dialog));
            PM_TRY_COMPARE(RealDesktop::placeOf(m_form.get()), place);
            const QRect mainRect(place, m_form->size());
            const QRect dialogRect(RealDesktop::placeOf(dialog), dialog->size());
            QVERIFY2(mainRect.contains(dialogRect),
                     qPrintable(QStringLiteral("start %1: the dialog stands at %2,%3 (%4x%5), off the main window at "
                                               "%6,%7 (%8x%9)")
                                    .arg(start)
                                    .arg(dialogRect.x())
                                    .arg(dialogRect.y())
                                    .arg(dialogRect.width())
                                    .arg(dialogRect.height())
                                    .arg(place.x())
                                    .arg(place.y())
                                    .arg(mainRect.width())
                                    .arg(mainRect.height())));
            dialog->close();
            closeWithoutQuestions(m_form);
        }
    }

    // After a link is put into the board from the image chest, the manager
    // gives the keyboard back to the main window: what is typed next lands in
    // the board.
    void boardTypesAfterAChestLink()
    {
        QVERIFY(QDir().mkpath(TestEnv::userFolder()));
        QVERIFY(TestEnv::writeFile(TestEnv::userFolder() + QStringLiteral("/Coffre_Images.txt"),
                                   "Mes images\nhttp://exemple.fr/page.html\n"));
        QVERIFY(mainWindowAt(QPoint(100, 80)));
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        auto *board = m_form->findChild<QTextEdit *>(QStringLiteral("SuperTableau"));
        QVERIFY(board);
        QTest::mouseClick(m_form->findChild<QToolButton *>(QStringLiteral("BtnCoffre_Images")), Qt::LeftButton);
        PM_TRY_VERIFY(CoffreImages);
        TCoffreImages *chest = CoffreImages;
        QVERIFY(Await::active(chest));
        PM_TRY_COMPARE(RealDesktop::activeWindow(), RealDesktop::windowId(chest));

        QTextCursor link(chest->RichEditURL->document()->findBlockByNumber(1));
        link.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
        QTest::mouseClick(chest->RichEditURL->viewport(), Qt::LeftButton, {},
                          chest->RichEditURL->cursorRect(link).center());
        PM_TRY_VERIFY(board->toPlainText().contains(QStringLiteral("http://exemple.fr/page.html")));
        PM_TRY_COMPARE(RealDesktop::activeWindow(), RealDesktop::windowId(m_form.get()));
        PM_TRY_COMPARE(QApplication::activeWindow(), m_form.get());
        QCOMPARE(QApplication::focusWidget(), board);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(board->toPlainText(), QStringLiteral("http://exemple.fr/page.html abc"));
        chest->close();
    }

    // Started again and again, the frameless main window knows where the
    // manager put it: its menus drop down under their titles, and it stores
    // that place when it closes.
    void mainWindowKnowsWhereItStands_data()
    {
        QTest::addColumn<bool>("withDocument");
        QTest::newRow("stored place") << false;
        QTest::newRow("document on the command line") << true;
    }
    void mainWindowKnowsWhereItStands()
    {
        QFETCH(bool, withDocument);
        const QString document = QDir::tempPath() + QStringLiteral("/lettre.txt");
        QVERIFY(TestEnv::writeFile(document, QByteArrayLiteral("Bonjour\nà tous\n")));
        const QPoint place(300, 250);
        for (int start = 0; start < 6; ++start) {
            QVERIFY(storedPlace(place));
            m_form = std::make_unique<TForm1>(nullptr, withDocument ? document : QString());
            m_form->show();
            QVERIFY(Await::exposed(m_form.get()));
            QVERIFY(skinnedFrame(m_form.get()));
            PM_TRY_COMPARE(RealDesktop::placeOf(m_form.get()), place);
            PM_TRY_COMPARE(m_form->geometry().topLeft(), place);
            QCOMPARE(m_form->frameGeometry().topLeft(), place);
            QCOMPARE(m_form->mapToGlobal(QPoint(0, 0)), place);

            // "Fichier" drops down under its title, where the screen shows it.
            auto *file = m_form->findChild<QMenu *>(QStringLiteral("a1"));
            QVERIFY(file);
            QMenuBar *bar = m_form->menuBar();
            const QRect title = bar->actionGeometry(file->menuAction());
            QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
            PM_TRY_VERIFY(file->isVisible());
            QVERIFY(Await::exposed(file));
            const QPoint under = place + bar->mapTo(m_form.get(), title.bottomLeft());
            const QPoint dropped = RealDesktop::placeOf(file);
            QVERIFY2(
                (dropped - under).manhattanLength() <= 4,
                qPrintable(QStringLiteral("start %1: \"Fichier\" dropped down at %2,%3, not under its title at %4,%5")
                               .arg(start)
                               .arg(dropped.x())
                               .arg(dropped.y())
                               .arg(under.x())
                               .arg(under.y())));
            file->close();

            // The place is stored as it is on the screen.
            closeWithoutQuestions(m_form);
            const IniFile ini(TestEnv::settingsFile());
            QCOMPARE(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1), place.x());
            QCOMPARE(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -1), place.y());
        }
    }

    // The link builder opened from the board with Ctrl+Y and closed with the
    // close button of its skinned caption: the manager gives the keyboard
    // back to the main window, and the board has it.
    void boardTypesAfterTheBuilderClosedByItsCaption()
    {
        QVERIFY(mainWindowAt(QPoint(100, 80)));
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        TRichEdit *board = m_form->board();
        QTest::mouseClick(board->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board));
        QTest::keyClick(board, Qt::Key_Y, Qt::ControlModifier);
        PM_TRY_VERIFY(HyperliensFaciles);
        const QPointer<QWidget> builder = HyperliensFaciles;
        QVERIFY(Await::exposed(builder));
        QVERIFY(skinnedFrame(builder));
        PM_TRY_COMPARE(RealDesktop::activeWindow(), RealDesktop::windowId(builder));
        PM_TRY_COMPARE(QApplication::activeWindow(), builder.data());

        const TSkinForm *skin = TSkinManage::instance()->FindForm(builder);
        QVERIFY(skin);
        QRect closeButton;
        for (const TWinSysButton &b : skin->buttons()) {
            if (b.visible && b.data && b.data->Action == SysButtonAction::Close)
                closeButton = b.rect;
        }
        QVERIFY(closeButton.isValid());
        auto *frame = builder->findChild<QWidget *>(QStringLiteral("SkinFrame"));
        QVERIFY(frame);
        QTest::mouseClick(frame, Qt::LeftButton, {}, closeButton.center());
        PM_TRY_VERIFY(!builder);
        PM_TRY_COMPARE(RealDesktop::activeWindow(), RealDesktop::windowId(m_form.get()));
        PM_TRY_COMPARE(QApplication::activeWindow(), m_form.get());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("J"));
        QCOMPARE(board->toPlainText(), QStringLiteral("J"));
        board->document()->setModified(false);
    }

    // The toolbar low on the screen: the palette its colour button opens
    // stands whole on the screen, each of five times.
    void paletteFromALowToolbarOnTheScreen()
    {
        QVERIFY(mainWindowAt(QPoint(100, 80)));
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        QTest::keyClick(m_form->board(), Qt::Key_M, Qt::ControlModifier);
        PM_TRY_VERIFY(CodeMagique);
        const QPointer<TCodeMagique> toolbar = CodeMagique;
        QVERIFY(Await::exposed(toolbar));
        const QRect screen = m_form->screen()->geometry();
        const QPoint low(300, screen.bottom() + 1 - toolbar->height() - 10);
        toolbar->move(low);
        PM_TRY_COMPARE(RealDesktop::placeOf(toolbar), low);
        for (int turn = 1; turn <= 5; ++turn) {
            QCursor::setPos(toolbar->btnColor->mapToGlobal(toolbar->btnColor->rect().center()));
            QRect shown;
            bool wasSkinned = false;
            QTimer poll;
            poll.setInterval(50);
            connect(&poll, &QTimer::timeout, this, [&] {
                auto *palette = qobject_cast<TPalette *>(QApplication::activeModalWidget());
                if (!palette || !palette->windowHandle() || !palette->windowHandle()->isExposed())
                    return;
                poll.stop();
                // Once skinned, where the manager leaves it and Qt knows it:
                // whole on the screen, or else where it stays.
                const auto place = [palette] {
                    return QRect(RealDesktop::placeOf(palette), palette->frameGeometry().size());
                };
                const auto skinned = [palette] {
                    const TSkinForm *skin = TSkinManage::instance()->FindForm(palette);
                    return skin && skin->lifeState() == TSkinForm::Finished;
                };
                // Not yet on the screen when it stays where it is: the check below says so.
                Q_UNUSED(Await::until([&] {
                    return skinned() && place().topLeft() == palette->mapToGlobal(QPoint(0, 0)) &&
                           screen.contains(place());
                }));
                wasSkinned = skinned();
                shown = place();
                palette->reject();
            });
            poll.start();
            QTest::mouseClick(toolbar->btnColor, Qt::LeftButton);
            PM_TRY_VERIFY(!poll.isActive());
            // Unskinned, the palette is smaller than the one the skin grows.
            QVERIFY2(wasSkinned, qPrintable(QStringLiteral("opening %1: the palette was never skinned").arg(turn)));
            QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("opening %1: the palette stands at %2,%3, %4x%5")
                                                            .arg(turn)
                                                            .arg(shown.x())
                                                            .arg(shown.y())
                                                            .arg(shown.width())
                                                            .arg(shown.height())));
        }
        toolbar->close();
    }
};

PM_REAL_DESKTOP_TEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
