/*
 * Drives the markup toolbar's colour palette through the real main form and checks what it shows
 * and what it writes. Each test gets a fresh shown form with an empty board from init(), and most
 * open the toolbar with openToolbar() first, since the colour button and the shared Palette,
 * PaletteColor and CodeMagique globals only exist once it is up. runPalette() is the one way a
 * palette is driven: it clicks the colour button and acts on the palette from timers while that
 * click is still running. The remaining tests read back the board text, the remembered colour, the
 * swatch geometry and the palette's position on the screen.
 */
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "controls/voxpanelbutton.h"
#include "markup/tcodemagique.h"
#include "markup/tpalette.h"
#include "platform/hintsettings.h"
#include "shell/tform1.h"

#include <QAction>
#include <QCursor>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

// The colour palette opened from the markup toolbar: its 48 swatches, the tag
// a swatch click inserts, and closing it without a choice.
class TestPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    QString boardText() const { return m_form->board()->toPlainText(); }
    // Dialect indexes start at 1, so the form's forum menu item for a dialect sits one place lower
    // in its list.
    void chooseDialect(Dialect d) { m_form->forumItems().at(dialectIndex(d) - 1)->trigger(); }

    [[nodiscard]] bool openToolbar()
    {
        // Only this click creates the toolbar, so CodeMagique is checked for null before it is
        // waited on.
        QTest::mouseClick(named<QToolButton>(m_form, "btnCodeMagic"), Qt::LeftButton);
        PM_VERIFY(CodeMagique);
        PM_VERIFY(Await::exposed(CodeMagique));
        return true;
    }

    // Swatches are found by object name, numbered 1 to 48; a number outside that range gives null.
    static TvoxPanelButton *swatch(TPalette *palette, int n)
    {
        return palette->findChild<TvoxPanelButton *>(QStringLiteral("voxPanelButton%1").arg(n));
    }

    // Clicks the toolbar's colour button; once the new palette runs, act on
    // it. A palette still open a while later is closed, so a failure cannot hang.
    [[nodiscard]] bool runPalette(const std::function<void(TPalette *)> &act)
    {
        // The click below is expected to return only once the palette has closed, so both timers
        // fire inside the event loop it runs meanwhile.
        bool acted = false;
        // Palette still points at any palette from an earlier click, so only a different one
        // counts as the new palette.
        TPalette *before = Palette;
        QTimer watch;
        watch.setInterval(10);
        // Polled every 10 ms; acted keeps act from running twice even though the timer keeps
        // firing until the click returns.
        connect(&watch, &QTimer::timeout, this, [&] {
            // Acted on once on the screen, where it has been kept inside the screen.
            if (acted || !Palette || Palette == before || !Palette->isVisible() || !Palette->windowHandle() ||
                !Palette->windowHandle()->isExposed())
                return;
            acted = true;
            act(Palette);
        });
        watch.start();
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // Rejecting a palette still open after Await::bound ends the click, so the checks below
        // report the failure instead of waiting for ever.
        connect(&giveUp, &QTimer::timeout, this, [] {
            if (Palette && Palette->isVisible())
                Palette->reject();
        });
        giveUp.start(Await::bound);
        QTest::mouseClick(CodeMagique->btnColor, Qt::LeftButton, {}, QPoint(5, 5));
        // Stopped at once so the poll cannot fire on a palette opened later while this frame is
        // gone.
        watch.stop();
        PM_VERIFY(acted);
        PM_VERIFY(!Palette->isVisible());
        return true;
    }

    [[nodiscard]] bool clickSwatch(int n)
    {
        // The point (6, 6) lies inside the 12-pixel swatch checked in swatches().
        return runPalette([n](TPalette *p) { QTest::mouseClick(swatch(p, n), Qt::LeftButton, {}, QPoint(6, 6)); });
    }

private slots:
    // A connection to a slot or signal that does not exist only logs a warning, so the warning is
    // made to fail the test.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)"))); }

    void init()
    {
        TestEnv::desktop().clear();
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        // Cleared after show, so every test's board comparisons start from empty text.
        m_form->board()->clear();
        TestEnv::desktop().clear();
    }

    void cleanup() { m_form.reset(); }

    // The value holds red in its low byte and blue in its third byte. For 0x12345678 the top byte
    // 0x12 is dropped and 0x78, 0x56, 0x34 give "#785634"; digits always come out upper case.
    void colorToHtmlHex_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("hex");
        QTest::newRow("red") << 0x0000FF << "#FF0000";
        QTest::newRow("blue") << 0xFF0000 << "#0000FF";
        QTest::newRow("mixed") << 0x87B8DE << "#DEB887";
        QTest::newRow("black") << 0 << "#000000";
        QTest::newRow("high byte dropped") << 0x12345678 << "#785634";
        QTest::newRow("lower-case never") << 0xABCDEF << "#EFCDAB";
    }
    void colorToHtmlHex()
    {
        QFETCH(int, value);
        QFETCH(QString, hex);
        QCOMPARE(ColorToHtmlHex(value), hex);
    }

    // clang-format off
    void swatches_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hex");
        // One row per swatch in object-name order, giving each swatch's tooltip name and its
        // colour.
        const char *table[48][2] = {
            {"Black", "#000000"},        {"Maroon", "#800000"},         {"Green", "#008000"},
            {"Olive", "#808000"},        {"Navy", "#000080"},           {"Purple", "#800080"},
            {"Teal", "#008080"},         {"Gray", "#808080"},           {"Silver", "#C0C0C0"},
            {"Red", "#FF0000"},          {"Lime", "#00FF00"},           {"Yellow", "#FFFF00"},
            {"Blue", "#0000FF"},         {"Fuchsia", "#FF00FF"},        {"Aqua", "#00FFFF"},
            {"White", "#FFFFFF"},        {"Brown", "#A52A2A"},          {"Burlywood", "#DEB887"},
            {"Chocolate", "#D2691E"},    {"Coral", "#FF7F50"},          {"Cornsilk", "#FFF8DC"},
            {"Darkcyan", "#008B8B"},     {"Deepskyblue", "#00BFFF"},    {"Darkorchid", "#9932CC"},
            {"Deeppink", "#FF1493"},     {"Darkorange", "#FF8C00"},     {"Honeydew", "#F0FFF0"},
            {"Darkseagreen", "#8CBC8F"}, {"Cornflowerblue", "#6493ED"}, {"Plum", "#DD82EE"},
            {"Salmon", "#FA82EE"},       {"Sandybrown", "#F4A460"},     {"Wheat", "#F582EE"},
            {"Lemonchiffon", "#FFFACD"}, {"Mediumaquamarine", "#66CDAA"}, {"Lightskyblue", "#87CEFA"},
            {"Blueviolet", "#8A2BE2"},   {"Tomato", "#FF6347"},         {"Sandybrown", "#F4A460"},
            {"Palegoldenrod", "#EEE8AA"}, {"Seagreen", "#2E8B57"},      {"Steelblue", "#4682B4"},
            {"Mediumorchid", "#BA55D3"}, {"Hotpink", "#FF69B4"},        {"Lightsalmon", "#FFA07A"},
            {"Khaki", "#F0E68C"},        {"Mediumseagreen", "#3CB371"}, {"Mediumblue", "#0000CD"},
        };
        for (int n = 1; n <= 48; ++n)
            QTest::addRow("%d %s", n, table[n - 1][0])
                << n << QString::fromLatin1(table[n - 1][0]) << QString::fromLatin1(table[n - 1][1]);
    }
    // clang-format on
    void swatches()
    {
        QFETCH(int, n);
        QFETCH(QString, name);
        QFETCH(QString, hex);
        TPalette palette;
        QCOMPARE(palette.windowTitle(), QStringLiteral(" Palette"));
        // At least its designed size, and wide enough for its caption beside
        // the minimise and maximise buttons some window managers add anyway.
        QFont bold = palette.font();
        bold.setBold(true);
        QCOMPARE(palette.height(), 106);
        QVERIFY(palette.width() >= 139);
        QVERIFY(palette.width() >= QFontMetrics(bold).horizontalAdvance(palette.windowTitle()) + 100);
        // The swatch grid is designed for a width of 139 and is centred in any extra width: a
        // window 159 wide gives an offset of 10.
        const int offset = (palette.width() - 139) / 2;
        palette.show();
        QVERIFY(Await::exposed(&palette));
        TvoxPanelButton *b = swatch(&palette, n);
        QVERIFY(b);
        // Eight swatches per row, so the 48 fill six rows; swatch 10 is row 1, column 1, at x
        // offset + 23 and y 24.
        const int row = (n - 1) / 8;
        const int column = (n - 1) % 8;
        // Painted, the swatch keeps its 12 pixels.
        QCOMPARE(b->geometry(), QRect(offset + 7 + 16 * column, 8 + 16 * row, 12, 12));
        QCOMPARE(b->toolTip(), name);
        QCOMPARE(b->color(), QColor(hex));
        QVERIFY(!b->flat());
        // Every swatch carries the same Tag property of 1, the value that
        // swatchInsertsTheColourTag expects as the palette's result.
        QCOMPARE(b->property("Tag").toInt(), 1);
    }

    // Swatch 10 is red; phpBB and SM write the colour bare, while DVP and VRN put it in single
    // quotes.
    void swatchInsertsTheColourTag_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("open");
        QTest::newRow("phpBB") << dialectIndex(Dialect::phpBB) << "[color=#FF0000]";
        QTest::newRow("DVP") << dialectIndex(Dialect::DVP) << "[color='#FF0000']";
        QTest::newRow("VRN") << dialectIndex(Dialect::VRN) << "[color='#FF0000']";
        QTest::newRow("SM") << dialectIndex(Dialect::SM) << "[color=#FF0000]";
    }
    void swatchInsertsTheColourTag()
    {
        QFETCH(int, dialect);
        QFETCH(QString, open);
        chooseDialect(*dialectFromIndex(dialect));
        QVERIFY(openToolbar());
        // Set to -1 first so the value read after the click can only have come from the swatch
        // click.
        HintSettings::setHintHidePause(-1);
        QVERIFY(clickSwatch(10));
        QCOMPARE(Palette->result(), 1);
        QCOMPARE(boardText(), open);
        QCOMPARE(PaletteColor, QStringLiteral("#FF0000"));
        QVERIFY(CodeMagique->TemoinColorPolice->isVisible());
        QCOMPARE(CodeMagique->EditColor->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(CodeMagique->EditColor->text(), QStringLiteral("Couleur de police"));
        QCOMPARE(HintSettings::hintHidePause(), 15000);
        QCOMPARE(HintSettings::hintPause(), 0);

        // Whatever the next swatch, it closes the open tag.
        QVERIFY(clickSwatch(29));
        QCOMPARE(boardText(), open + QStringLiteral("[/color]"));
        QCOMPARE(PaletteColor, QStringLiteral("#6493ED"));
        QVERIFY(CodeMagique->TemoinColorPolice->isHidden());

        // The field reuses the colour without the palette.
        QTest::mouseClick(CodeMagique->EditColor, Qt::LeftButton);
        // The dialect decides the quoting, so either spelling of the opening tag is accepted.
        QVERIFY(boardText().endsWith(QLatin1String("[color=#6493ED]")) ||
                boardText().endsWith(QLatin1String("[color='#6493ED']")));
        // Each click made a palette of its own, freed with the toolbar.
        QCOMPARE(CodeMagique->findChildren<TPalette *>().size(), 2);
    }

    void closedWithoutChoiceInsertsNothing()
    {
        QVERIFY(openToolbar());
        QVERIFY(runPalette([](TPalette *p) { p->close(); }));
        // A result of 0 for a palette closed without a choice, against the Tag value 1 a swatch
        // gives.
        QCOMPARE(Palette->result(), 0);
        QCOMPARE(boardText(), QString());
        QVERIFY(PaletteColor.isEmpty());
        QVERIFY(CodeMagique->TemoinColorPolice->isHidden());
    }

    void reopenedToolbarForgetsTheColour()
    {
        QVERIFY(openToolbar());
        QVERIFY(clickSwatch(1));
        QCOMPARE(boardText(), QStringLiteral("[color=#000000]"));
        CodeMagique->close();
        // Runs pending deferred deletions, so the closed toolbar, and any object it scheduled with
        // deleteLater, is gone before a new one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(openToolbar());
        QVERIFY(PaletteColor.isEmpty());
        // With no remembered colour the field writes nothing, so the board keeps only the tag from
        // before.
        QTest::mouseClick(CodeMagique->EditColor, Qt::LeftButton);
        QCOMPARE(boardText(), QStringLiteral("[color=#000000]"));
    }

    void opensLeftOfAndBelowTheMouse()
    {
        QVERIFY(openToolbar());
        // Where the screen has room for it.
        QCursor::setPos(CodeMagique->screen()->availableGeometry().center());
        QPoint where;
        QVERIFY(runPalette([&where](TPalette *p) {
            where = p->pos();
            p->reject();
        }));
        // The palette is placed 120 pixels left of the cursor and 15 below it.
        QCOMPARE(where, QCursor::pos() + QPoint(-120, 15));
    }

    // Clicked on a toolbar low on the screen, the palette stays whole on it.
    void staysOnTheScreen_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::newRow("bottom") << "bottom";
        QTest::newRow("left") << "left";
    }
    void staysOnTheScreen()
    {
        QFETCH(QString, edge);
        QVERIFY(openToolbar());
        const QRect area = CodeMagique->screen()->availableGeometry();
        // Five pixels from the bottom, or from the left, the unclamped offset of 15 below or 120
        // to the left would put part of the frame off the screen.
        QCursor::setPos(edge == QLatin1String("bottom") ? QPoint(area.center().x(), area.bottom() - 5)
                                                        : QPoint(area.left() + 5, area.center().y()));
        QRect frame;
        QVERIFY(runPalette([&frame](TPalette *p) {
            frame = p->frameGeometry();
            p->reject();
        }));
        // The message gives the frame's position and size when it is not inside the area.
        QVERIFY2(
            area.contains(frame),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    }
};

PM_TEST_MAIN(TestPalette)
#include "tst_palette.moc"
