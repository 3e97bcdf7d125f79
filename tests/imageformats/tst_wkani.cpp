/*
 * Tests TWkAni, the animated cursor class, by saving, loading, stepping, drawing and copying
 * frames and checking the pixels, rates and bytes that result. The frames come from icon
 * resources, or from whole files put together chunk by chunk. The namespace helpers build RIFF
 * pieces that nest as riff(anih + seq or rate + fram(icons)), so a test can damage one field at a
 * known offset. buildFour gives the four-frame source that most tests save or load first. Each
 * test makes its own objects, so no state passes from one test to the next.
 */
#include "testenv.h"

#include "imageformats/wkani.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTimer>
#include <QtEndian>

namespace {
// A square of one colour with a transparent corner pixel.
QImage square(int side, QRgb colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    // Pixel (0,0) becomes transparent black, so tests can check that alpha survives a round trip
    // and that a background shows through that corner.
    image.setPixel(0, 0, 0);
    return image;
}

// Colour of frame i in buildFour; tests compare a step's centre pixel (8,8) with this table to
// tell which frame the step shows.
const QRgb frameColours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

// Four frames of 16 x 16: two icons at 4 and 8 bits, two cursors at 24 and
// 32 bits with their hot spots.
void buildFour(TWkAni &ani)
{
    // One bit depth per frame, so a single file takes the writer and reader through all four
    // depths.
    const int bits[4] = {4, 8, 24, 32};
    for (int i = 0; i < 4; ++i) {
        const bool cursor = i >= 2;
        // Hot spots differ per frame: cursor frame 2 gets (2,12) and frame 3 gets (3,13), which
        // writtenAndReadBack expects back after loading.
        const QPoint hot(i, 10 + i);
        TWkIconFrame frame;
        frame.Icon = std::make_shared<TWkIcon>(
            TWkIcon::fromResource(Wk::makeIconResource(square(16, frameColours[i]), bits[i], cursor, hot)));
        frame.IsIcon = !cursor;
        // Icon frames take the centre (8,8) of their 16 x 16 square; only cursors keep the hot
        // spot given to the resource.
        frame.HotSpot = cursor ? hot : QPoint(8, 8);
        ani.addFrame(frame);
    }
    // Default rate for every step that has none of its own, seen as JiffRate 10 in
    // withoutSequenceStepsAreFrames.
    ani.AniHeader.iDispRate = 10;
}

QByteArray chunk(const char *id, const QByteArray &data)
{
    // A chunk is a 4-byte id, the data length as a little-endian 32-bit word, then the data padded
    // to an even size; chunk("INAM", "abc") gives 4 + 4 + 3 + 1 = 12 bytes with a length field of
    // 3.
    QByteArray out(id, 4);
    char length[4];
    qToLittleEndian(quint32(data.size()), length);
    out.append(length, 4);
    out.append(data);
    // The pad byte is not counted in the length field, so a reader must skip it itself; the odd
    // INFO text row depends on this.
    if (data.size() & 1)
        out.append('\0');
    return out;
}
QByteArray words(std::initializer_list<quint32> values)
{
    // Each value becomes four little-endian bytes, so words({1, 2}) is 8 bytes.
    QByteArray out;
    for (quint32 v : values) {
        char c[4];
        qToLittleEndian(v, c);
        out.append(c, 4);
    }
    return out;
}
QByteArray anih(quint32 frames, quint32 flags, quint32 rate = 10)
{
    // Nine words, 36 bytes, the first of which is that size; the frame count is written twice, the
    // rate comes eighth and the flags last. malformed_data shows that a zero frame count, or flags
    // without the bit that 1 sets, is refused.
    return chunk("anih", words({36, frames, frames, 0, 0, 0, 0, rate, flags}));
}
QByteArray iconChunk(QRgb colour, bool cursor = false)
{
    // A 24-bit 16 x 16 resource; the hot spot (3,4) is passed, but it matters only when cursor is
    // true.
    return chunk("icon", Wk::makeIconResource(square(16, colour), 24, cursor, QPoint(3, 4)));
}
QByteArray riff(const QByteArray &body)
{
    // The outer chunk, of form type ACON; its length therefore counts those four bytes as well as
    // the body.
    return chunk("RIFF", QByteArray("ACON") + body);
}
QByteArray fram(const QByteArray &icons)
{
    // A LIST chunk of type fram that holds the icon chunks in order.
    return chunk("LIST", QByteArray("fram") + icons);
}
} // namespace

class TestWkAni : public QObject
{
    Q_OBJECT

private slots:
    void writtenAndReadBack()
    {
        TWkAni source;
        buildFour(source);
        source.Title = QStringLiteral("Flèche animée");
        source.Artist = QStringLiteral("Zoé");
        // Six rates, and a sequence that names frames by index: step 3 shows frame 3 for 12
        // jiffies, and steps 4 and 5 reuse frames 2 and 1.
        source.setSteps({6, 1, 0, 12, 6, 6}, {0, 1, 2, 3, 2, 1});
        const QByteArray file = source.SaveToStream();
        QCOMPARE(file.left(4), QByteArray("RIFF"));
        // The RIFF length covers everything after the 8-byte RIFF header.
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 4), quint32(file.size() - 8));
        QCOMPARE(file.mid(8, 4), QByteArray("ACON"));

        TWkAni ani;
        QSignalSpy changes(&ani, &TWkGraphic::OnChange);
        ani.LoadFromStream(file);
        // Loading announces itself through OnChange at least once.
        QVERIFY(changes.count() >= 1);
        QCOMPARE(ani.IconCount(), 4);
        QCOMPARE(ani.StepCount(), 6);
        QCOMPARE(ani.StepIndex(), 0);
        QCOMPARE(ani.Title, source.Title);
        QCOMPARE(ani.Artist, source.Artist);
        QCOMPARE(ani.AniHeader.nFrames, 4u);
        QCOMPARE(ani.AniHeader.iDispRate, 10u);
        QCOMPARE(ani.ColorCount(), quint16(256));
        QCOMPARE(ani.Rates(), (QList<quint32>{6, 1, 0, 12, 6, 6}));
        const int order[6] = {0, 1, 2, 3, 2, 1};
        for (int s = 0; s < 6; ++s) {
            const TWkIconFrame *step = ani.Steps(s);
            QVERIFY(step);
            // Each step shows the frame its sequence entry names; step 4 names frame 2, so it must
            // be blue.
            QCOMPARE(step->Icon->image().pixel(8, 8), frameColours[order[s]]);
            QCOMPARE(qAlpha(step->Icon->image().pixel(0, 0)), 0);
            // A step's JiffRate comes from the rate list at the same step index, not from the
            // frame it shows.
            QCOMPARE(step->JiffRate, ani.Rates()[s]);
        }
        // Out-of-range steps give null; aSequenceNamingNoFrame shows that a valid step naming a
        // missing frame throws instead.
        QVERIFY(!ani.Steps(6));
        QVERIFY(!ani.Steps(-1));
        // Icons have their centre as hot spot, cursors keep theirs.
        QVERIFY(ani.frame(0).IsIcon);
        QCOMPARE(ani.frame(0).HotSpot, QPoint(8, 8));
        QVERIFY(!ani.frame(2).IsIcon);
        // Frame 2 was built with hot spot (i, 10 + i) for i = 2.
        QCOMPARE(ani.frame(2).HotSpot, QPoint(2, 12));
        QCOMPARE(ani.frame(3).HotSpot, QPoint(3, 13));
        // Written again, the same bytes.
        QCOMPARE(ani.SaveToStream(), file);
    }

    // A cursor frame whose directory claims more entries than it holds:
    // the hot spot goes into the one entry there is, never into the image.
    void cursorWithTooLargeACountWrittenBack_data()
    {
        QTest::addColumn<int>("claimed");
        QTest::newRow("2") << 2;
        QTest::newRow("4095") << 4095;
        QTest::newRow("65535") << 65535;
    }
    void cursorWithTooLargeACountWrittenBack()
    {
        QFETCH(int, claimed);
        QByteArray resource = Wk::makeIconResource(square(16, qRgb(10, 20, 30)), 24, true, QPoint(3, 4));
        // As the reader keeps a cursor: as an icon resource.
        qToLittleEndian<quint16>(1, resource.data() + 2);
        // claimed is cast to quint16, so 65535 is the largest count the field can hold.
        qToLittleEndian<quint16>(quint16(claimed), resource.data() + 4);
        // The count is cut down to the entries that fit in the resource: 1, whatever was claimed.
        QCOMPARE(Wk::iconEntryCount(resource), 1);
        TWkIconFrame frame;
        frame.Icon = std::make_shared<TWkIcon>(TWkIcon::fromResource(resource));
        QVERIFY(!frame.Icon->isEmpty());
        frame.IsIcon = false;
        frame.HotSpot = QPoint(5, 6);
        TWkAni ani;
        ani.addFrame(frame);
        const QByteArray file = ani.SaveToStream();
        // Skips the 4-byte id and the 4-byte length to reach the resource; a result of 8 or less
        // means no icon chunk was found.
        const qsizetype icon = file.indexOf("icon") + 8;
        QVERIFY(icon > 8);
        // Type, entry and image as they were, but for the cursor's type and hot spot.
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + icon + 2), quint16(2));
        // Offsets 10 and 12 lie inside the first directory entry, which starts after the 6-byte
        // header; the cursor's hot spot (5,6) is written there.
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + icon + 6 + 4), quint16(5));
        QCOMPARE(qFromLittleEndian<quint16>(file.constData() + icon + 6 + 6), quint16(6));
        // The first 22 bytes are the header plus one 16-byte entry; the image that follows them
        // must be unchanged.
        QCOMPARE(file.mid(icon + 22, resource.size() - 22), resource.mid(22));
        TWkAni back;
        back.LoadFromStream(file);
        QCOMPARE(back.IconCount(), 1);
        QVERIFY(!back.frame(0).IsIcon);
        QCOMPARE(back.Icons(0)->image(), frame.Icon->image());
    }

    void withoutSequenceStepsAreFrames()
    {
        TWkAni source;
        buildFour(source);
        TWkAni ani;
        ani.LoadFromStream(source.SaveToStream());
        // Without a seq chunk each frame is one step, in frame order.
        QCOMPARE(ani.StepCount(), 4);
        QVERIFY(ani.Sequence().isEmpty());
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(ani.Steps(s)->Icon->image().pixel(8, 8), frameColours[s]);
            // Without a rate chunk every step takes the header's iDispRate of 10.
            QCOMPARE(ani.Steps(s)->JiffRate, 10u);
        }
        QCOMPARE(ani.width(), 16);
        QCOMPARE(ani.height(), 16);
    }

    void timerStepIntervals_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<int>("interval");
        // The interval in milliseconds that a step gets from its rate in jiffies of 1/60 s: 6
        // jiffies give 6 * 1000 / 60 = 100, and a rate of 0 is also given 100.
        QTest::newRow("0 jiffies") << 0u << 100;
        QTest::newRow("6 jiffies") << 6u << 100;
        // 1000 / 60 = 16.67, which is truncated to 16.
        QTest::newRow("1 jiffy") << 1u << 16;
        // This rate would overflow an int count of milliseconds, so the interval stays at the int
        // maximum.
        QTest::newRow("huge") << 0xFFFFFFFFu << std::numeric_limits<int>::max();
    }
    void timerStepIntervals()
    {
        QFETCH(quint32, rate);
        QFETCH(int, interval);
        TWkAni ani;
        buildFour(ani);
        // Only step 1 carries the rate under test, so the interval set when stepping from 0 to 1
        // shows how that rate converts.
        ani.setSteps({5, rate, 5, 5}, {});
        ani.setStepIndex(0);
        QSignalSpy changes(&ani, &TWkGraphic::OnChange);
        // One TimerStep moves one step on and emits OnChange exactly once.
        ani.TimerStep();
        QCOMPARE(ani.StepIndex(), 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(ani.timer()->interval(), interval);
        // After a TimerStep the animation counts as running, although setAnimated was never
        // called.
        QVERIFY(ani.Animated());
        ani.setStepIndex(3);
        // Stepping past the last of the four steps wraps round to step 0.
        ani.TimerStep();
        QCOMPARE(ani.StepIndex(), 0);
    }

    void animatesOnItsTimer()
    {
        TWkAni ani;
        buildFour(ani);
        // The last step lingers a minute, so the wait cannot miss it.
        ani.setSteps({1, 1, 1, 3600}, {});
        ani.setStepIndex(0);
        QVERIFY(!ani.Animated());
        // From here only the timer moves the steps; each 1-jiffy step lasts 16 ms.
        ani.setAnimated(true);
        PM_TRY_COMPARE(ani.StepIndex(), 3);
        // Stopping makes Animated false again.
        ani.setAnimated(false);
        QVERIFY(!ani.Animated());
    }

    void loadingAgainReplacesTheFrames()
    {
        TWkAni four;
        buildFour(four);
        TWkAni ani;
        ani.LoadFromStream(four.SaveToStream());
        // The second file has a single frame of colour (1,2,3); nothing of the four frames loaded
        // first may remain.
        ani.LoadFromStream(riff(anih(1, 1) + fram(iconChunk(qRgb(1, 2, 3)))));
        QCOMPARE(ani.IconCount(), 1);
        QCOMPARE(ani.StepCount(), 1);
        QCOMPARE(ani.Icons(0)->image().pixel(5, 5), qRgb(1, 2, 3));
        // Icons returns null outside 0 .. IconCount() - 1 rather than throwing.
        QVERIFY(!ani.Icons(1));
        QVERIFY(!ani.Icons(-1));
    }

    void assignCopiesEverything()
    {
        TWkAni source;
        buildFour(source);
        source.Title = QStringLiteral("T");
        source.Artist = QStringLiteral("A");
        // Two steps, showing frames 3 and 0 in that order, each for 3 jiffies.
        source.setSteps({3, 3}, {3, 0});
        source.setStepIndex(1);
        source.setAnimated(true);
        TWkAni copy;
        // Assign copies the frames, steps, rates, sequence, texts, current step and running state,
        // and the saved bytes of copy and source must match.
        copy.Assign(&source);
        QCOMPARE(copy.IconCount(), 4);
        QCOMPARE(copy.StepCount(), 2);
        QCOMPARE(copy.Rates(), source.Rates());
        QCOMPARE(copy.Sequence(), source.Sequence());
        QCOMPARE(copy.Title, QStringLiteral("T"));
        QCOMPARE(copy.Artist, QStringLiteral("A"));
        QCOMPARE(copy.StepIndex(), 1);
        QVERIFY(copy.Animated());
        QCOMPARE(copy.SaveToStream(), source.SaveToStream());
        // A null source empties the object instead of failing; the width then reads 0.
        copy.Assign(nullptr);
        QCOMPARE(copy.IconCount(), 0);
        QVERIFY(copy.isEmpty());
        QCOMPARE(copy.width(), 0);
    }

    void filmStrip()
    {
        TWkAni ani;
        // Two frames, red then blue, shown in the order 1, 0, 1, which gives three steps.
        ani.LoadFromStream(riff(anih(2, 1) + chunk("seq ", words({1, 0, 1})) +
                                fram(iconChunk(qRgb(255, 0, 0)) + iconChunk(qRgb(0, 0, 255)))));
        // 24-bit icons report 0 colours, while the four-depth file in writtenAndReadBack reports
        // 256.
        QCOMPARE(ani.ColorCount(), quint16(0));
        const TWkBitmap strip = ani.FilmStrip(Qt::Horizontal, QColor(0, 255, 0));
        // There is one 16-pixel cell per step, not per frame: 3 steps give 48 pixels.
        QCOMPARE(strip.width(), 3 * 16);
        QCOMPARE(strip.height(), 16);
        // At least 16 colours: 4 bits.
        QCOMPARE(strip.pixelFormat(), TPixelFormat::pf4bit);
        // The cell centres at x = 8, 24 and 40 show steps 0, 1 and 2: blue, red, blue.
        QCOMPARE(strip.image().pixel(8, 8), qRgb(0, 0, 255));
        QCOMPARE(strip.image().pixel(16 + 8, 8), qRgb(255, 0, 0));
        QCOMPARE(strip.image().pixel(32 + 8, 8), qRgb(0, 0, 255));
        // The transparent corner shows the background.
        QCOMPARE(strip.image().pixel(16, 0), qRgb(0, 255, 0));
        // Drawing the strip leaves the current step where it was.
        QCOMPARE(ani.StepIndex(), 0);
        // Vertical stacks the cells from top to bottom: 16 wide and 3 * 16 high.
        const TWkBitmap column = ani.FilmStrip(Qt::Vertical, Qt::white, false);
        QCOMPARE(column.size(), QSize(16, 48));
        // toIcon gives the current step, step 0, which shows frame 1 (blue).
        QCOMPARE(ani.toIcon().image().pixel(8, 8), qRgb(0, 0, 255));
    }

    void drawsAtRealSize()
    {
        TWkAni ani;
        buildFour(ani);
        ani.setStepIndex(1);
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            // The 4 x 4 rectangle only places the frame, which is drawn at its own 16 x 16 size
            // from (10,5).
            ani.Draw(p, QRect(10, 5, 4, 4));
        }
        // (25,20) is inside the 16 x 16 frame, so it shows frame 1's green.
        QCOMPARE(canvas.pixel(10 + 15, 5 + 15), frameColours[1]);
        // The frame's transparent corner leaves the canvas white.
        QCOMPARE(canvas.pixel(10, 5), qRgb(255, 255, 255));
        // x = 26 is one pixel past the frame's right edge.
        QCOMPARE(canvas.pixel(10 + 16, 5 + 8), qRgb(255, 255, 255));
    }

    void refusals()
    {
        TWkAni ani;
        try {
            // An object with no frames cannot be saved.
            ani.SaveToStream();
            QFAIL("saved");
        } catch (const EInvalidGraphicOperation &e) {
            QCOMPARE(e.message(), QStringLiteral("Image non valide"));
        }
        try {
            ani.setWidth(3);
            QFAIL("resized");
        } catch (const EInvalidGraphicOperation &e) {
            QCOMPARE(e.message(), QStringLiteral("Impossible de modifier la taille d'une icône"));
        }
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphicOperation, ani.setHeight(3));
        try {
            ani.SaveToClipboardFormat();
            QFAIL("clipboard");
        } catch (const EInvalidGraphicOperation &e) {
            QCOMPARE(e.message(), QStringLiteral("Le Presse-papiers ne supporte pas les icônes"));
        }
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphicOperation, ani.LoadFromClipboardFormat());
        // An empty animation still reports itself as transparent.
        QVERIFY(ani.transparent());
        // An empty stream is no animation and no error.
        ani.LoadFromStream(QByteArray());
        QVERIFY(ani.isEmpty());
    }

    void aSequenceNamingNoFrame()
    {
        TWkAni ani;
        // One frame but the sequence {0, 7}: step 1 names frame 7, which does not exist.
        ani.LoadFromStream(riff(anih(1, 1) + chunk("seq ", words({0, 7})) + fram(iconChunk(qRgb(1, 1, 1)))));
        QCOMPARE(ani.StepCount(), 2);
        QVERIFY(ani.Steps(0));
        try {
            // Steps throws for a step whose frame index is out of range, and puts that index in
            // the message.
            ani.Steps(1);
            QFAIL("step 1");
        } catch (const EListError &e) {
            QCOMPARE(e.message(), QStringLiteral("Index de liste hors limites (7)"));
        }
        // Stepping onto it neither throws nor stops the animation.
        ani.TimerStep();
        QCOMPARE(ani.StepIndex(), 1);
        // The step whose frame is missing gets a 100 ms interval.
        QCOMPARE(ani.timer()->interval(), 100);
        // Nor measuring or drawing it.
        QCOMPARE(ani.width(), 0);
        QImage canvas(4, 4, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        // Drawing a step that has no frame paints nothing.
        ani.Draw(p, canvas.rect());
        QCOMPARE(canvas.pixel(1, 1), qRgb(255, 255, 255));
    }

    // Damage that still leaves frames: what was read is kept.
    void tolerated_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("frames");
        const QByteArray two = iconChunk(qRgb(9, 9, 9)) + iconChunk(qRgb(8, 8, 8));
        const QByteArray whole = riff(anih(2, 1) + fram(two));
        QTest::newRow("whole") << whole << 2;
        // Dropping the last 100 bytes cuts into the second icon; the first frame is kept and the
        // header's count becomes 1.
        QTest::newRow("cut in the second icon") << whole.left(whole.size() - 100) << 1;
        // two.size() / 2 is one icon chunk, so the file ends 8 bytes into the second one, after
        // just its id and length.
        QTest::newRow("cut after the first icon's header") << whole.left(whole.size() - two.size() / 2 + 8) << 1;
        // The 3 bytes of INAM data are followed by a pad byte, which reading must skip to find
        // anih.
        QTest::newRow("odd INFO text") << riff(chunk("LIST", QByteArray("INFO") + chunk("INAM", "abc")) + anih(2, 1) +
                                               fram(two))
                                       << 2;
        // A chunk with an unknown id and a LIST with an unknown type are both passed over.
        QTest::newRow("unknown chunks") << riff(chunk("junk", "xyz") + anih(2, 1) + chunk("LIST", "oddx12") + fram(two))
                                        << 2;
        QTest::newRow("list longer than the file") << [&] {
            QByteArray f = riff(anih(2, 1) + fram(two));
            // The four bytes before the list type are the LIST length field; 0xFFFFFFF0 is far
            // beyond the end of the file.
            const qsizetype at = f.indexOf("fram") - 4;
            qToLittleEndian(quint32(0xFFFFFFF0), f.data() + at);
            return f;
        }() << 2;
        QTest::newRow("icon of an unknown type ends the list") << [&] {
            QByteArray bad = iconChunk(qRgb(1, 1, 1));
            // 8 bytes in passes the chunk header, and 2 more reach the resource type field; type 3
            // stops the list, so the third icon is not read either.
            qToLittleEndian(quint16(3), bad.data() + 8 + 2);
            return riff(anih(2, 1) + fram(iconChunk(qRgb(9, 9, 9)) + bad + iconChunk(qRgb(2, 2, 2))));
        }() << 1;
        // The rate chunk keeps its 8-byte header but only one of its two words.
        QTest::newRow("rate cut short ends the reading")
            << riff(anih(1, 1) + fram(iconChunk(qRgb(1, 1, 1))) + chunk("rate", words({1, 2})).left(12)) << 1;
        // A chunk of unknown id that claims 0xFFFFFFFF bytes and has no data after its header.
        QTest::newRow("huge unknown chunk")
            << riff(anih(1, 1) + fram(iconChunk(qRgb(1, 1, 1))) + words({0x6B6E756A, 0xFFFFFFFF})) << 1;
        // The chunk this row calls seq claims 0xFFFFFFFC bytes but holds only 8.
        QTest::newRow("huge seq") << riff(anih(1, 1) + fram(iconChunk(qRgb(1, 1, 1))) +
                                          words({0x20716573, 0xFFFFFFFC}) + words({0, 0}))
                                  << 1;
        // A RIFF length of 3 is smaller than the file, yet the chunks after it are still read.
        QTest::newRow("RIFF length wrong") << [&] {
            QByteArray f = whole;
            qToLittleEndian(quint32(3), f.data() + 4);
            return f;
        }() << 2;
    }
    void tolerated()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, frames);
        TWkAni ani;
        ani.LoadFromStream(file);
        QCOMPARE(ani.IconCount(), frames);
        // The header's frame count is set to the number of frames actually read, not the number
        // claimed.
        QCOMPARE(int(ani.AniHeader.nFrames), frames);
        // At least one step exists even when the file was cut before any rate or seq chunk.
        QVERIFY(ani.StepCount() >= 1);
        QCOMPARE(ani.Icons(0)->width(), 16);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray one = iconChunk(qRgb(9, 9, 9));
        QTest::newRow("not RIFF") << QByteArray("RIFX") + riff(anih(1, 1) + fram(one)).mid(4);
        QTest::newRow("not ACON") << chunk("RIFF", QByteArray("AVI ") + anih(1, 1) + fram(one));
        // 11 bytes: the RIFF header and three of the four bytes of ACON.
        QTest::newRow("too short") << QByteArray("RIFF\0\0\0\0ACO", 11);
        // Flags of 0 lack the bit that anih(..., 1) sets.
        QTest::newRow("no icon flag") << riff(anih(1, 0) + fram(one));
        QTest::newRow("no frames in the header") << riff(anih(0, 1) + fram(one));
        // An anih chunk of 3 words instead of 9.
        QTest::newRow("short anih") << riff(chunk("anih", words({36, 1, 1})) + fram(one));
        // The header claims one frame, but the fram list is empty.
        QTest::newRow("0-frame cursor") << riff(anih(1, 1) + fram(QByteArray()));
        QTest::newRow("no fram list") << riff(anih(1, 1));
        QTest::newRow("nothing after ACON") << riff(QByteArray());
        // An 8-byte resource whose type word is 1 and whose count word is 0, so no entry and no
        // image follow.
        QTest::newRow("icon with no image") << riff(anih(1, 1) + fram(chunk("icon", words({0x00010000, 0}))));
        QTest::newRow("icon entry far away") << [&] {
            QByteArray icon = Wk::makeIconResource(square(16, qRgb(1, 2, 3)), 24);
            // 6 + 12 is 12 bytes into the first directory entry; the value written there points to
            // 0x7FFFFFF0, far past the resource.
            qToLittleEndian(quint32(0x7FFFFFF0), icon.data() + 6 + 12);
            return riff(anih(1, 1) + fram(chunk("icon", icon)));
        }();
        QTest::newRow("icon image huge") << [&] {
            QByteArray icon = Wk::makeIconResource(square(16, qRgb(1, 2, 3)), 24);
            // 22 + 4 is 4 bytes into the image that follows the directory; the large value put
            // there must make reading fail.
            qToLittleEndian(quint32(0x7FFFFFF), icon.data() + 22 + 4);
            return riff(anih(1, 1) + fram(chunk("icon", icon)));
        }();
        QTest::newRow("icon count huge") << [&] {
            QByteArray icon = Wk::makeIconResource(square(16, qRgb(1, 2, 3)), 24);
            // A count of 65535, with the resource cut to 20 bytes, so it ends before the first
            // 16-byte entry (bytes 6 to 21) is complete.
            qToLittleEndian(quint16(0xFFFF), icon.data() + 4);
            icon.truncate(20);
            return riff(anih(1, 1) + fram(chunk("icon", icon)));
        }();
    }
    void malformed()
    {
        QFETCH(QByteArray, file);
        TWkAni ani;
        try {
            ani.LoadFromStream(file);
            QFAIL("read");
        } catch (const EReadError &e) {
            QCOMPARE(e.message(), QStringLiteral("Erreur de lecture du flux"));
        }
        // A failed load leaves an empty object with no current step (-1).
        QVERIFY(ani.isEmpty());
        QCOMPARE(ani.StepIndex(), -1);
    }

    void loadedThroughTheRegistry()
    {
        TWkAni source;
        buildFour(source);
        const QString path = TestEnv::root() + "/fleche.ani";
        source.SaveToFile(path);
        // Wk::loadPicture returns a TWkAni for the .ani file just written.
        const std::unique_ptr<TWkGraphic> picture = Wk::loadPicture(path);
        auto *ani = qobject_cast<TWkAni *>(picture.get());
        QVERIFY(ani);
        QCOMPARE(ani->IconCount(), 4);
    }

    void chooseIconEntry()
    {
        // Entries of 16, 2 and 0 colours (0: 256 or true colour).
        QByteArray icon(6 + 3 * 16, '\0');
        // Type 1 and three entries; each 16-byte entry keeps its colour count byte at offset 2.
        qToLittleEndian(quint16(1), icon.data() + 2);
        qToLittleEndian(quint16(3), icon.data() + 4);
        const quint8 colours[3] = {16, 2, 0};
        for (int i = 0; i < 3; ++i)
            icon[6 + 16 * i + 2] = char(colours[i]);
        // Asked for 0 colours, the entry with 0 colours matches exactly.
        QCOMPARE(Wk::chooseIconEntry(icon, 0), 2);
        // Asked for 16 colours, entry 0 with 16 matches.
        QCOMPARE(Wk::chooseIconEntry(icon, 16), 0);
        // None equal: the first not above the display's, then any larger.
        QCOMPARE(Wk::chooseIconEntry(icon, 8), 1);
        // A resource cut to 10 bytes holds no whole entry, so none is chosen.
        QCOMPARE(Wk::chooseIconEntry(icon.left(10), 0), -1);
    }
};

PM_TEST_MAIN(TestWkAni)
#include "tst_wkani.moc"
