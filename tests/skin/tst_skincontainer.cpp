/*
 * Exercises the skin container code end to end: the LZH decoder TLZH::Unpack against the
 * LzhEncoder that writes streams for it, the archive reader TSkinReader on archives built by
 * SkinArchive and HostileSkins, its static bitmap size checks, and the TQuickIni parser that reads
 * the INI text a skin carries. Archive tests build members, lay them out, pack the layout and hand
 * the packed bytes to ReadSkin, then inspect names, extracted members, byte counters and the
 * message boxes recorded on TestEnv::desktop(). That desktop is shared by every test and cleared
 * before each one. Data-driven tests pair each _data function with the test of the same name
 * through QFETCH.
 */
#include "hostileskins.h"
#include "testenv.h"

#include "skin/lzh.h"
#include "skin/quickini.h"
#include "skin/skinreader.h"
#include "tools/lzhencoder.h"
#include "tools/skinarchive.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

// Writes v as four bytes, least significant first, the layout the size and header fields use:
// u32(10) gives the bytes 0A 00 00 00.
QByteArray u32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// Bytes with few repeats: nearly every byte is its own symbol.
QByteArray noise(int size, quint32 seed)
{
    // A fixed seed yields the same bytes on every run, which the pinned stream hash in treeRebuild
    // relies on.
    QRandomGenerator g(seed);
    QByteArray b(size, '\0');
    // bounded(256) returns 0 to 255, so every byte value can occur.
    for (char &c : b)
        c = char(g.bounded(256));
    return b;
}

// Two names differ only in case, Top.bmp and top.bmp, so lookups show which of two matches wins;
// empty.bmp is a member of size zero.
QList<SkinArchive::Member> sampleMembers()
{
    return {{QStringLiteral("Skin.INI"), QByteArray("[TitlebarSkin]\r\nSkinName=Essai\r\n")},
            {QStringLiteral("Top.bmp"), QByteArray("TOP-FIRST")},
            {QStringLiteral("left.bmp"), QByteArray("LEFT")},
            {QStringLiteral("top.bmp"), QByteArray("TOP-SECOND")},
            {QStringLiteral("empty.bmp"), QByteArray()}};
}

} // namespace

class TestSkinContainer : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each test counts only the message boxes it raised
    // itself.
    void init() { TestEnv::desktop().clear(); }

    // Streams written down once and checked by hand against the scheme: the
    // decoder must keep reading them the same way.
    void knownStreams_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QByteArray>("expected");
        // The stream holds only a size field of zero, written as u32(0) would write it.
        QTest::newRow("empty") << QByteArray::fromHex("00000000") << QByteArray();
        // Nothing but the size and padding: the spaces of the ring are not output.
        QTest::newRow("size zero with trailing bytes") << QByteArray::fromHex("00000000ffff") << QByteArray();
        // Only the decoding of this stream is checked here; handWorkedStreams pins the encoder's
        // bytes themselves.
        QTest::newRow("one literal") << LzhEncoder::pack("A") << QByteArray("A");
    }
    void knownStreams()
    {
        QFETCH(QByteArray, packed);
        QFETCH(QByteArray, expected);
        QByteArray out;
        // Unpack fills out and reports a TLZH::Result; Ok must come back before the bytes are
        // compared.
        QCOMPARE(TLZH::Unpack(packed, out), TLZH::Result::Ok);
        QCOMPARE(out, expected);
    }

    // Worked out by hand from the initial tree (every leaf at frequency 1, node
    // n >= 314 the parent of nodes 2(n - 314) and 2(n - 314) + 1): 'A' (leaf 65)
    // climbs through nodes 346, 487, 557, 592, 610, 619, 623, 625 to the root,
    // which gives the code 111001101; a first match of 3 (symbol 256) climbs
    // through 442, 535, 581, 604, 616, 622, 625: code 10001100, then position 0
    // as 000 and six zero bits.
    void handWorkedStreams_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("one literal") << QByteArray::fromHex("01000000e680") << QByteArray("A");
        // The three spaces come out as one match of length 3 at position 0 of the pre-filled ring,
        // not as three literals, as traced above.
        QTest::newRow("three spaces of the ring") << QByteArray::fromHex("030000008c0000") << QByteArray("   ");
    }
    void handWorkedStreams()
    {
        QFETCH(QByteArray, packed);
        QFETCH(QByteArray, data);
        // Comparing hex makes a failure print readable bytes; the encoder must produce exactly the
        // hand-worked stream, not merely one that decodes.
        QCOMPARE(LzhEncoder::pack(data).toHex(), packed.toHex());
        QByteArray out;
        QCOMPARE(TLZH::Unpack(packed, out), TLZH::Result::Ok);
        QCOMPARE(out, data);
    }

    void spacesOfTheRing()
    {
        // Leading spaces match the pre-filled ring: the stream is far shorter
        // than one literal per byte.
        const QByteArray spaces(60, ' ');
        const QByteArray packed = LzhEncoder::pack(spaces);
        // Allows the four size bytes and at most four bytes of codes, while sixty literals of nine
        // bits or so each would need dozens. The hex of the stream is printed if the check fails.
        QVERIFY2(packed.size() < 4 + 5, packed.toHex().constData());
        QByteArray out;
        QCOMPARE(TLZH::Unpack(packed, out), TLZH::Result::Ok);
        QCOMPARE(out, spaces);
    }

    // More than 32454 symbols: the root reaches 0x8000 and the tree is rebuilt.
    // The decoded bytes and the stream itself are pinned.
    void treeRebuild()
    {
        // Forty thousand noisy bytes are coded almost wholly as literals, well past the 32454
        // symbols that force a rebuild.
        const QByteArray data = noise(40000, 7);
        const QByteArray packed = LzhEncoder::pack(data);
        QByteArray out;
        QCOMPARE(TLZH::Unpack(packed, out), TLZH::Result::Ok);
        QCOMPARE(out, data);
        // The hash pins the encoder's whole output, so a change in how the tree is rebuilt shows
        // up even when the round trip still succeeds.
        QCOMPARE(QCryptographicHash::hash(packed, QCryptographicHash::Sha1).toHex(),
                 QByteArray("fb95eeb463b83a6cf8803a505208d84f7de8c4e1"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        // A hundred thousand equal bytes are coded almost entirely as matches.
        QTest::newRow("zeros") << QByteArray(100000, '\0');
        QTest::newRow("all bytes") << [] {
            QByteArray b;
            for (int i = 0; i < 256; ++i)
                b.append(char(i));
            return b;
        }();
        QTest::newRow("text") << QByteArray("[Personality]\r\nTop=top.bmp\r\nTopFrame=2\r\n").repeated(300);
        QTest::newRow("noise") << noise(70000, 3);
        // A ten-byte pattern repeated 2000 times lets matches run at the longest length the coder
        // allows.
        QTest::newRow("longest matches") << QByteArray("abcdefghij").repeated(2000);
        QTest::newRow("distance 4096") << [] {
            // The 4096-byte noise block repeated three times gives repeats that lie exactly 4096
            // bytes back.
            QByteArray b = noise(4096, 9);
            return b + b + b;
        }();
        // Skewed counts give codes longer than 16 bits.
        QTest::newRow("deep tree") << [] {
            QByteArray b;
            QRandomGenerator g(11);
            for (int i = 0; i < 60000; ++i)
                b.append(g.bounded(1000) < 990 ? 'a' : char(g.bounded(256)));
            return b;
        }();
    }
    void roundTrip()
    {
        QFETCH(QByteArray, data);
        QByteArray out;
        QCOMPARE(TLZH::Unpack(LzhEncoder::pack(data), out), TLZH::Result::Ok);
        // Sizes are compared first so a length mismatch shows as two numbers; QVERIFY then reports
        // differing contents without printing the large arrays.
        QCOMPARE(out.size(), data.size());
        QVERIFY(out == data);
    }

    void damagedStreams_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<TLZH::Result>("result");
        // A valid stream of 3000 bytes whose size field the rows below cut off, keep or replace.
        const QByteArray good = LzhEncoder::pack(noise(3000, 5));
        // Two bytes cannot hold the four-byte size, which is TooShort rather than Truncated.
        QTest::newRow("no size") << QByteArray("\x01\x00", 2) << TLZH::Result::TooShort;
        QTest::newRow("cut in the middle") << good.left(good.size() / 2) << TLZH::Result::Truncated;
        QTest::newRow("last byte missing") << good.left(good.size() - 1) << TLZH::Result::Truncated;
        // A size of 10 with no codes after it runs out of input at once.
        QTest::newRow("size only") << u32(10) << TLZH::Result::Truncated;
        // The size claims 5000 bytes while the codes describe only 3000, so the input ends first.
        QTest::newRow("size beyond the data") << (u32(5000) + good.mid(4)) << TLZH::Result::Truncated;
        // The cap is 64 MiB exactly: one byte more is refused as TooLarge whatever codes follow.
        QTest::newRow("64 MiB and one") << (u32(64u * 1024 * 1024 + 1) + good.mid(4)) << TLZH::Result::TooLarge;
        QTest::newRow("4 GiB") << (u32(0xFFFFFFFFu) + good.mid(4)) << TLZH::Result::TooLarge;
    }
    void damagedStreams()
    {
        QFETCH(QByteArray, packed);
        QFETCH(TLZH::Result, result);
        // out starts non-empty so each row proves Unpack empties it on failure instead of leaving
        // old or partial bytes.
        QByteArray out("stale");
        QCOMPARE(TLZH::Unpack(packed, out), result);
        QVERIFY(out.isEmpty());
    }

    void versions_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::newRow("20000") << 20000u;
        QTest::newRow("30000") << 30000u;
        QTest::newRow("40000") << 40000u;
        QTest::newRow("50000") << 50000u;
    }
    void versions()
    {
        QFETCH(quint32, version);
        TSkinReader reader;
        // SkinArchive::pack lays the members out under the given version and packs the result.
        QCOMPARE(reader.ReadSkin(SkinArchive::pack(version, sampleMembers())), TSkinReader::Status::Ok);
        QCOMPARE(reader.version(), version);
        // Names come back lower-cased and in archive order, duplicates included.
        QCOMPARE(reader.names(), QStringList({"skin.ini", "top.bmp", "left.bmp", "top.bmp", "empty.bmp"}));
        // The lookup ignores case: LEFT.BMP finds left.bmp.
        QCOMPARE(reader.ExtractFile("LEFT.BMP"), QByteArray("LEFT"));
        // An accepted version raises no message box.
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void olderVersion()
    {
        TSkinReader reader;
        // Version 10000 is refused as OlderVersion, with exactly one message box without an icon,
        // and the reader keeps no names or members.
        QCOMPARE(reader.ReadSkin(SkinArchive::pack(10000, sampleMembers())), TSkinReader::Status::OlderVersion);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("This is Older Skin File\nPlease update to new version !"));
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::None);
        QVERIFY(reader.names().isEmpty());
        QVERIFY(reader.ExtractFile("left.bmp").isEmpty());
    }

    void lookups()
    {
        TSkinReader reader;
        QCOMPARE(reader.ReadSkin(SkinArchive::pack(20000, sampleMembers())), TSkinReader::Status::Ok);
        // Two members match top.bmp ignoring case; the first in archive order, Top.bmp with
        // TOP-FIRST, is returned.
        QCOMPARE(reader.ExtractFile("top.bmp"), QByteArray("TOP-FIRST"));
        QCOMPARE(reader.ExtractFile("Top.BMP"), QByteArray("TOP-FIRST"));
        QVERIFY(reader.ExtractFile("missing.bmp").isEmpty());
        // A member of size zero reads as empty, just as a missing one does.
        QVERIFY(reader.ExtractFile("empty.bmp").isEmpty());
        QString name = QStringLiteral("unchanged");
        // The fragment is looked for in the lower-cased names; the first name holding it is
        // written to name, here skin.ini.
        QCOMPARE(reader.ExtractFileLike(".ini", name), QByteArray("[TitlebarSkin]\r\nSkinName=Essai\r\n"));
        QCOMPARE(name, QStringLiteral("skin.ini"));
        name = QStringLiteral("unchanged");
        // Stored names are lower case and the fragment's case counts, so .INI matches nothing, and
        // name stays as it was on a miss.
        QVERIFY(reader.ExtractFileLike(".INI", name).isEmpty());
        QCOMPARE(name, QStringLiteral("unchanged"));
        // The first name holding top in archive order is the lower-cased Top.bmp, so TOP-FIRST
        // comes back.
        QCOMPARE(reader.ExtractFileLike("top", name), QByteArray("TOP-FIRST"));
    }

    void damagedArchives_data()
    {
        QTest::addColumn<QByteArray>("layout");
        // The unpacked archive: a 16-byte header (version, name-list length and two more 32-bit
        // fields, as nameListLines writes it), the name list, one 32-bit size per name, then the
        // member bytes.
        const QByteArray good = SkinArchive::layout(20000, sampleMembers());
        QTest::newRow("shorter than the header") << good.left(12);
        // A name-list length near 4 GiB puts the list's end far past the data, so offsets derived
        // from it must be checked before use.
        QTest::newRow("name list past the end") << (good.left(4) + u32(0xFFFFFFF0u) + good.mid(8));
        // The layout ends after 65 bytes, before its size table is complete.
        QTest::newRow("size table cut") << good.left(16 + 49);
        QTest::newRow("members cut") << good.left(good.size() - 1);
        QByteArray huge = good;
        // The first member claims 4 GiB: the sum must not wrap around.
        const qsizetype sizesAt = 16 + good.mid(4, 4).at(0);
        huge.replace(sizesAt, 4, u32(0xFFFFFFFFu));
        QTest::newRow("member of 4 GiB") << huge;
        // A well-formed layout whose only fault is 1001 names of "a" with 1001 zero sizes;
        // thousandNames shows 1000 are accepted.
        QByteArray many = u32(20000) + u32(1001 * 3) + u32(0) + u32(0);
        many += QByteArray("a\r\n").repeated(1001) + QByteArray(4 * 1001, '\0');
        QTest::newRow("1001 names") << many;
        // An archive of version 30000 with no members, cut to its header and at most 100 more
        // bytes, must read as damaged.
        QTest::newRow("30000 without its block") << SkinArchive::layout(30000, {}).left(16 + 100);
    }
    void damagedArchives()
    {
        QFETCH(QByteArray, layout);
        TSkinReader reader;
        // Each layout is packed here, so the rows test the archive checks and not the decoder.
        QCOMPARE(reader.ReadSkin(LzhEncoder::pack(layout)), TSkinReader::Status::Damaged);
        QVERIFY(reader.names().isEmpty());
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void thousandNames()
    {
        QList<SkinArchive::Member> members;
        for (int i = 0; i < 1000; ++i)
            members.append({QStringLiteral("m%1.bmp").arg(i), QByteArray::number(i)});
        TSkinReader reader;
        QCOMPARE(reader.ReadSkin(SkinArchive::pack(20000, members)), TSkinReader::Status::Ok);
        // The last name is found even with its case changed.
        QCOMPARE(reader.ExtractFile("M999.bmp"), QByteArray("999"));
    }

    // Archives that would unpack to megabytes of names or INI text are
    // refused from their start: what lies past it is never unpacked.
    void hostileArchivesStopEarly_data()
    {
        QTest::addColumn<QByteArray>("skn");
        QTest::addColumn<qsizetype>("mostUnpacked");
        // Four MiB of unpacked names or text: far above the limits the reader enforces.
        constexpr int Large = 4 * 1024 * 1024;
        // A step of the decoder may run one match (60 bytes) past where it was asked to stop.
        constexpr qsizetype Match = 60;
        // The header, the one name "skin.ini" and its size.
        constexpr qsizetype IniStart = 16 + 10 + 4;
        // The INI text must be refused at its start, so no more than one match beyond the start of
        // the member may be decoded.
        QTest::newRow("INI of one-character lines") << HostileSkins::iniOfShortLines(Large) << IniStart + Match;
        QTest::newRow("INI one byte over")
            << HostileSkins::iniOfShortLines(int(TQuickIni::MaxTextSize) + 1) << IniStart + Match;
        // A name list this long is refused from the header alone.
        QTest::newRow("name list of line ends") << HostileSkins::nameListOfLineEnds(Large) << 16 + Match;
        // Short enough a list, but more names than the size table holds:
        // refused before the sizes are unpacked.
        QTest::newRow("20000 empty names") << HostileSkins::nameListOfLineEnds(20000, Large) << 16 + 20000 + Match;
    }
    void hostileArchivesStopEarly()
    {
        QFETCH(QByteArray, skn);
        QFETCH(qsizetype, mostUnpacked);
        // The packed skin stays under 128 KiB while unpacking to megabytes, so only an early
        // refusal keeps unpacked() small.
        QVERIFY(skn.size() < 128 * 1024);
        TSkinReader reader;
        QCOMPARE(reader.ReadSkin(skn), TSkinReader::Status::Damaged);
        // unpacked() counts the bytes decoded so far; its value is printed on failure.
        QVERIFY2(reader.unpacked() <= mostUnpacked,
                 qPrintable(QStringLiteral("%1 bytes unpacked").arg(reader.unpacked())));
        QVERIFY(reader.names().isEmpty());
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    // A bitmap member may announce no more than its header can use, with a
    // little to spare: one padded past that is refused at its start, before
    // its padding is unpacked.
    void bitmapMemberPastItsHeader_data()
    {
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("taken");
        QTest::newRow("as written") << 0 << true;
        // TSkinReader::MemberSlack is the most a bitmap member may exceed what its header can use.
        QTest::newRow("within the slack") << int(TSkinReader::MemberSlack) << true;
        QTest::newRow("past the slack") << int(TSkinReader::MemberSlack) + 1 << false;
        QTest::newRow("4 MiB") << 4 * 1024 * 1024 << false;
    }
    void bitmapMemberPastItsHeader()
    {
        QFETCH(int, padding);
        QFETCH(bool, taken);
        const QByteArray small = HostileSkins::smallSkin();
        // The second member of the small skin is taken as top.bmp's bytes.
        const QByteArray top = HostileSkins::membersOf(small).at(1).bytes;
        // paddedMember rewrites top.bmp with a declared size of its bytes plus padding; accepted
        // rows read that padding back as zero bytes.
        const QByteArray skn = HostileSkins::paddedMember(small, QStringLiteral("top.bmp"), int(top.size()) + padding);
        // Each case runs without a name filter and with one that names top.bmp, so the limit holds
        // whether or not the member is kept.
        for (const bool named : {false, true}) {
            TSkinReader reader;
            const TSkinReader::Status status =
                named
                    ? reader.ReadSkin(skn, [](const QByteArray &) { return QSet<QString>{QStringLiteral("top.bmp")}; })
                    : reader.ReadSkin(skn);
            QCOMPARE(status, taken ? TSkinReader::Status::Ok : TSkinReader::Status::Damaged);
            if (taken) {
                // A member within the slack is kept whole: its bitmap followed by the zero
                // padding.
                QCOMPARE(reader.ExtractFile(QStringLiteral("top.bmp")), top + QByteArray(padding, '\0'));
            } else {
                QVERIFY(reader.names().isEmpty());
                // Refused at the bitmap's header: its padding is never unpacked.
                QVERIFY2(reader.unpacked() < 1024, qPrintable(QString::number(reader.unpacked())));
            }
        }
    }

    // Given the names its INI text asks for, the reader keeps those members
    // only, wherever they lie, and decodes the others through.
    void onlyNamedMembersAreKept_data()
    {
        QTest::addColumn<bool>("iniFirst");
        QTest::newRow("INI text first") << true;
        QTest::newRow("INI text after the bitmaps") << false;
    }
    void onlyNamedMembersAreKept()
    {
        QFETCH(bool, iniFirst);
        // The small skin's INI text is its first member and top.bmp its second.
        QList<SkinArchive::Member> members = HostileSkins::membersOf(HostileSkins::smallSkin());
        const QByteArray ini = members.at(0).bytes;
        const QByteArray top = members.at(1).bytes;
        // unnamed.bmp carries the same bytes as top.bmp under a name the callback never returns,
        // so keeping must follow names, not contents.
        members.append({QStringLiteral("unnamed.bmp"), top});
        // Four MiB of zeros placed after the named members, to show decoding stops before them.
        members.append({QStringLiteral("extra.bmp"), QByteArray(4 * 1024 * 1024, '\0')});
        if (!iniFirst)
            members.move(0, members.size() - 1);
        const QByteArray skn = SkinArchive::pack(20000, members);
        QByteArray seen;
        TSkinReader reader;
        // The callback receives the INI text and returns the names to keep; absent.bmp names no
        // member and must do no harm.
        QCOMPARE(reader.ReadSkin(skn,
                                 [&](const QByteArray &text) {
                                     seen = text;
                                     return QSet<QString>{QStringLiteral("top.bmp"), QStringLiteral("absent.bmp")};
                                 }),
                 TSkinReader::Status::Ok);
        QCOMPARE(seen, ini);
        QString name;
        QCOMPARE(reader.ExtractFileLike(QString::fromLatin1(TSkinReader::IniFragment), name), ini);
        QCOMPARE(reader.ExtractFile(QStringLiteral("TOP.BMP")), top);
        QVERIFY(reader.ExtractFile(QStringLiteral("unnamed.bmp")).isEmpty());
        QVERIFY(reader.ExtractFile(QStringLiteral("extra.bmp")).isEmpty());
        // kept() counts the bytes retained: the INI text and top.bmp, nothing of the two unnamed
        // members.
        QCOMPARE(reader.kept(), ini.size() + top.size());
        // names() still lists all four members, kept or not.
        QCOMPARE(reader.names().size(), 4);
        // Nothing past the last member kept is decoded.
        if (iniFirst)
            QVERIFY2(reader.unpacked() < 64 * 1024, qPrintable(QString::number(reader.unpacked())));
    }

    // What a bitmap file can use: its headers, colour table and pixels, from
    // its header alone; nothing for a header that is no bitmap's or past the
    // largest side.
    void bitmapBytes_data()
    {
        using HostileSkins::u32;
        // Two bytes, least significant first.
        const auto u16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); };
        // Builds the 14-byte file header ("BM", file size, reserved, pixel offset) and the first
        // 20 bytes of a 40-byte info header, ending at the compression field: 34 bytes in all.
        const auto info = [&](int w, int h, int bits, int compression, int pixelsAt = 54) {
            return "BM" + u32(0) + u32(0) + u32(quint32(pixelsAt)) + u32(40) + u32(quint32(w)) + u32(quint32(h)) +
                   u16(1) + u16(bits) + u32(quint32(compression));
        };
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("pixels");
        // clang-format off
        QTest::newRow("24 bits, rows padded to 4") << info(5, 3, 24, 0) << qint64(54 + 16 * 3) << qint64(15);
        // A height of -3 counts as 3 rows, giving the same totals.
        QTest::newRow("bottom-up height")          << info(5, -3, 24, 0) << qint64(54 + 16 * 3) << qint64(15);
        // The 1024-byte colour table lies before the pixels; rows of 10 bytes pad to 12, so 10
        // rows take 120.
        QTest::newRow("8 bits with colours")       << info(10, 10, 8, 0, 54 + 1024) << qint64(54 + 1024 + 12 * 10) << qint64(100);
        // Thirty-three 1-bit pixels take 5 bytes, padded to 8 per row, after pixels that start at
        // 62; 33 × 2 = 66 pixels.
        QTest::newRow("1 bit")                     << info(33, 2, 1, 0, 62) << qint64(62 + 8 * 2) << qint64(66);
        // For 10 × 10 RLE8 pixels the allowance is 200 + 20 + 2: two bytes per pixel, two per row
        // and two more.
        QTest::newRow("RLE8")                      << info(10, 10, 8, 1, 54 + 1024) << qint64(54 + 1024 + 200 + 20 + 2) << qint64(100);
        // 8192 pixels of 4 bytes make 32768 bytes after the header.
        QTest::newRow("largest side")              << info(8192, 1, 32, 0) << qint64(54 + 8192 * 4) << qint64(8192);
        // One pixel past the largest side gives zero for both bytes and pixels.
        QTest::newRow("past the largest side")     << info(8193, 1, 32, 0) << qint64(0) << qint64(0);
        // A width of zero has no pixels, so both results are zero.
        QTest::newRow("no pixels")                 << info(0, 10, 24, 0) << qint64(0) << qint64(0);
        // Pixels a skin counts, in a file it cannot use.
        QTest::newRow("odd bit count")             << info(4, 4, 7, 0) << qint64(0) << qint64(16);
        QTest::newRow("JPEG inside")               << info(4, 4, 24, 4) << qint64(0) << qint64(16);
        QTest::newRow("pixels far away")           << info(4, 4, 24, 0, 1 << 20) << qint64(0) << qint64(16);
        // A 12-byte core header with 16-bit width 4 and height 2; pixels start at 14 + 12 = 26,
        // and rows of 12 bytes need no padding, giving 26 + 24 bytes and 8 pixels.
        QTest::newRow("core header")               << ("BM" + u32(0) + u32(0) + u32(26) + u32(12) + u16(4) + u16(2) + u16(1) + u16(24))
                                                   << qint64(26 + 12 * 2) << qint64(8);
        // Thirty-four bytes without the "BM" mark.
        QTest::newRow("not a bitmap")              << QByteArray(34, 'x') << qint64(0) << qint64(0);
        // Twenty-five bytes end inside the info header, before the width.
        QTest::newRow("cut header")                << info(5, 3, 24, 0).left(25) << qint64(0) << qint64(0);
        // clang-format on
    }
    void bitmapBytes()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, bytes);
        QFETCH(qint64, pixels);
        const auto *p = reinterpret_cast<const uchar *>(head.constData());
        // Both functions are static and read only the header bytes handed to them.
        QCOMPARE(TSkinReader::bitmapBytes(p, head.size()), bytes);
        QCOMPARE(TSkinReader::bitmapPixels(p, head.size()), pixels);
    }

    // The largest INI text a skin may carry still reads.
    void iniTextAtItsBound()
    {
        // Eight bytes of section and key plus MaxTextSize - 8 semicolons give text of exactly
        // MaxTextSize bytes.
        const QByteArray text = "[S]\nK=v\n" + QByteArray(int(TQuickIni::MaxTextSize) - 8, ';');
        TSkinReader reader;
        QCOMPARE(reader.ReadSkin(SkinArchive::pack(20000, {{QStringLiteral("skin.ini"), text}})),
                 TSkinReader::Status::Ok);
        QString name;
        TQuickIni ini;
        QVERIFY(ini.LoadFromStream(reader.ExtractFileLike(QString::fromLatin1(TSkinReader::IniFragment), name)));
        QCOMPARE(ini.ReadString("S", "K", "d"), QStringLiteral("v"));
        // One byte more is refused, and nothing of it is kept.
        QVERIFY(!ini.LoadFromStream(text + ';'));
        // The refused load also drops what the previous load held: no sections remain and reads
        // fall back to the default.
        QVERIFY(ini.ReadSections().isEmpty());
        QCOMPARE(ini.ReadString("S", "K", "d"), QStringLiteral("d"));
        // What follows a zero byte is not text.
        QVERIFY(ini.LoadFromStream(text + '\0' + QByteArray(1024, ';')));
        QCOMPARE(ini.ReadString("S", "K", "d"), QStringLiteral("v"));
    }

    void nameListLines()
    {
        // CR, LF and CR LF all end a name; the last name needs no end.
        QByteArray names("a.bmp\rb.bmp\nc.bmp\r\nd.bmp");
        // Header: version 20000, the 24-byte name list's length and two zero fields, then four
        // sizes of 1 and the member bytes ABCD, one byte per member.
        QByteArray layout = u32(20000) + u32(quint32(names.size())) + u32(0) + u32(0) + names;
        for (int i = 0; i < 4; ++i)
            layout += u32(1);
        layout += "ABCD";
        TSkinReader reader;
        QCOMPARE(reader.ReadSkin(LzhEncoder::pack(layout)), TSkinReader::Status::Ok);
        QCOMPARE(reader.names(), QStringList({"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
        // The unterminated last name still gets the last member's byte.
        QCOMPARE(reader.ExtractFile("d.bmp"), QByteArray("D"));
    }

    void iniReadString_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Key and value are trimmed of surrounding spaces and the key compared ignoring case.
        QTest::newRow("spaces round key and value") << "Colours"
                                                    << "buttonface"
                                                    << "1 2 3";
        QTest::newRow("section in any case") << "COLOURS"
                                             << "ButtonFace"
                                             << "1 2 3";
        // A key with an empty value reads as the default.
        QTest::newRow("empty value gives default") << "Colours"
                                                   << "Menu"
                                                   << "def";
        // Hilight and hilight are one key ignoring case; the first line wins.
        QTest::newRow("first of a repeated key") << "Colours"
                                                 << "Hilight"
                                                 << "first";
        // Image belongs to [Other]; the scan of [Colours] stops at the next header.
        QTest::newRow("next section ends the scan") << "Colours"
                                                    << "Image"
                                                    << "def";
        // The lookup finds the section by the name with its inner spaces, " Spaced ", while plain
        // Spaced falls to the default.
        QTest::newRow("spaces inside brackets") << " Spaced "
                                                << "Key"
                                                << "v";
        QTest::newRow("spaces inside brackets, plain name") << "Spaced"
                                                            << "Key"
                                                            << "def";
        // A header after ';' is no section, so [Hidden] cannot be read.
        QTest::newRow("comment is no section") << "Hidden"
                                               << "Key"
                                               << "def";
        QTest::newRow("missing section") << "Nothing"
                                         << "Key"
                                         << "def";
        // The value starts after the first =, so the second one stays in it.
        QTest::newRow("value after the first =") << "Other"
                                                 << "Image"
                                                 << "a=b.bmp";
        QTest::newRow("line without =") << "Other"
                                        << "bare line"
                                        << "def";
        // A lone CR separates the lines of [Cr], so B reads 2.
        QTest::newRow("CR alone ends a line") << "Cr"
                                              << "B"
                                              << "2";
        // C=3 stands after the zero byte and is not part of the text.
        QTest::newRow("text ends at a zero byte") << "Cr"
                                                  << "C"
                                                  << "def";
    }
    void iniReadString()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The text holds a zero byte: its length is the literal's, not where the zero stands.
        static const char text[] = "  [Colours]  \r\n"
                                   "  ButtonFace  =   1 2 3  \r\n"
                                   "Menu=\n"
                                   "= 9\r\n"
                                   "\tHilight=first\r\n"
                                   "hilight=second\r\n"
                                   "\r\n"
                                   "; [Hidden]\r\n"
                                   "Key=comment\r\n"
                                   "[Other]\r\n"
                                   "Image = a=b.bmp\r\n"
                                   "bare line\r\n"
                                   "[ Spaced ]\r\n"
                                   "Key=v\r\n"
                                   "[Cr]\rA=1\rB=2\r\n\0C=3\r\n";
        TQuickIni ini;
        // sizeof(text) - 1 drops only the literal's terminating zero and keeps the inner one.
        ini.LoadFromStream(QByteArray(text, sizeof(text) - 1));
        QCOMPARE(ini.ReadString(section, key, "def"), expected);
    }

    void iniReadInteger_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("hex lower") << "0x1F" << 31;
        QTest::newRow("hex upper X") << "0X1f" << 31;
        QTest::newRow("zero") << "0" << 0;
        // 0x with no digits, like any text that does not parse whole, gives the default.
        QTest::newRow("0x alone") << "0x" << -99;
        QTest::newRow("dollar hex") << "$10" << 16;
        // Hex takes all 32 bits and wraps to -1, while decimal 2147483648 does not fit an int and
        // is refused.
        QTest::newRow("hex all bits") << "0xFFFFFFFF" << -1;
        QTest::newRow("text") << "abc" << -99;
        QTest::newRow("trailing text") << "12px" << -99;
        QTest::newRow("too large") << "2147483648" << -99;
        QTest::newRow("smallest") << "-2147483648" << INT_MIN;
        QTest::newRow("empty") << "" << -99;
    }
    void iniReadInteger()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        TQuickIni ini;
        // Each value becomes the only key of section S.
        ini.LoadFromStream("[S]\r\nK=" + value.toLatin1() + "\r\n");
        QCOMPARE(ini.ReadInteger("S", "K", -99), expected);
    }

    // A read finds its section at once, however many come before it.
    void iniSectionLookup()
    {
        QByteArray text;
        // Twelve thousand sections B0 to B11999, each holding one key A.
        for (int i = 0; i < 12000; ++i)
            text += "[B" + QByteArray::number(i) + "]\nA=" + QByteArray::number(i) + "\n";
        text += "[Dup]\r\nx=first\r\n[DUP]\r\nx=second\r\n";
        TQuickIni ini;
        QVERIFY(ini.LoadFromStream(text));
        // Both Dup and DUP are listed, so 12000 + 2 sections.
        QCOMPARE(ini.ReadSections().size(), 12002);
        QCOMPARE(ini.ReadInteger("b11999", "A", -1), 11999);
        QCOMPARE(ini.ReadInteger("B0", "a", -1), 0);
        // Two reads scanned two lines in all, one each: a lookup starts at its section's first
        // line.
        QCOMPARE(ini.linesScanned(), quint64(2));
        // Of two sections with one name, the first is read.
        QCOMPARE(ini.ReadString("dup", "x", "d"), QStringLiteral("first"));
        QCOMPARE(ini.ReadString("Missing", "x", "d"), QStringLiteral("d"));
        // The Dup read adds one line and the missing section none, giving 3.
        QCOMPARE(ini.linesScanned(), quint64(3));
    }

    void iniSections()
    {
        TQuickIni ini;
        ini.LoadFromStream("[A]\r\nx=1\r\n[ B b ]\r\n;[C]\r\n[D]\r\n");
        // The header after ';' is skipped and "[ B b ]" is listed trimmed to "B b".
        QCOMPARE(ini.ReadSections(), QStringList({"A", "B b", "D"}));
        // Loading empty text replaces what the previous load held.
        ini.LoadFromStream(QByteArray());
        QVERIFY(ini.ReadSections().isEmpty());
        QCOMPARE(ini.ReadString("A", "x", "d"), QStringLiteral("d"));
    }
};

PM_TEST_MAIN(TestSkinContainer)
#include "tst_skincontainer.moc"
