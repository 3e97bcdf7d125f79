/*
 * Keeps PNG pictures as an ordered collection of items. Beside it sit two pixmap caches per index:
 * one look for enabled use and one for disabled use. Items report their changes to the collection,
 * which asks the owning list to rebuild both caches; BeginUpdate and EndUpdate hold that rebuild
 * off while nested edits run, and single-item edits patch the caches by hand instead. A text
 * manifest can load the pictures from a folder and name, for each picture, the actions, menus and
 * buttons that applyTo then gives its icon.
 */
#include "controls/pngimagelist.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QWidget>

// --- TPngImageCollectionItem ---

TPngImageCollectionItem::TPngImageCollectionItem(TPngImageCollectionItems *collection, int index, bool withPng)
    : m_collection(collection), m_hasPng(withPng), m_name(QStringLiteral("PngImage%1").arg(index)),
      m_background(QGuiApplication::palette().color(QPalette::Button))
{
}

void TPngImageCollectionItem::setPngImage(const TPNGObject &png)
{
    m_png = png;
    m_hasPng = true;
    // Picture and background changes go through changed(), which asks the owning list to rebuild
    // its caches unless an update is open; an item with no collection reports nothing.
    changed();
}

void TPngImageCollectionItem::setName(const QString &name)
{
    // Renaming does not call changed(), since names play no part in the cached pixmaps.
    m_name = name;
}

QString TPngImageCollectionItem::displayName() const
{
    // Falls back to the class name when the name is blank.
    return m_name.isEmpty() ? QStringLiteral("TPngImageCollectionItem") : m_name;
}

void TPngImageCollectionItem::setBackground(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    changed();
}

void TPngImageCollectionItem::assign(const TPngImageCollectionItem &other)
{
    m_png = other.m_png;
    m_hasPng = other.m_hasPng;
    m_background = other.m_background;
    m_name = other.m_name;
    changed();
}

int TPngImageCollectionItem::index() const
{
    // A linear search of the collection; an item outside any collection gives -1.
    return m_collection ? m_collection->indexOf(this) : -1;
}

void TPngImageCollectionItem::changed()
{
    if (m_collection)
        m_collection->itemChanged();
}

// --- TPngImageCollectionItems ---

TPngImageCollectionItem *TPngImageCollectionItems::Add(bool withPng)
{
    // The new item is named after the count before adding, for example PngImage3 when three items
    // exist. itemChanged then rebuilds the owner's caches unless it is locked.
    m_items.push_back(std::make_unique<TPngImageCollectionItem>(this, count(), withPng));
    itemChanged();
    return m_items.back().get();
}

TPngImageCollectionItem *TPngImageCollectionItems::Insert(int index)
{
    // An index equal to count() appends; any other out-of-range index gives null and adds nothing.
    if (index < 0 || index > count())
        return nullptr;
    auto item = std::make_unique<TPngImageCollectionItem>(this, index);
    TPngImageCollectionItem *raw = item.get();
    m_items.insert(m_items.begin() + index, std::move(item));
    itemChanged();
    return raw;
}

TPngImageCollectionItem *TPngImageCollectionItems::Items(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[size_t(index)].get();
}

// clear, remove and move report no change, so their callers keep the owner's caches in step.
void TPngImageCollectionItems::clear()
{
    m_items.clear();
}

void TPngImageCollectionItems::remove(int index)
{
    if (index >= 0 && index < count())
        m_items.erase(m_items.begin() + index);
}

void TPngImageCollectionItems::move(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    // The item is taken out and then put back, so to is its final index: with 5 items, move(1, 3)
    // leaves the moved item at index 3.
    auto item = std::move(m_items[size_t(from)]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(item));
}

void TPngImageCollectionItems::assign(const TPngImageCollectionItems &other)
{
    if (&other == this)
        return;
    // Copies are fresh items owned by this collection, with the same picture, background and name.
    // The owner's bracket closes with one rebuild of its caches.
    if (m_owner)
        m_owner->BeginUpdate();
    m_items.clear();
    for (const auto &item : other.m_items) {
        auto copy = std::make_unique<TPngImageCollectionItem>(this, count());
        copy->m_png = item->m_png;
        copy->m_hasPng = item->m_hasPng;
        copy->m_background = item->m_background;
        copy->m_name = item->m_name;
        m_items.push_back(std::move(copy));
    }
    if (m_owner)
        m_owner->EndUpdate(true);
}

int TPngImageCollectionItems::indexOf(const TPngImageCollectionItem *item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return int(i);
    return -1;
}

void TPngImageCollectionItems::itemChanged()
{
    // A collection without an owner has no caches to rebuild.
    if (m_owner)
        m_owner->CopyPngs();
}

// --- TPngImageList ---

TPngImageList::TPngImageList(QObject *parent) : QObject(parent), m_items(this)
{
}

TPngImageList::~TPngImageList() = default;

void TPngImageList::setPngImages(const TPngImageCollectionItems &items)
{
    m_items.assign(items);
    signalChange();
}

void TPngImageList::setWidth(int width)
{
    // A non-positive size is ignored; any new size drops every item and both caches.
    if (width == m_width || width <= 0)
        return;
    m_width = width;
    Clear();
}

void TPngImageList::setHeight(int height)
{
    if (height == m_height || height <= 0)
        return;
    m_height = height;
    Clear();
}

void TPngImageList::setEnabledImages(bool enabled)
{
    if (enabled == m_enabledImages)
        return;
    m_enabledImages = enabled;
    // The enabled flag and the options decide how pixmaps are made, so the caches are rebuilt.
    CopyPngs();
}

void TPngImageList::setPngOptions(TPngOptions options)
{
    if (options == m_options)
        return;
    m_options = options;
    CopyPngs();
}

void TPngImageList::BeginUpdate()
{
    ++m_lock;
}

void TPngImageList::EndUpdate(bool rebuild)
{
    // The count never drops below zero, and the rebuild runs only when the last bracket closes and
    // asks for it. For example, AddPng opens at 1, newItem nests at 2 and closes with false back
    // to 1, then AddPng's own close reaches 0 and rebuilds.
    if (m_lock > 0)
        --m_lock;
    if (m_lock == 0 && rebuild)
        CopyPngs();
}

QPixmap TPngImageList::readyPixmap(const TPngImageCollectionItem &item) const
{
    // An item without a picture keeps its place with an empty image, so
    // that the indexes of the items after it still match.
    if (!item.hasPicture()) {
        QPixmap empty(m_width, m_height);
        empty.fill(Qt::transparent);
        return empty;
    }
    // With images enabled or no options set, the ready pixmap is drawn on the item's background;
    // otherwise the ready cache holds the disabled look as well.
    if (m_enabledImages || !m_options)
        return PngFunctions::PngToIcon(item.PngImage(), item.Background());
    return disabledPixmap(item);
}

QPixmap TPngImageList::disabledPixmap(const TPngImageCollectionItem &item) const
{
    if (!item.hasPicture()) {
        QPixmap empty(m_width, m_height);
        empty.fill(Qt::transparent);
        return empty;
    }
    // Works on a copy so that the stored picture keeps its colours; when both flags are set,
    // blending runs before grayscale.
    TPNGObject copy = item.PngImage();
    if (m_options & pngBlendOnDisabled)
        PngFunctions::MakeImageBlended(copy, 127);
    if (m_options & pngGrayscaleOnDisabled)
        PngFunctions::MakeImageGrayscale(copy, 255);
    return PngFunctions::PngToIcon(copy);
}

void TPngImageList::CopyPngs()
{
    // Inside an update nothing is rebuilt, and the closing EndUpdate(true) does it instead.
    // Otherwise both caches are made again from every item, ending with one entry per item.
    if (m_lock > 0)
        return;
    m_ready.clear();
    m_disabled.clear();
    for (int i = 0; i < m_items.count(); ++i) {
        const TPngImageCollectionItem &item = *m_items.Items(i);
        m_ready.append(readyPixmap(item));
        m_disabled.append(disabledPixmap(item));
    }
}

void TPngImageList::signalChange()
{
    emit Change();
}

TPngImageCollectionItem *TPngImageList::newItem(int index, const TPNGObject &png)
{
    BeginUpdate();
    // Appends when index equals the count and inserts otherwise; an out-of-range index yields
    // null. The bracket stops the collection's own change reports from rebuilding the caches.
    TPngImageCollectionItem *item = index == m_items.count() ? m_items.Add(true) : m_items.Insert(index);
    if (item)
        item->setPngImage(png);
    EndUpdate(false);
    return item;
}

int TPngImageList::AddPng(const TPNGObject &png, const QString &name)
{
    // An empty picture adds nothing and gives -1.
    if (png.isEmpty())
        return -1;
    BeginUpdate();
    TPngImageCollectionItem *item = newItem(m_items.count(), png);
    if (!name.isEmpty())
        item->setName(name);
    signalChange();
    EndUpdate(true);
    // The index is looked up once the bracket has closed; it is the last position.
    return item->index();
}

int TPngImageList::Add(const QImage &image, const QImage &mask)
{
    TPNGObject png;
    if (image.isNull() || !PngFunctions::CreatePNG(image, mask, png, false))
        return -1;
    return AddPng(png);
}

int TPngImageList::AddIcon(const QIcon &icon)
{
    TPNGObject png;
    // The icon is converted at the list's width and height.
    if (!PngFunctions::ConvertToPNG(icon, png, QSize(m_width, m_height)))
        return -1;
    return AddPng(png);
}

int TPngImageList::AddImage(const TPngImageList &source, int index)
{
    TPNGObject png;
    if (!PngFunctions::CopyImageFromImageList(png, source, index))
        return -1;
    return AddPng(png);
}

void TPngImageList::AddImages(const TPngImageList &source)
{
    // Adding a list to itself is refused. Pictures the source cannot give are skipped, so indexes
    // here can differ from the source's.
    if (&source == this)
        return;
    BeginUpdate();
    for (int i = 0; i < source.Count(); ++i) {
        TPNGObject png;
        if (PngFunctions::CopyImageFromImageList(png, source, i))
            newItem(m_items.count(), png);
    }
    signalChange();
    EndUpdate(true);
}

int TPngImageList::AddMasked(const QImage &image, QRgb maskColor)
{
    TPNGObject png;
    if (!PngFunctions::CreatePNGMasked(image, maskColor, png))
        return -1;
    return AddPng(png);
}

void TPngImageList::Clear()
{
    BeginUpdate();
    m_items.clear();
    // Clear empties the caches itself and so closes without a rebuild.
    m_ready.clear();
    m_disabled.clear();
    signalChange();
    EndUpdate(false);
}

void TPngImageList::Delete(int index)
{
    if (index < 0 || index >= m_items.count())
        return;
    BeginUpdate();
    m_items.remove(index);
    // The caches are patched rather than rebuilt, and only when they reach that index.
    if (index < m_ready.size()) {
        m_ready.removeAt(index);
        m_disabled.removeAt(index);
    }
    signalChange();
    EndUpdate(false);
}

namespace {

void insertAt(QList<QPixmap> &list, int index, const QPixmap &pixmap)
{
    // Clamped, so an insert past the end of a shorter cache appends.
    list.insert(qBound(0, index, int(list.size())), pixmap);
}

} // namespace

void TPngImageList::Insert(int index, const QImage &image, const QImage &mask)
{
    TPNGObject png;
    if (index < 0 || index > m_items.count() || !PngFunctions::CreatePNG(image, mask, png, false))
        return;
    BeginUpdate();
    // newItem closes its own bracket inside this one, so nothing is rebuilt and the two pixmaps
    // are inserted by hand at the same index.
    TPngImageCollectionItem *item = newItem(index, png);
    insertAt(m_ready, index, readyPixmap(*item));
    insertAt(m_disabled, index, disabledPixmap(*item));
    signalChange();
    EndUpdate(false);
}

void TPngImageList::InsertIcon(int index, const QIcon &icon)
{
    TPNGObject png;
    if (index < 0 || index > m_items.count() || !PngFunctions::ConvertToPNG(icon, png, QSize(m_width, m_height)))
        return;
    BeginUpdate();
    TPngImageCollectionItem *item = newItem(index, png);
    insertAt(m_ready, index, readyPixmap(*item));
    insertAt(m_disabled, index, disabledPixmap(*item));
    signalChange();
    EndUpdate(false);
}

void TPngImageList::InsertMasked(int index, const QImage &image, QRgb maskColor)
{
    TPNGObject png;
    if (index < 0 || index > m_items.count() || !PngFunctions::CreatePNGMasked(image, maskColor, png))
        return;
    BeginUpdate();
    TPngImageCollectionItem *item = newItem(index, png);
    insertAt(m_ready, index, readyPixmap(*item));
    insertAt(m_disabled, index, disabledPixmap(*item));
    signalChange();
    EndUpdate(false);
}

void TPngImageList::Move(int curIndex, int newIndex)
{
    const int count = m_items.count();
    if (curIndex < 0 || curIndex >= count || newIndex < 0 || newIndex >= count || curIndex == newIndex)
        return;
    BeginUpdate();
    m_items.move(curIndex, newIndex);
    // Both caches move in step with the items when both indexes fall within them.
    if (curIndex < m_ready.size() && newIndex < m_ready.size()) {
        m_ready.move(curIndex, newIndex);
        m_disabled.move(curIndex, newIndex);
    }
    signalChange();
    EndUpdate(false);
}

namespace {

template <typename Convert> void replaceItem(TPngImageList &list, int index, Convert convert)
{
    // An unknown index or a failed conversion leaves the item as it was. The bracket keeps
    // setPngImage from rebuilding every cache.
    TPngImageCollectionItem *item = list.PngImages().Items(index);
    TPNGObject png;
    if (!item || !convert(png))
        return;
    list.BeginUpdate();
    item->setPngImage(png);
    list.EndUpdate(false);
}

} // namespace

void TPngImageList::Replace(int index, const QImage &image, const QImage &mask)
{
    replaceItem(*this, index, [&](TPNGObject &png) { return PngFunctions::CreatePNG(image, mask, png, false); });
    // The cached pair at index is made again from the item as it now stands, and Change is emitted
    // whether or not the picture was replaced.
    if (index >= 0 && index < m_ready.size() && index < m_items.count()) {
        m_ready[index] = readyPixmap(*m_items.Items(index));
        m_disabled[index] = disabledPixmap(*m_items.Items(index));
    }
    signalChange();
}

void TPngImageList::ReplaceIcon(int index, const QIcon &icon)
{
    replaceItem(*this, index,
                [&](TPNGObject &png) { return PngFunctions::ConvertToPNG(icon, png, QSize(m_width, m_height)); });
    if (index >= 0 && index < m_ready.size() && index < m_items.count()) {
        m_ready[index] = readyPixmap(*m_items.Items(index));
        m_disabled[index] = disabledPixmap(*m_items.Items(index));
    }
    signalChange();
}

void TPngImageList::ReplaceMasked(int index, const QImage &newImage, QRgb maskColor)
{
    replaceItem(*this, index, [&](TPNGObject &png) { return PngFunctions::CreatePNGMasked(newImage, maskColor, png); });
    if (index >= 0 && index < m_ready.size() && index < m_items.count()) {
        m_ready[index] = readyPixmap(*m_items.Items(index));
        m_disabled[index] = disabledPixmap(*m_items.Items(index));
    }
    signalChange();
}

void TPngImageList::DoDraw(int index, QPainter &painter, int x, int y, bool enabled) const
{
    const TPngImageCollectionItem *item = m_items.Items(index);
    if (!item || !item->hasPicture())
        return;
    // Draws straight from the item's picture, not from the caches, into a rectangle of the list's
    // size; the options apply only when drawing disabled.
    PngFunctions::DrawPNG(item->PngImage(), painter, QRect(x, y, m_width, m_height),
                          enabled ? TPngOptions() : m_options);
}

QPixmap TPngImageList::image(int index) const
{
    // An index out of range gives a null pixmap.
    return m_ready.value(index);
}

QIcon TPngImageList::icon(int index) const
{
    // The icon carries both looks, so widgets switch to the disabled one themselves.
    if (index < 0 || index >= m_ready.size())
        return {};
    QIcon icon;
    icon.addPixmap(m_ready.at(index), QIcon::Normal);
    icon.addPixmap(m_disabled.at(index), QIcon::Disabled);
    return icon;
}

bool TPngImageList::loadManifest(const QString &path, QString *error)
{
    // Any failure leaves the list empty and without commands, and the message goes to error when
    // one is given.
    auto fail = [&](const QString &message) {
        Clear();
        m_commands.clear();
        if (error)
            *error = message;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Liste d'images illisible : %1").arg(path));
    // Picture names are read relative to the manifest's folder.
    const QString folder = QFileInfo(path).path();
    BeginUpdate();
    Clear();
    m_commands.clear();
    int lineNumber = 0;
    // The manifest is ours and small; the bound keeps a damaged one from
    // reading without end.
    while (!file.atEnd() && lineNumber < 10000) {
        ++lineNumber;
        // Fields are parted by runs of white space.
        const QString line = QString::fromUtf8(file.readLine()).simplified();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Each line holds the index, then the picture's file name, then any number of command
        // names.
        const QStringList fields = line.split(QLatin1Char(' '));
        bool ok = false;
        const int index = fields.value(0).toInt(&ok);
        // Indexes must run 0, 1, 2 in order, matching the items added so far; a manifest whose
        // first entry is 1 fails at that line.
        if (!ok || fields.size() < 2 || index != m_items.count()) {
            // Closed before fail() so that the lock count returns to where it stood before the
            // load.
            EndUpdate(false);
            return fail(QStringLiteral("Liste d'images : ligne %1 incorrecte.").arg(lineNumber));
        }
        const QString name = fields.at(1);
        QFile picture(folder + QLatin1Char('/') + name);
        TPNGObject png;
        QString why;
        // A name holding '..', a file that cannot be opened, one over 1 MiB, or one the PNG reader
        // rejects stops the load; why carries the reader's reason.
        if (name.contains(QLatin1String("..")) || !picture.open(QIODevice::ReadOnly) || picture.size() > 1024 * 1024 ||
            !png.loadFromData(picture.readAll(), &why)) {
            EndUpdate(false);
            return fail(QStringLiteral("Image %1 (%2) : %3")
                            .arg(index)
                            .arg(name, why.isEmpty() ? QStringLiteral("illisible") : why));
        }
        // newItem cannot give null here, since index equals the count. The item is named after the
        // file without its last extension.
        newItem(index, png)->setName(QFileInfo(name).completeBaseName());
        // m_commands stays aligned with the items: entry i holds the fields after the file name on
        // item i's line.
        m_commands.append(fields.mid(2));
    }
    signalChange();
    EndUpdate(true);
    return true;
}

QStringList TPngImageList::commands(int index) const
{
    // An index with no manifest line gives an empty list.
    return m_commands.value(index);
}

namespace {

// The objects under parent in the order findChild() meets them: a parent's
// children, then each child's own in turn.
void inLookupOrder(const QObject *parent, QObjectList &out)
{
    const QObjectList &children = parent->children();
    out += children;
    for (const QObject *child : children)
        inLookupOrder(child, out);
}

// For each name, the object of that type findChild() would give.
template <class T> QHash<QString, T *> firstByName(const QObjectList &objects)
{
    QHash<QString, T *> found;
    for (QObject *object : objects) {
        auto *t = qobject_cast<T *>(object);
        if (t && !found.contains(object->objectName()))
            found.insert(object->objectName(), t);
    }
    return found;
}

} // namespace

void TPngImageList::applyTo(QWidget *window) const
{
    if (!window)
        return;
    // A command written as Window.name applies only in the window with that object name, while one
    // without a dot applies in any window. For example, Main.save reaches the object save only in
    // a window named Main.
    const QString windowName = window->objectName();
    const QSize size(m_width, m_height);
    // One walk of the window for all the names, rather than one for each.
    QObjectList objects;
    inLookupOrder(window, objects);
    const QHash<QString, QAction *> actions = firstByName<QAction>(objects);
    const QHash<QString, QMenu *> menus = firstByName<QMenu>(objects);
    const QHash<QString, QAbstractButton *> buttons = firstByName<QAbstractButton>(objects);
    for (int index = 0; index < m_commands.size(); ++index) {
        // One name can reach an action, a menu and a button at once, and each takes the same icon.
        for (QString name : m_commands.at(index)) {
            const qsizetype dot = name.indexOf(QLatin1Char('.'));
            if (dot >= 0) {
                if (name.left(dot) != windowName)
                    continue;
                name = name.mid(dot + 1);
            }
            const QIcon picture = icon(index);
            if (QAction *action = actions.value(name))
                action->setIcon(picture);
            if (QMenu *menu = menus.value(name))
                menu->setIcon(picture);
            if (QAbstractButton *button = buttons.value(name)) {
                button->setIcon(picture);
                // Buttons also take the list's size as their icon size, and tool buttons are set
                // to show only the icon.
                button->setIconSize(size);
                if (auto *tool = qobject_cast<QToolButton *>(button))
                    tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
            }
        }
    }
}

namespace PngFunctions {

bool CopyImageFromImageList(TPNGObject &png, const TPngImageList &list, int index)
{
    const TPngImageCollectionItem *item = list.PngImages().Items(index);
    // Fails for an index outside the list or an item with no picture; otherwise png receives the
    // item's picture.
    if (!item || !item->hasPicture())
        return false;
    png = item->PngImage();
    return true;
}

} // namespace PngFunctions
