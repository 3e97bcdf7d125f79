/*
 * Tests DocumentFile: sorting paths by extension, loading and saving plain text and RTF through a
 * QTextDocument, and the French messages it returns on failure. Each test writes its input under
 * TestEnv::root(), calls load, save, readBytes or saveText, then checks the bytes on disk, the
 * document text and the TextCodec::Format. A format filled by load is handed to save, which writes
 * the encoding, BOM and line break it holds and may change the encoding after a successful write.
 * Tests that need an ordinary user's rights, a size limit or an allocation probe set these up in a
 * scope around the call and skip when the environment cannot provide them.
 */
#include "allocationprobe.h"
#include "filesizelimit.h"
#include "testenv.h"

#include "platform/documentfile.h"
#include "platform/rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

// Each private slot runs as one test, and a slot ending in _data supplies rows that the slot of
// the same name reads with QFETCH.
class TestDocumentFile : public QObject
{
    Q_OBJECT

    QString path(const QString &name) const { return TestEnv::root() + QLatin1Char('/') + name; }

private slots:
    // Only the last extension decides, in any case: a folder named .rtf, a longer extension such
    // as .rtfx, or .rtf followed by another extension all count as plain text.
    void kindOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("rtf");
        QTest::newRow("rtf") << "/a/lettre.rtf" << true;
        QTest::newRow("RTF") << "/a/LETTRE.RTF" << true;
        QTest::newRow("mixed case") << "/a/lettre.Rtf" << true;
        QTest::newRow("txt") << "/a/lettre.txt" << false;
        QTest::newRow("no extension") << "/a/lettre" << false;
        QTest::newRow("rtf in the folder only") << "/a.rtf/lettre.txt" << false;
        QTest::newRow("longer extension") << "/a/lettre.rtfx" << false;
        QTest::newRow("double extension") << "/a/lettre.rtf.txt" << false;
    }
    void kindOf()
    {
        QFETCH(QString, path);
        QFETCH(bool, rtf);
        // Any kind other than Rtf counts as false here, so the test does not depend on which
        // non-RTF kind kindOf returns.
        QCOMPARE(DocumentFile::kindOf(path) == DocumentFile::Kind::Rtf, rtf);
    }

    // An unchanged text document is saved with the very bytes it was read from.
    // clang-format off
    void textRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The text column is the document text: CRLF and CR breaks become \n, and a BOM is not
        // part of the text, so save must rebuild both from the format.
        QTest::newRow("utf-8, LF") << QByteArray("un\xc3\xa9\ndeux\n") << QStringLiteral("uné\ndeux\n");
        QTest::newRow("utf-8 with BOM, CRLF") << QByteArray("\xef\xbb\xbfun\r\ndeux") << QStringLiteral("un\ndeux");
        QTest::newRow("windows-1252, CRLF") << TestEnv::readFile(TestEnv::fixture("cp1252-crlf.txt"))
                                            << QStringLiteral("Première ligne €\nDeuxième\u00A0: ligne\n");
        QTest::newRow("utf-8 fixture, LF, no final break") << TestEnv::readFile(TestEnv::fixture("utf8-lf.txt"))
                                                            << QStringLiteral("Première €\nfin sans saut");
        QTest::newRow("old Mac CR") << QByteArray("un\rdeux\r") << QStringLiteral("un\ndeux\n");
        QTest::newRow("tabs and no-break spaces") << QByteArray("a\tb\xa0;\r\n") << QStringLiteral("a\tb\u00A0;\n");
        // With Kind::PlainText, RTF markup is taken as ordinary characters and is not parsed.
        QTest::newRow("rtf text in a .txt stays raw") << QByteArray("{\\rtf1 x}") << QStringLiteral("{\\rtf1 x}");
        // An empty file loads as empty text and must be saved back as zero bytes.
        QTest::newRow("empty file") << QByteArray() << QString();
        // The length is given explicitly because the literal contains NUL bytes, which would
        // otherwise end it early; the same applies to the 8 below.
        QTest::newRow("utf-16le with mark, CRLF") << QByteArray("\xff\xfe" "B\0o\0n\0\r\0\n\0\xe9\0", 14)
                                                  << QStringLiteral("Bon\né");
        QTest::newRow("utf-16be with mark, LF") << QByteArray("\xfe\xff\0a\0\n\x20\xac", 8) << QStringLiteral("a\n€");
    }
    // clang-format on
    void textRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString file = path(QStringLiteral("round.txt"));
        QVERIFY(TestEnv::writeFile(file, bytes));
        QTextDocument doc;
        TextCodec::Format format;
        // load fills both doc and format, and the same format is passed to save so the file's
        // encoding, mark and breaks are written again.
        const auto loaded = DocumentFile::load(file, DocumentFile::Kind::PlainText, &doc, &format);
        QVERIFY2(loaded.ok, qPrintable(loaded.message));
        QCOMPARE(DocumentFile::plainText(&doc), text);
        // Removing the file first means the bytes compared below come only from what save writes.
        QFile::remove(file);
        const auto saved = DocumentFile::save(file, DocumentFile::Kind::PlainText, &doc, &format);
        QVERIFY2(saved.ok, qPrintable(saved.message));
        QCOMPARE(TestEnv::readFile(file), bytes);
    }

    // An edited UTF-16 document is saved in UTF-16 with its mark and breaks.
    void utf16EditStaysUtf16()
    {
        const QString file = path(QStringLiteral("utf16.txt"));
        QVERIFY(TestEnv::writeFile(file, QByteArray("\xff\xfe"
                                                    "B\0o\0n\0\r\0\n\0",
                                                    12)));
        QTextDocument doc;
        TextCodec::Format format;
        QVERIFY(DocumentFile::load(file, DocumentFile::Kind::PlainText, &doc, &format).ok);
        QCOMPARE(DocumentFile::plainText(&doc), QStringLiteral("Bon\n"));
        // A cursor built on the document starts at position 0, so Ω goes before "Bon": U+03A9
        // appears as A9 03 straight after the FF FE mark, and the CRLF break is kept.
        QTextCursor(&doc).insertText(QStringLiteral("Ω"));
        QVERIFY(DocumentFile::save(file, DocumentFile::Kind::PlainText, &doc, &format).ok);
        QCOMPARE(TestEnv::readFile(file), QByteArray("\xff\xfe\xa9\x03"
                                                     "B\0o\0n\0\r\0\n\0",
                                                     14));
        // UTF-16 can hold the new character, so the encoding stays as loaded.
        QCOMPARE(format.encoding, TextCodec::Encoding::Utf16LE);
    }

    // The inserted Ω has no Windows-1252 code; after the save, format reads Utf8, é is rewritten
    // in UTF-8, and the CRLF break is still used.
    void windows1252SwitchesToUtf8()
    {
        const QString file = path(QStringLiteral("switch.txt"));
        QVERIFY(TestEnv::writeFile(file, "caf\xe9\r\n"));
        QTextDocument doc;
        TextCodec::Format format;
        QVERIFY(DocumentFile::load(file, DocumentFile::Kind::PlainText, &doc, &format).ok);
        QCOMPARE(format.encoding, TextCodec::Encoding::Windows1252);
        QTextCursor(&doc).insertText(QStringLiteral("Ω "));
        QVERIFY(DocumentFile::save(file, DocumentFile::Kind::PlainText, &doc, &format).ok);
        QCOMPARE(format.encoding, TextCodec::Encoding::Utf8);
        QCOMPARE(TestEnv::readFile(file), QByteArray("\xce\xa9 caf\xc3\xa9\r\n"));
    }

    void rtfRoundTripThroughFile()
    {
        const QString file = path(QStringLiteral("lettre.rtf"));
        QTextDocument doc;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("Cher "));
        c.insertText(QStringLiteral("ami"), bold);
        // The format argument is optional, and RTF is saved and loaded here without one.
        QVERIFY(DocumentFile::save(file, DocumentFile::Kind::Rtf, &doc).ok);
        // This checks that RTF was actually written, so the round trip cannot pass by storing
        // plain text.
        QVERIFY(Rtf::isRtf(TestEnv::readFile(file)));
        QTextDocument back;
        QVERIFY(DocumentFile::load(file, DocumentFile::Kind::Rtf, &back).ok);
        QCOMPARE(DocumentFile::plainText(&back), QStringLiteral("Cher ami"));
        QTextCursor at(&back);
        // "Cher " fills positions 0–4 and "ami" fills 5–7, so at position 7 charFormat reports the
        // character before it, the bold 'm'.
        at.setPosition(7);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    }

    // Bad input: a French message, and the document as it was.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // Each row's message is a prefix; the test also requires the quoted path in the message.
        QTest::newRow("missing") << "absent.txt" << int(DocumentFile::Kind::PlainText)
                                 << "Le fichier suivant est introuvable :";
        QTest::newRow("directory") << "dossier.txt" << int(DocumentFile::Kind::PlainText)
                                   << "Le chemin suivant désigne un dossier et non un fichier :";
        QTest::newRow("not rtf") << "faux.rtf" << int(DocumentFile::Kind::Rtf)
                                 << "Le fichier suivant n'est pas un document RTF valide :";
        QTest::newRow("empty rtf") << "vide.rtf" << int(DocumentFile::Kind::Rtf)
                                   << "Le fichier suivant n'est pas un document RTF valide :";
    }
    void loadFailures()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Every row builds all three fixtures, but each row loads only one of them; mkpath makes
        // dossier.txt a directory so it can be opened by name.
        QDir(TestEnv::root()).mkpath(QStringLiteral("dossier.txt"));
        QVERIFY(TestEnv::writeFile(path(QStringLiteral("faux.rtf")), "<html><body>pas du RTF</body></html>"));
        QVERIFY(TestEnv::writeFile(path(QStringLiteral("vide.rtf")), QByteArray()));
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("inchangé"));
        TextCodec::Format format;
        format.lineBreak = "\r\n";
        const auto r = DocumentFile::load(path(name), DocumentFile::Kind(kind), &doc, &format);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
        // The message must name the path inside double quotes.
        QVERIFY2(r.message.contains(QLatin1Char('"') + path(name) + QLatin1Char('"')), qPrintable(r.message));
        QCOMPARE(DocumentFile::plainText(&doc), QStringLiteral("inchangé"));
        QCOMPARE(format.lineBreak, QByteArray("\r\n"));
    }

    void unreadableFile()
    {
        // Root reads and writes every file: the check runs with an ordinary user's rights.
        const TestEnv::OrdinaryUser user;
        if (!user.failure().isEmpty())
            QSKIP(qPrintable(user.failure()));
        const QString file = path(QStringLiteral("secret.txt"));
        QVERIFY(TestEnv::writeFile(file, "x"));
        // Write-only permission takes away the owner's read right, so opening the file for reading
        // fails.
        QFile::setPermissions(file, QFileDevice::WriteOwner);
        QByteArray bytes;
        const auto r = DocumentFile::readBytes(file, &bytes);
        // Permissions are restored before any QVERIFY, because a failing check returns from the
        // slot and would leave the file unreadable.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("Accès refusé.")), qPrintable(r.message));
    }

    void saveIntoMissingFolderFails()
    {
        // The folder nulle-part does not exist, so the write cannot start.
        const QString file = path(QStringLiteral("nulle-part/doc.txt"));
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("texte"));
        const auto r = DocumentFile::save(file, DocumentFile::Kind::PlainText, &doc);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith(QStringLiteral("L'enregistrement du fichier suivant a échoué :")),
                 qPrintable(r.message));
        QVERIFY2(r.message.contains(QStringLiteral("Le dossier n'existe pas ou n'est pas accessible en écriture.")),
                 qPrintable(r.message));
        // A failed save must not leave a partial file behind.
        QVERIFY(!QFileInfo::exists(file));
    }

    void saveOntoReadOnlyFileFails()
    {
        // Root reads and writes every file: the check runs with an ordinary user's rights.
        const TestEnv::OrdinaryUser user;
        if (!user.failure().isEmpty())
            QSKIP(qPrintable(user.failure()));
        const QString file = path(QStringLiteral("lecture-seule.txt"));
        QVERIFY(TestEnv::writeFile(file, "ancien"));
        QFile::setPermissions(file, QFileDevice::ReadOwner);
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("nouveau"));
        const auto r = DocumentFile::save(file, DocumentFile::Kind::PlainText, &doc);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("Le fichier est en lecture seule.")), qPrintable(r.message));
        QCOMPARE(TestEnv::readFile(file), QByteArray("ancien"));
    }

    // A disk that fills up halfway leaves the old file whole, and the format as it was,
    // whether the write fails at once or only when the last buffered block is flushed.
    void saveOnFullDiskKeepsOldFile_data()
    {
        // Under the 1024-byte limit, 20000 characters fail while still writing, and 3000 fail only
        // when the last buffered data is flushed, as the row names say.
        QTest::addColumn<int>("size");
        QTest::newRow("larger than a buffer") << 20000;
        QTest::newRow("fails on the final flush") << 3000;
    }
    void saveOnFullDiskKeepsOldFile()
    {
        QFETCH(int, size);
        const QString file = path(QStringLiteral("plein.txt"));
        QVERIFY(TestEnv::writeFile(file, "ancien contenu\r\n"));
        QTextDocument doc;
        doc.setPlainText(QString(size, QLatin1Char('x')) + QStringLiteral("Ω"));
        TextCodec::Format format;
        format.encoding = TextCodec::Encoding::Windows1252;
        format.lineBreak = "\r\n";
        DocumentFile::Result r;
        {
            // The limit lives only inside these braces, so it covers just the save and is lifted
            // before the file is read back.
            FileSizeLimit limit(1024);
            r = DocumentFile::save(file, DocumentFile::Kind::PlainText, &doc, &format);
        }
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("Le fichier existant n'a pas été modifié.")), qPrintable(r.message));
        QCOMPARE(TestEnv::readFile(file), QByteArray("ancien contenu\r\n"));
        QCOMPARE(format.encoding, TextCodec::Encoding::Windows1252);
        // Apart from the original, no file whose name begins with plein.txt may remain, so
        // anything save wrote beside it must have been removed.
        const QStringList left = QDir(TestEnv::root()).entryList({QStringLiteral("plein.txt*")}, QDir::Files);
        QCOMPARE(left, QStringList{QStringLiteral("plein.txt")});
    }

    void tooLargeFileRefused()
    {
        const QString file = path(QStringLiteral("enorme.txt"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // MaxFileSize + 1 is not a whole number of Mo, so the size is shown with one decimal
            // as "64,0 Mo", while the limit itself prints as "64 Mo".
            QVERIFY(f.resize(DocumentFile::MaxFileSize + 1)); // sparse: takes no room on disk
        }
        QByteArray bytes;
        const auto r = DocumentFile::readBytes(file, &bytes);
        QFile::remove(file);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("trop volumineux")), qPrintable(r.message));
        QVERIFY2(r.message.contains(QStringLiteral("Taille du fichier : 64,0 Mo")), qPrintable(r.message));
        QVERIFY2(r.message.contains(QStringLiteral("Taille maximale : 64 Mo")), qPrintable(r.message));
        // A refused read leaves the output buffer empty.
        QVERIFY(bytes.isEmpty());
    }

    // A small document is read in the room it takes, not in room for the
    // largest file taken or a large piece of it.
    void smallFileReadInItsOwnRoom()
    {
        if (!AllocationProbe::available())
            QSKIP("the address sanitizer owns the allocator: allocations are not seen");
        const QString file = path(QStringLiteral("petit.txt"));
        QVERIFY(TestEnv::writeFile(file, "8 octets"));
        QByteArray bytes;
        std::size_t largest = 0;
        {
            const AllocationProbe probe;
            QVERIFY(DocumentFile::readBytes(file, &bytes).ok);
            // largest() is read while the probe is still in scope, before its destructor runs.
            largest = probe.largest();
        }
        QCOMPARE(bytes, QByteArray("8 octets"));
        qInfo("largest block asked for while reading an 8-byte document: %zu bytes", largest);
        // The document's bytes themselves are asked for: a probe that saw nothing proves nothing.
        QVERIFY2(largest >= 8, qPrintable(QString::number(largest)));
        // A buffer sized for MaxFileSize, or for a large chunk of it, would go past 64 KiB, so an
        // 8-byte file must stay well below that.
        QVERIFY2(largest < 64 * 1024, qPrintable(QString::number(largest)));
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // An exact multiple of 1024 × 1024 bytes is shown without decimals; other sizes get one
        // decimal with a comma.
        QTest::newRow("whole") << qint64(16) * 1024 * 1024 << "16 Mo";
        // The cast drops the fraction: 52.4 × 1048576 = 54945382.4, which becomes 54945382 bytes
        // and is shown as 52,4.
        QTest::newRow("fraction") << qint64(52.4 * 1024 * 1024) << "52,4 Mo";
        // One byte over 250 Mo is no longer a whole number, so a decimal is shown even though it
        // rounds to ,0.
        QTest::newRow("huge") << qint64(250) * 1024 * 1024 + 1 << "250,0 Mo";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(DocumentFile::sizeText(bytes), text);
    }

    // A pipe, a device or a socket is neither read (a pipe would wait for a
    // writer for ever) nor replaced by a regular file on save.
    void specialFilesRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("device") << "device";
    }
    void specialFilesRefused()
    {
        QFETCH(QString, kind);
        QString file = path(QStringLiteral("tube.txt"));
        if (kind == QLatin1String("fifo")) {
            QFile::remove(file);
            // A real FIFO is created at the path; the file of the same name is removed first
            // because mkfifo fails if the path already exists.
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        } else {
            // /dev/zero is a character device that never ends, so the load must refuse it without
            // reading.
            file = QStringLiteral("/dev/zero");
        }
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("inchangé"));
        const auto loaded = DocumentFile::load(file, DocumentFile::Kind::PlainText, &doc);
        QVERIFY(!loaded.ok);
        QVERIFY2(loaded.message.contains(QStringLiteral("pas un fichier ordinaire")), qPrintable(loaded.message));
        QCOMPARE(doc.toPlainText(), QStringLiteral("inchangé"));
        if (kind == QLatin1String("fifo")) {
            const auto saved = DocumentFile::save(file, DocumentFile::Kind::PlainText, &doc);
            QVERIFY(!saved.ok);
            QVERIFY2(saved.message.contains(QStringLiteral("pas un fichier ordinaire")), qPrintable(saved.message));
            struct stat st
            {
            };
            QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
            QVERIFY(S_ISFIFO(st.st_mode));
            QFile::remove(file);
        }
    }

    // A document's raw text saved as such gives the bytes saving the document
    // gives: paragraph and forced breaks become the file's line breaks, every
    // other character stays, a lone surrogate is written where it stands.
    void rawTextSavesAsTheDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8, LF") << QByteArray("d\xc3\xa9j\xc3\xa0\n");
        QTest::newRow("utf-8 with BOM, CRLF") << QByteArray("\xef\xbb\xbf"
                                                            "d\xc3\xa9j\xc3\xa0\r\n");
        QTest::newRow("windows-1252, CR") << QByteArray("d\xe9j\xe0\r");
        QTest::newRow("utf-16le, CRLF") << QByteArray("\xff\xfe"
                                                      "d\0\xe9\0\r\0\n\0",
                                                      10);
        QTest::newRow("utf-16be, LF") << QByteArray("\xfe\xff\0d\0\xe9\0\n", 8);
    }
    void rawTextSavesAsTheDocument()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("brut.txt"));
        QVERIFY(TestEnv::writeFile(file, bytes));
        QTextDocument doc;
        TextCodec::Format format;
        QVERIFY(DocumentFile::load(file, DocumentFile::Kind::PlainText, &doc, &format).ok);
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        // A no-break space and a narrow no-break space are added; both must be written unchanged.
        c.insertText(QStringLiteral("un\u00A0deux\u202Ftrois"));
        c.insertBlock();
        // A forced line break, which must become the file's line break just like a paragraph
        // break.
        c.insertText(QStringLiteral("ligne") + QChar(QChar::LineSeparator) + QStringLiteral("forcée"));
        // An object replacement character and a lone high surrogate, which must both be written
        // where they stand.
        c.insertText(QString(QChar(QChar::ObjectReplacementCharacter)) + QChar(0xD800));
        c.insertBlock();
        c.insertBlock();
        // Two block breaks separate this lone low surrogate from the earlier high one, so the two
        // never form a pair.
        c.insertText(QString(QChar(0xDC00)) + QStringLiteral("fin"));
        // toRawText keeps U+2029 between blocks, which the next line checks, so saveText receives
        // the raw separators.
        const QString raw = doc.toRawText();
        QVERIFY(raw.contains(QChar::ParagraphSeparator));

        // Each save gets its own copy of the loaded format, so both start from the same state and
        // their final formats can be compared.
        TextCodec::Format asDocument = format;
        QVERIFY(DocumentFile::save(file, DocumentFile::Kind::PlainText, &doc, &asDocument).ok);
        const QByteArray expected = TestEnv::readFile(file);
        QVERIFY(QFile::remove(file));
        TextCodec::Format asRaw = format;
        // Breaks::Raw tells saveText that the text holds the document's raw separators, which it
        // must turn into line breaks as save does.
        QVERIFY(DocumentFile::saveText(file, raw, &asRaw, TextCodec::Breaks::Raw).ok);
        QCOMPARE(TestEnv::readFile(file), expected);
        QCOMPARE(asRaw.encoding, asDocument.encoding);
        QCOMPARE(asRaw.bom, asDocument.bom);
        QCOMPARE(asRaw.lineBreak, asDocument.lineBreak);
    }

    void plainTextKeepsEveryCharacter()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("a\u00A0b\u202Fc"));
        c.insertText(QString(QChar(QChar::LineSeparator)));
        c.insertBlock();
        c.insertText(QStringLiteral("d"));
        // The forced break and the block break each become \n, giving "\n\n", while U+00A0 and
        // U+202F are kept as they are.
        QCOMPARE(DocumentFile::plainText(&doc), QStringLiteral("a\u00A0b\u202Fc\n\nd"));
    }
};

PM_TEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
