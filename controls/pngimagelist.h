#pragma once

#include "imageformats/pngfunctions.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QWidget;
class TPngImageList;
class TPngImageCollectionItems;

// One picture of the list, with its name and background colour.
class TPngImageCollectionItem
{
public:
    explicit TPngImageCollectionItem(TPngImageCollectionItems *collection, int index, bool withPng = true);

    const TPNGObject &PngImage() const { return m_png; }
    void setPngImage(const TPNGObject &png);
    QString Name() const { return m_name; }
    void setName(const QString &name);
    // The name, or the stock display name when it is empty.
    QString displayName() const;
    QColor Background() const { return m_background; }
    void setBackground(const QColor &color);
    // Copies the picture, the background and the name.
    void assign(const TPngImageCollectionItem &other);
    int index() const;
    // Whether the item holds a picture (an item may exist without one).
    bool hasPicture() const { return m_hasPng && !m_png.isEmpty(); }

private:
    friend class TPngImageCollectionItems;
    void changed();
    TPngImageCollectionItems *m_collection;
    TPNGObject m_png;
    bool m_hasPng;
    QString m_name;
    QColor m_background;
};

// The items of a list, in order; any change rebuilds the owner's images.
class TPngImageCollectionItems
{
public:
    explicit TPngImageCollectionItems(TPngImageList *owner) : m_owner(owner) {}

    TPngImageCollectionItem *Add(bool withPng = true);
    // A new item at index (0..count); nullptr out of range.
    TPngImageCollectionItem *Insert(int index);
    // nullptr when index is out of range.
    TPngImageCollectionItem *Items(int index) const;
    int count() const { return int(m_items.size()); }
    void clear();
    void remove(int index);
    void move(int from, int to);
    // Copies the other collection's items, then rebuilds the owner's images.
    void assign(const TPngImageCollectionItems &other);
    int indexOf(const TPngImageCollectionItem *item) const;
    TPngImageList *owner() const { return m_owner; }

private:
    friend class TPngImageCollectionItem;
    void itemChanged();
    TPngImageList *m_owner;
    std::vector<std::unique_ptr<TPngImageCollectionItem>> m_items;
};

// A list of PNG pictures with full alpha that toolbars and menus draw from:
// the items hold the pictures, and the list keeps a ready pixmap per item
// (the enabled look and, for Qt's disabled mode, the disabled look of
// PngOptions). Pictures come from PNG data read by TPNGObject.
class TPngImageList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(int Height READ Height WRITE setHeight)
    Q_PROPERTY(bool EnabledImages READ EnabledImages WRITE setEnabledImages)
public:
    explicit TPngImageList(QObject *parent = nullptr);
    ~TPngImageList() override;

    TPngImageCollectionItems &PngImages() { return m_items; }
    const TPngImageCollectionItems &PngImages() const { return m_items; }
    // Copies another collection's items and signals a change.
    void setPngImages(const TPngImageCollectionItems &items);
    int Count() const { return m_items.count(); }

    // The stock image size; changing it clears every image.
    int Width() const { return m_width; }
    void setWidth(int width);
    int Height() const { return m_height; }
    void setHeight(int height);
    bool EnabledImages() const { return m_enabledImages; }
    void setEnabledImages(bool enabled);
    TPngOptions PngOptions() const { return m_options; }
    void setPngOptions(TPngOptions options);

    void BeginUpdate();
    // Back at lock 0 with rebuild, CopyPngs runs.
    void EndUpdate(bool rebuild = true);
    // Rebuilds the ready pixmaps from the items (not while locked).
    void CopyPngs();

    // The list operations. A null image adds or replaces nothing (-1); an
    // index out of range changes nothing.
    int Add(const QImage &image, const QImage &mask);
    int AddIcon(const QIcon &icon);
    int AddImage(const TPngImageList &source, int index);
    void AddImages(const TPngImageList &source);
    int AddMasked(const QImage &image, QRgb maskColor);
    // Appends a picture as it is (what the form's item data does).
    int AddPng(const TPNGObject &png, const QString &name = QString());
    void Clear();
    void Delete(int index);
    void Insert(int index, const QImage &image, const QImage &mask);
    void InsertIcon(int index, const QIcon &icon);
    void InsertMasked(int index, const QImage &image, QRgb maskColor);
    void Move(int curIndex, int newIndex);
    void Replace(int index, const QImage &image, const QImage &mask);
    void ReplaceIcon(int index, const QIcon &icon);
    void ReplaceMasked(int index, const QImage &newImage, QRgb maskColor);

    // Draws item index at (x, y), Width x Height: plain when enabled, with
    // PngOptions otherwise; a missing item draws nothing.
    void DoDraw(int index, QPainter &painter, int x, int y, bool enabled) const;
    // The ready pixmap of an image (empty when out of range) and the icon a
    // toolbar or menu takes: that pixmap, with the disabled look for Qt's
    // disabled mode.
    QPixmap image(int index) const;
    QIcon icon(int index) const;

    // Fills the list from a manifest: one line per image, "index file
    // objectName...", '#' lines are comments, files beside the manifest.
    // False with *error when a line or a picture cannot be read (the list is
    // then empty).
    bool loadManifest(const QString &path, QString *error = nullptr);
    // The object names the manifest binds to image index (empty when none).
    QStringList commands(int index) const;
    // Gives the buttons and actions of window that the manifest names their
    // icon (tool buttons then show the image alone). Names written
    // "Window.object" belong to the window whose object name is Window.
    void applyTo(QWidget *window) const;

signals:
    void Change();

private:
    friend class TPngImageCollectionItems;
    void signalChange();
    QPixmap readyPixmap(const TPngImageCollectionItem &item) const;
    QPixmap disabledPixmap(const TPngImageCollectionItem &item) const;
    TPngImageCollectionItem *newItem(int index, const TPNGObject &png);

    TPngImageCollectionItems m_items;
    int m_width = 16;
    int m_height = 16;
    bool m_enabledImages = true;
    TPngOptions m_options = pngBlendOnDisabled;
    int m_lock = 0;
    QList<QPixmap> m_ready;
    QList<QPixmap> m_disabled;
    QList<QStringList> m_commands;
};

namespace PngFunctions {
// A copy of item index's picture; false (png untouched) when there is none.
bool CopyImageFromImageList(TPNGObject &png, const TPngImageList &list, int index);
} // namespace PngFunctions
