#include "shellkit/recentfilelist.h"

#include "platform/boundedread.h"
#include "platform/folders.h"
#include "platform/wholefile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>

namespace {

const QString ListFile = QStringLiteral("Recents.txt");
const QString Ellipsis = QStringLiteral("...");
// Twelve paths fill a few kilobytes; a storage file is read no further than this.
constexpr qint64 MaxListFileSize = 1024 * 1024;

// A path the list may hold: absolute, one line, naming an existing file (never a folder).
bool usable(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c == QChar::ReplacementCharacter)
            return false;
    return QFileInfo(path).isFile();
}

// Replaces the first occurrence of a placeholder, whatever its case.
void replaceFirst(QString &text, const QString &placeholder, const QString &value)
{
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

} // namespace

TRecentFileList::TRecentFileList(QObject *parent)
    : QObject(parent), m_listFileName(Folders::userDataFolder() + QLatin1Char('/') + ListFile)
{
}

TRecentFileList::~TRecentFileList() = default;

void TRecentFileList::setMaxFileCount(int count)
{
    if (count == m_maxFileCount || m_maxFileCount <= 0 || count <= 0)
        return;
    m_maxFileCount = count;
    changed();
}

void TRecentFileList::LoadList()
{
    QFile file(m_listFileName);
    if (!QFileInfo(m_listFileName).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    // What lies past the limit is not read; what comes before it is read in
    // the room the file takes.
    const QByteArray bytes = readAtMost(file, file.size(), MaxListFileSize - 1);
    QStringList items;
    for (const QByteArray &raw : bytes.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        const QString path = QString::fromUtf8(line);
        if (!usable(path) || items.contains(path))
            continue;
        items.append(path);
        if (items.size() >= m_maxFileCount)
            break;
    }
    setItems(items);
}

QByteArray TRecentFileList::listBytes() const
{
    QByteArray bytes;
    for (const QString &path : m_items)
        bytes += path.toUtf8() + "\r\n";
    return bytes;
}

bool TRecentFileList::SaveList() const
{
    QDir().mkpath(QFileInfo(m_listFileName).absolutePath());
    return WholeFiles::write(m_listFileName, listBytes());
}

// Opening the document already at the top, or starting with a list already
// clean, changes nothing: the file is compared rather than written and synced
// again. Whatever else is on disk (another list, a damaged one, none) is
// replaced as before.
void TRecentFileList::saveWhenChanged() const
{
    const QByteArray bytes = listBytes();
    const QFileInfo info(m_listFileName);
    if (info.isFile() && info.size() == bytes.size()) {
        QFile file(m_listFileName);
        if (file.open(QIODevice::ReadOnly) && file.read(bytes.size() + 1) == bytes)
            return;
    }
    SaveList();
}

void TRecentFileList::AddFile(const QString &path)
{
    if (!usable(path))
        return;
    QStringList items = m_items;
    items.removeAll(path);
    items.prepend(path);
    setItems(items);
}

void TRecentFileList::RemoveMissing()
{
    QStringList items = m_items;
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (!QFileInfo(items.at(i)).isFile())
            items.removeAt(i);
    setItems(items);
}

void TRecentFileList::setItems(const QStringList &items)
{
    m_items = items;
    changed();
}

// Runs once per change: a change made here (dropping, trimming) is part of it.
void TRecentFileList::changed()
{
    if (m_inChange)
        return;
    m_inChange = true;
    for (qsizetype i = m_items.size() - 1; i >= 0; --i)
        if (!QFileInfo(m_items.at(i)).isFile())
            m_items.removeAt(i);
    while (m_items.size() > m_maxFileCount)
        m_items.removeLast();
    saveWhenChanged();
    emit listChanged();
    m_inChange = false;
}

QString TRecentFileList::FormatRecentCaption(const QString &format, const QString &folder, const QString &name,
                                             int index)
{
    QString caption = format;
    replaceFirst(caption, QStringLiteral("%filename%"), name);
    replaceFirst(caption, QStringLiteral("%filepath%"), folder);
    replaceFirst(caption, QStringLiteral("%fullfile%"), folder + name);
    replaceFirst(caption, QStringLiteral("%num%"), QString::number(index + 1));
    return caption;
}

QString TRecentFileList::minimizeFolder(const QString &folder, int width, const QFontMetrics &metrics)
{
    if (metrics.horizontalAdvance(folder) <= width)
        return folder;
    // "/home/ann/a/b/" keeps its root and its last directories: "/.../a/b/", "/.../b/", "/.../".
    QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString root = folder.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    while (!parts.isEmpty()) {
        parts.removeFirst();
        QString shortened = root + Ellipsis + QLatin1Char('/');
        for (const QString &part : parts)
            shortened += part + QLatin1Char('/');
        if (metrics.horizontalAdvance(shortened) <= width)
            return shortened;
    }
    return Ellipsis;
}

void TRecentFileList::BuildRecentMenu(QMenu *menu, const QString &format, int maxItems, int width,
                                      const QFontMetrics *metrics, const std::function<void(int)> &onClick) const
{
    const int n = maxItems != -1 && maxItems <= Count() ? maxItems : Count();
    menu->clear();
    for (int i = 0; i < n; ++i) {
        const QFileInfo info(m_items.at(i));
        const QString name = info.fileName();
        QString folder = info.path();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        QString caption = FormatRecentCaption(format, folder, name, i);
        if (metrics) {
            const int captionWidth = metrics->horizontalAdvance(caption);
            if (captionWidth > width) {
                const int folderWidth = width - (captionWidth - metrics->horizontalAdvance(folder));
                caption = FormatRecentCaption(format, minimizeFolder(folder, folderWidth, *metrics), name, i);
            }
        }
        // A path may hold "&": shown as it is, never as a shortcut mark.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = menu->addAction(caption);
        item->setData(i);
        QObject::connect(item, &QAction::triggered, menu, [onClick, i] {
            if (onClick)
                onClick(i);
        });
    }
}
