#include "testenv.h"
#include "unsavedform.h"

#include "controls/richedit.h"
#include "platform/filedialog.h"
#include "shell/tform1.h"

#include <QAbstractButton>
#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace {

// The folder the dialogs open on holds a folder, a text and a PDF file:
// each dialog lists the folder and one of the files.
const QString FolderName = QStringLiteral("Messages du forum");
const QString TextName = QStringLiteral("lettre.txt");
const QString PdfName = QStringLiteral("ancien.pdf");

// The list's columns.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

// What is wrong with the list of the next file dialog, read once the list
// shows the folder's two entries; the dialog is then closed.
void inspectNextDialog(QStringList *faults, bool *seen)
{
    auto *poll = new QTimer(qApp);
    const QDeadlineTimer deadline(Await::bound);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, faults, seen, deadline] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (deadline.hasExpired()) {
            faults->append(QStringLiteral("no file dialog with its list"));
            poll->deleteLater();
            if (dialog)
                dialog->reject();
            return;
        }
        auto *view = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        if (!view || !view->isVisible() || view->model()->rowCount(view->rootIndex()) < 2)
            return;
        poll->deleteLater();
        *seen = true;
        const QLocale french(QLocale::French, QLocale::France);
        const QString home = QDir::homePath();
        const auto expect = [faults](const QString &what, const QString &shown, const QString &wanted) {
            if (shown != wanted)
                faults->append(QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(what, shown, wanted));
        };
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const auto cell = [&](int column) {
                return FileDialog::shownText(view, view->model()->index(row, column, view->rootIndex()));
            };
            const QFileInfo entry(home + QLatin1Char('/') + cell(NameColumn));
            expect(entry.fileName() + QStringLiteral(" date"), cell(DateColumn),
                   french.toString(entry.lastModified(), QLocale::ShortFormat));
            if (entry.isDir())
                expect(entry.fileName() + QStringLiteral(" type"), cell(TypeColumn), QStringLiteral("Dossier"));
            else
                expect(entry.fileName() + QStringLiteral(" size"), cell(SizeColumn),
                       french.formattedDataSize(entry.size()));
        }
        // Each column as wide as its header and its widest text.
        const QHeaderView *header = view->header();
        for (int column : {SizeColumn, TypeColumn, DateColumn}) {
            const int wanted = std::max(static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(column),
                                        header->sectionSizeHint(column));
            if (header->sectionSize(column) < wanted)
                faults->append(QStringLiteral("column %1 \"%2\" is %3 wide for %4")
                                   .arg(column)
                                   .arg(view->model()->headerData(column, Qt::Horizontal).toString())
                                   .arg(header->sectionSize(column))
                                   .arg(wanted));
        }
        dialog->reject();
    });
    poll->start(10);
}

} // namespace

// The file dialogs of the main window as a French user sees them: the list's
// sizes, types and dates in French, in columns wide enough to read.
class TestFileDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnv::startDocumentTests());
        QVERIFY(QDir(QDir::homePath()).mkpath(FolderName));
        QVERIFY(TestEnv::writeFile(QDir::homePath() + QLatin1Char('/') + TextName, "Bonjour à tous\r\n"));
        QVERIFY(TestEnv::writeFile(QDir::homePath() + QLatin1Char('/') + PdfName, QByteArray(3000, 'x')));
    }

    void cleanup() { closeWithoutQuestions(m_form); }

    void listInFrench_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << QStringLiteral("mmOuvrir");
        QTest::newRow("save as") << QStringLiteral("mmEnregistrerSous");
        QTest::newRow("pdf") << QStringLiteral("btnPDF");
    }
    void listInFrench()
    {
        QFETCH(QString, command);
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        QTest::keyClicks(m_form->findChild<TRichEdit *>(QStringLiteral("SuperTableau")), QStringLiteral("Un message"));
        QStringList faults;
        bool seen = false;
        inspectNextDialog(&faults, &seen);
        if (auto *action = m_form->findChild<QAction *>(command)) {
            QVERIFY(action->isEnabled());
            action->trigger();
        } else {
            auto *button = m_form->findChild<QAbstractButton *>(command);
            QVERIFY(button && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(seen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A folder of files only, the one of the document named on the command
    // line: each dialog opens on it and lists its files, also when an
    // earlier dialog stood on it.
    void filesOfAFolderWithoutSubfolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("wanted");
        // Each dialog starts on its first filter: texts and RTF to open, texts to save.
        QTest::newRow("open") << QStringLiteral("mmOuvrir")
                              << QStringList{QStringLiteral("brouillon.TXT"), QStringLiteral("lettre.rtf"),
                                             QStringLiteral("notes.txt"), QStringLiteral("utf8.txt")};
        QTest::newRow("save as") << QStringLiteral("mmEnregistrerSous")
                                 << QStringList{QStringLiteral("brouillon.TXT"), QStringLiteral("notes.txt"),
                                                QStringLiteral("utf8.txt")};
        QTest::newRow("open again") << QStringLiteral("mmOuvrir")
                                    << QStringList{QStringLiteral("brouillon.TXT"), QStringLiteral("lettre.rtf"),
                                                   QStringLiteral("notes.txt"), QStringLiteral("utf8.txt")};
    }
    void filesOfAFolderWithoutSubfolder()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, wanted);
        const QString folder = QDir::homePath() + QStringLiteral("/Sans sous-dossier");
        QVERIFY(QDir().mkpath(folder));
        for (const char *name : {"utf8.txt", "notes.txt", "lettre.rtf", "brouillon.TXT"})
            QVERIFY(TestEnv::writeFile(folder + QLatin1Char('/') + QLatin1String(name), "Bonjour\n"));
        m_form = std::make_unique<TForm1>(nullptr, folder + QStringLiteral("/utf8.txt"));
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        QStringList listed;
        QString shownFolder;
        bool shown = false;
        const QDeadlineTimer deadline(Await::bound);
        auto *poll = new QTimer(m_form.get());
        connect(poll, &QTimer::timeout, poll, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *view = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
            if (!view || !view->isVisible()) {
                // A dialog whose list never shows is closed all the same, once the wait is over.
                if (dialog && deadline.hasExpired()) {
                    poll->stop();
                    dialog->reject();
                }
                return;
            }
            shown = true;
            shownFolder = dialog->directory().absolutePath();
            listed.clear();
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                listed << view->model()->index(row, NameColumn, view->rootIndex()).data().toString();
            // Every file listed, or, after a long wait, what the list shows.
            if (listed.size() >= wanted.size() || deadline.hasExpired()) {
                poll->stop();
                dialog->reject();
            }
        });
        poll->start(10);
        auto *action = m_form->findChild<QAction *>(command);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QVERIFY2(shown, "no file dialog with its list was shown");
        QCOMPARE(shownFolder, folder);
        listed.sort();
        QCOMPARE(listed, wanted);
    }
};

PM_TEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
