#pragma once

// Animated cursors: the RIFF "ACON" file read and written by our own code,
// its frames kept as icons (our own icon and cursor resource decoder) with
// hot spots, display rates and display sequence, stepped on a timer and
// drawn at their real size.

#include "imageformats/wkgraphic.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QTimer;

// An icon as the kit keeps it: the resource file (icon format) and the one
// image of it shown at real size.
class TWkIcon
{
public:
    // Reads an icon resource file (type 1) and picks the image a true-colour
    // display shows; an empty icon when it holds none that can be read.
    static TWkIcon fromResource(const QByteArray &resource);

    bool isEmpty() const { return m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const QImage &image() const { return m_image; }
    const QByteArray &resource() const { return m_resource; }

private:
    QByteArray m_resource;
    QImage m_image;
};

namespace Wk {
// One-image icon (type 1) or cursor (type 2) resource of an image at 1, 4,
// 8, 24 or 32 bits, the mask taken from its alpha channel.
QByteArray makeIconResource(const QImage &image, int bits, bool cursor = false, QPoint hotSpot = {});
// The directory entries an icon resource holds: at most its count, and none
// past the start of its first image.
int iconEntryCount(const QByteArray &resource);
// The image a display of that many colours (0: true colour) picks from an
// icon resource, by the entries' colour counts; -1 when none.
int chooseIconEntry(const QByteArray &resource, int displayColors);
// Real-size icon drawing: the image at its own size at (x, y).
void DrawNaturalSizeIcon(QPainter &canvas, const TWkIcon &icon, int x, int y);
QSize NaturalIconSize(const TWkIcon &icon);
} // namespace Wk

class TWkIconFrame
{
public:
    explicit TWkIconFrame(quint32 rate = 0) : JiffRate(rate) {}
    void Assign(const TWkIconFrame &source);

    std::shared_ptr<const TWkIcon> Icon;
    bool IsIcon = true;
    QPoint HotSpot;
    quint32 JiffRate = 0; // 1/60 s
};

// The 36-byte "anih" record.
struct TAniHeader
{
    quint32 cbSize = 0;
    quint32 nFrames = 0;
    quint32 nSteps = 0;
    quint32 iWidth = 0;
    quint32 iHeight = 0;
    quint32 iBitCount = 0;
    quint32 nPlanes = 0;
    quint32 iDispRate = 0;
    quint32 bfAttributes = 0;
    bool operator==(const TAniHeader &) const = default;
};

class TWkAni : public TWkGraphic
{
    Q_OBJECT
public:
    explicit TWkAni(QObject *parent = nullptr);
    ~TWkAni() override;

    TAniHeader AniHeader;
    QString Title;
    QString Artist;

    // Empties the animation; reports a change when there were frames.
    void Clear();
    int IconCount() const { return int(m_icons.size()); }
    const TWkIconFrame &frame(int i) const { return *m_icons.at(std::size_t(i)); }
    std::shared_ptr<const TWkIcon> Icons(int i) const;
    // Frames the writer and tests build by hand.
    void addFrame(const TWkIconFrame &frame);
    int StepCount() const { return m_stepCount; }
    void setSteps(const QList<quint32> &rates, const QList<quint32> &sequence);
    // Step s's frame with its rate; nullptr out of range. A sequence entry
    // naming no frame throws EListError.
    const TWkIconFrame *Steps(int s);
    int StepIndex() const { return m_stepIndex; }
    void setStepIndex(int value);
    const QList<quint32> &Rates() const { return m_rates; }
    const QList<quint32> &Sequence() const { return m_sequence; }
    quint16 ColorCount() const { return m_colorCount; }
    bool Animated() const;
    void setAnimated(bool value);
    QTimer *timer() const { return m_timer; }

    void Assign(const TWkAni *source);
    // The current step's icon; empty when there are no steps.
    TWkIcon toIcon();
    // Every step side by side (or one under the other) on the background,
    // with its colours reduced to the larger of ColorCount and 16.
    TWkBitmap FilmStrip(Qt::Orientation layout, const QColor &background, bool reduce = true);

    bool isEmpty() const override { return m_stepCount == 0; }
    int width() const override;
    int height() const override;
    void setWidth(int value) override;
    void setHeight(int value) override;
    bool transparent() const { return true; }
    void Draw(QPainter &canvas, const QRect &rect) override;
    void LoadFromStream(const QByteArray &bytes) override;
    QByteArray SaveToStream() override;
    // Animated cursors have no clipboard form: both throw.
    void LoadFromClipboardFormat();
    void SaveToClipboardFormat();

public slots:
    // Shows the next step and waits its rate.
    void TimerStep();

private:
    void clearAll();
    void read(const QByteArray &data);
    bool readIconChunk(const QByteArray &data, TWkIconFrame &frame);

    std::vector<std::unique_ptr<TWkIconFrame>> m_icons;
    quint16 m_colorCount = 0;
    int m_stepIndex = -1;
    QList<quint32> m_rates;
    QList<quint32> m_sequence;
    int m_stepCount = 0;
    TWkIconFrame m_stepFrame;
    QTimer *m_timer = nullptr;
};
