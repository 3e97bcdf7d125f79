#include "named.h"
#include "testenv.h"

#include "controls/rbpanel.h"
#include "controls/richedit.h"
#include "controls/wkgifanimator.h"
#include "controls/wktimer.h"
#include "controls/wktransparentbutton.h"
#include "imageformats/wkgifimage.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

// The main window's painted panels: the forum-dialect label and the product
// panel take the board's look at start and answer clicks.
class TestMainWindowPanels : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // The product panel opens the extras dialog: the next modal dialog is
    // closed as soon as it runs, and its class told.
    static void closeNextDialog(QString *className)
    {
        QTimer::singleShot(0, [className] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                *className = QString::fromLatin1(dialog->metaObject()->className());
                dialog->close();
            }
        });
    }

private slots:
    void init()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void panelsArePaintedPanels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("dialect label") << QStringLiteral("TypeForum");
        QTest::newRow("product panel") << QStringLiteral("PanelPstm");
    }
    void panelsArePaintedPanels()
    {
        QFETCH(QString, name);
        auto *panel = m_form->findChild<TRbPanel *>(name);
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QVERIFY(panel->width() > 20 && panel->height() > 10);
        QSignalSpy clicked(panel, &TRbCustomControl::clicked);
        QString opened;
        closeNextDialog(&opened);
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 6, panel->height() / 2));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(opened, name == QLatin1String("PanelPstm") ? QStringLiteral("TOeuf") : QString());
    }

    void dialectLabelShowsItsCaption()
    {
        TRbPanel *label = named<TRbPanel>(m_form, "TypeForum");
        label->setFontColor(QColor(255, 0, 0));
        label->setTextShadow(false);
        label->setCaption(QStringLiteral("phpBB"));
        QCOMPARE(label->text(), QStringLiteral("phpBB"));
        const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80 && qBlue(image.pixel(x, y)) < 80;
        QVERIFY(red > 10);
    }

    void productPanelTakesTheBoardColour()
    {
        TRbPanel *panel = named<TRbPanel>(m_form, "PanelPstm");
        const QColor board = m_form->board()->color();
        QCOMPARE(panel->color(), board);
        QCOMPARE(panel->outerColor(), board);
        const QImage image = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(QColor(image.pixel(0, 0)), board);
    }

    // The mascot hops in its panel, and a click on it is a click on the
    // panel; the three launch buttons sit at the bottom right.
    void mascotAndLaunchButtons()
    {
        auto *mascot = m_form->findChild<TWkGIFAnimator *>(QStringLiteral("Pstmy"));
        QVERIFY(mascot);
        QCOMPARE(mascot->parentWidget(), named<TRbPanel>(m_form, "PanelPstm"));
        QVERIFY(mascot->isVisible());
        QCOMPARE(mascot->size(), QSize(32, 32));
        QCOMPARE(mascot->Image()->Count(), 4);
        QVERIFY(mascot->Animate());
        QSignalSpy stepped(mascot, &TWkGIFAnimator::OnFrameChanged);
        PM_TRY_VERIFY(stepped.count() >= 2);

        QSignalSpy clicked(named<TRbPanel>(m_form, "PanelPstm"), &TRbCustomControl::clicked);
        const QPoint onMascot = mascot->mapTo(m_form.get(), mascot->rect().center());
        QString opened;
        closeNextDialog(&opened);
        QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, onMascot);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(opened, QStringLiteral("TOeuf"));

        int previousRight = -1;
        for (int n = 1; n <= 3; ++n) {
            auto *button = m_form->findChild<TWkTransparentButton *>(QStringLiteral("btnLanceURL%1").arg(n));
            QVERIFY(button);
            QVERIFY(button->isVisible());
            QCOMPARE(button->size(), QSize(17, 17));
            QCOMPARE(button->caption(), QString::number(n));
            QCOMPARE(button->FrameStyle(), TWkTransparentButton::fsLight);
            const QRect onForm(button->mapTo(m_form.get(), QPoint(0, 0)), button->size());
            QVERIFY(onForm.left() > m_form->width() / 2);
            QVERIFY(onForm.left() > previousRight);
            previousRight = onForm.right();
        }
    }

    // The mascot hops only while its window is on the screen: closing the
    // window stops its timer's ticks, showing it again starts them.
    void mascotStopsWhenTheWindowCloses()
    {
        auto *mascot = m_form->findChild<TWkGIFAnimator *>(QStringLiteral("Pstmy"));
        QVERIFY(mascot);
        TWkTimerThread *thread = mascot->timer()->timerThread();
        QSignalSpy stepped(mascot, &TWkGIFAnimator::OnFrameChanged);
        PM_TRY_VERIFY(stepped.count() >= 1);
        QVERIFY(!thread->Paused());

        QVERIFY(m_form->close());
        QVERIFY(!mascot->Animate());
        QVERIFY(thread->Paused());
        // A tick already handed to this thread may still land; none after it.
        QCoreApplication::processEvents();
        stepped.clear();
        QTest::qWait(400); // five of its frames' delays
        QCOMPARE(stepped.count(), 0);

        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        QVERIFY(mascot->Animate());
        QVERIFY(!thread->Paused());
        PM_TRY_VERIFY(stepped.count() >= 2);
    }
};

PM_TEST_MAIN(TestMainWindowPanels)
#include "tst_mainwindowpanels.moc"
