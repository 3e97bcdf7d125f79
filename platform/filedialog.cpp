#include "platform/filedialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace FileDialog {

namespace {

const QString FolderType = QStringLiteral("Dossier");

// The list's columns, as the file system model numbers them.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

// The file system model's texts, written in the program's language. A
// delegate rather than a proxy model: with Qt's file model behind a proxy,
// the folder a dialog opens on is at times never read, and its list stays empty.
class FrenchColumns : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QString text(const QModelIndex &index)
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(index.model());
        if (!files || index.column() == NameColumn)
            return index.data().toString();
        const QLocale french;
        switch (index.column()) {
        case SizeColumn:
            return files->isDir(index) ? QString() : french.formattedDataSize(files->size(index));
        case TypeColumn:
            return files->isDir(index) ? FolderType : index.data().toString();
        case DateColumn:
            return french.toString(files->lastModified(index), QLocale::ShortFormat);
        default:
            return index.data().toString();
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != NameColumn)
            option->text = text(index);
    }
};

// The width a column needs for the widest of these texts, or for its header.
int columnWidth(const QTreeView *view, int column, const QStringList &samples)
{
    const QFontMetrics metrics = view->fontMetrics();
    int width = view->header()->sectionSizeHint(column);
    // The room a cell's frame and margins take around its text.
    const int padding = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 8;
    for (const QString &sample : samples)
        width = std::max(width, metrics.horizontalAdvance(sample) + padding);
    return width;
}

void fitColumns(QTreeView *view)
{
    const QLocale french;
    // The longest date and size the list writes.
    const QString date = french.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    const QString size = french.formattedDataSize(qint64(1023) * 1024 * 1024 - 1);
    QHeaderView *header = view->header();
    // Never narrower than the user made them last time.
    const auto atLeast = [header](int column, int width) {
        header->resizeSection(column, std::max(width, header->sectionSize(column)));
    };
    atLeast(SizeColumn, columnWidth(view, SizeColumn, {size}));
    atLeast(TypeColumn, columnWidth(view, TypeColumn, {FolderType, QStringLiteral("document texte brut")}));
    atLeast(DateColumn, columnWidth(view, DateColumn, {date}));
    // Types come from the system's list of file kinds: once a folder is
    // read, its type column takes the widest of them.
    if (auto *files = qobject_cast<QFileSystemModel *>(view->model())) {
        QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
            const int wanted = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(TypeColumn);
            if (wanted > view->header()->sectionSize(TypeColumn))
                view->header()->resizeSection(TypeColumn, wanted);
        });
    }
}

// Qt's file model at times leaves the folder a dialog opens on without its
// entries (or with only the one file chosen in it), its reading thread and
// the dialog's set-up crossing. Once that folder is read and its list holds
// fewer entries than the folder shows through the dialog's filter, it is
// read again, once, as a user going up and back in.
void rereadAShortStart(QFileDialog &dialog, const QTreeView *view)
{
    auto *files = qobject_cast<QFileSystemModel *>(view->model());
    if (!files)
        return;
    // The folder the dialog opens on, looked at once: the folders the user goes to after it are Qt's own.
    const QString start = dialog.directory().absolutePath();
    auto loaded = std::make_shared<QMetaObject::Connection>();
    *loaded = QObject::connect(
        files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, files, start, loaded](const QString &path) {
            if (path != start)
                return;
            QObject::disconnect(*loaded);
            static const QRegularExpression InBrackets(QStringLiteral("\\(([^)]*)\\)"));
            QStringList patterns;
            const QRegularExpressionMatch inBrackets = InBrackets.match(dialog.selectedNameFilter());
            if (inBrackets.hasMatch())
                patterns = inBrackets.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The filter's patterns leave the folders alone.
            const qsizetype shown =
                QDir(start).entryList(patterns, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot).size();
            if (files->rowCount(files->index(start)) >= shown)
                return;
            QTimer::singleShot(0, &dialog, [&dialog, start] {
                auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                const QString typed = name ? name->text() : QString();
                QDir above(start);
                dialog.setDirectory(above.cdUp() ? above.absolutePath() : QDir::homePath());
                dialog.setDirectory(start);
                if (name && name->text() != typed)
                    name->setText(typed);
            });
        });
}

int wantedListWidth(const QTreeView *view)
{
    const QHeaderView *header = view->header();
    int width = 0;
    for (int c = NameColumn; c <= DateColumn; ++c)
        width += header->sectionSize(c);
    return width + 2 * view->frameWidth();
}

} // namespace

void prepare(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    view->setItemDelegate(new FrenchColumns(view));
    fitColumns(view);
    rereadAShortStart(dialog, view);
    // The list is wide enough for every column, within the screen, so that
    // the dialog opens (centred) with every column in view.
    const int wanted = wantedListWidth(view) + view->verticalScrollBar()->sizeHint().width();
    const QScreen *screen = dialog.screen();
    const int room = screen ? screen->availableGeometry().width() * 3 / 4 : wanted;
    view->setMinimumWidth(std::min(wanted, room));
    // The places beside it keep their names whole.
    if (auto *places = dialog.findChild<QAbstractItemView *>(QStringLiteral("sidebar")))
        places->setMinimumWidth(places->sizeHintForColumn(0) +
                                2 * places->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, places));
}

QString shownText(const QAbstractItemView *view, const QModelIndex &index)
{
    return dynamic_cast<const FrenchColumns *>(view->itemDelegate()) ? FrenchColumns::text(index)
                                                                     : index.data().toString();
}

} // namespace FileDialog
