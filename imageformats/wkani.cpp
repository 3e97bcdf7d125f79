/*
 * Reads, builds and writes icon and cursor resources and animated-cursor RIFF files, and plays the
 * animation. A resource is a 6-byte header and 16-byte directory entries followed by bitmap or PNG
 * images. The helpers check each offset against the buffer, and TWkIcon::fromResource keeps the
 * bytes and decodes one chosen image. TWkAni holds frames, an optional rate list and an optional
 * sequence; a step maps through the sequence to a frame, and the timer advances the step and
 * re-times itself from that step's rate. read and SaveToStream convert between these and the
 * chunks of a RIFF "ACON" file.
 */
#include "imageformats/wkani.h"

#include "imageformats/wkbytes.h"
#include "imageformats/wkkitutils.h"
#include "platform/textcodec.h"

#include <QPainter>
#include <QTimer>
#include <QtEndian>

#include <limits>

namespace {
const QString noResize = QStringLiteral("Impossible de modifier la taille d'une icône");
const QString noClipboard = QStringLiteral("Le Presse-papiers ne supporte pas les icônes");
const QString invalidImage = QStringLiteral("Image non valide");

using namespace WkBytes;

// RIFF chunk data is padded to an even length: 5 gives 6 and 6 stays 6. The result is 64-bit, so a
// length near the 32-bit limit does not wrap.
qint64 padded(quint32 length)
{
    return qint64(length) + (length & 1);
}

// At least 24 bytes are required so that a caller can read the width and height stored at bytes 16
// and 20.
bool isPng(const QByteArray &b, qsizetype at, qsizetype size)
{
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    return size >= 24 && memcmp(b.constData() + at, signature, 8) == 0;
}

// One image of an icon resource: a bitmap twice as high as the icon, colour
// rows then a 1-bit mask, or (newer files) a PNG.
QImage decodeIconImage(const QByteArray &resource, qsizetype at, qsizetype size)
{
    // A span that starts or runs past the resource is refused. Comparing size with resource.size()
    // - at avoids overflowing at + size.
    if (at < 0 || size <= 0 || at > resource.size() || size > resource.size() - at)
        return {};
    const QByteArray data = resource.mid(at, size);
    if (isPng(data, 0, data.size())) {
        // The PNG's width and height sit big-endian at bytes 16 and 20, inside its header chunk.
        // They are checked before decoding, so an oversized picture is refused without being
        // decoded.
        const quint32 w = qFromBigEndian<quint32>(data.constData() + 16);
        const quint32 h = qFromBigEndian<quint32>(data.constData() + 20);
        if (!Wk::sizeAcceptable(w, h) || w > 1024 || h > 1024)
            return {};
        QImage image;
        image.loadFromData(data, "PNG");
        return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
    }
    // A bitmap image needs a header of at least 40 bytes, and its first field, the header's own
    // size, must be at least 40.
    if (data.size() < 40 || u32(data, 0) < 40)
        return {};
    const qint32 width = qint32(u32(data, 4));
    const qint32 doubled = qint32(u32(data, 8));
    const int bits = u16(data, 14);
    // The stored height counts colour rows and mask rows together, so 64 means a 32-row icon.
    // Widths over 1024 and stored heights over 2048 are refused.
    if (width <= 0 || doubled < 2 || width > 1024 || doubled > 2048)
        return {};
    const int height = doubled / 2;
    TWkBitmap colour;
    try {
        // A decoding error gives an empty image instead of propagating.
        colour = Wk::readDib(data, 0, width, height);
    } catch (const EWkGraphicError &) {
        return {};
    }
    QImage image = colour.image().convertToFormat(QImage::Format_ARGB32);
    // A 32-bit image whose colour rows carry alpha keeps that alpha and ignores the mask.
    const bool hasAlpha = bits == 32 && colour.image().hasAlphaChannel();
    // The mask follows the colour rows.
    const quint32 headerSize = u32(data, 0);
    qsizetype maskAt = qsizetype(headerSize);
    // For a 32x32 4-bit image: 40 header bytes plus 16 palette entries of 4 bytes gives 104.
    // Colour rows of (32 x 4 + 31) / 32 x 4 = 16 bytes over 32 rows add 512, so the mask starts at
    // 616 with 4-byte rows. A used-colour count of zero, or one above 2^bits, means the full
    // palette.
    if (bits <= 8) {
        const quint32 used = u32(data, 32);
        const quint32 maxColors = 1u << bits;
        maskAt += qsizetype(used == 0 || used > maxColors ? maxColors : used) * 4;
    }
    maskAt += ((qsizetype(width) * bits + 31) / 32) * 4 * height;
    const qsizetype maskStride = ((qsizetype(width) + 31) / 32) * 4;
    // The mask is applied only when all of its rows fit inside the data; otherwise the colour
    // image comes back unmasked.
    if (!hasAlpha && maskAt + maskStride * height <= data.size()) {
        for (int row = 0; row < height; ++row) {
            const uchar *m = reinterpret_cast<const uchar *>(data.constData() + maskAt + row * maskStride);
            // Rows are stored bottom-up, so mask row 0 is the image's last line. Each set bit,
            // most significant first, makes its pixel fully transparent.
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(height - 1 - row));
            for (int x = 0; x < width; ++x)
                if ((m[x / 8] >> (7 - (x & 7))) & 1)
                    line[x] = 0;
        }
    }
    return image;
}
} // namespace

int Wk::iconEntryCount(const QByteArray &resource)
{
    if (resource.size() < 6)
        return 0;
    // A damaged count may claim more entries than there are: the directory
    // ends where the first of its images begins, and an entry whose image
    // would begin inside the directory is none.
    const int count = u16(resource, 4);
    qint64 directoryEnd = resource.size();
    int n = 0;
    while (n < count) {
        // For a count of 3 whose first image starts at byte 38: entry 0 (6 to 22) and entry 1 (22
        // to 38) fit. Entry 2 would end at 54, past the directory end of 38, so the result is 2.
        const qint64 e = 6 + 16 * qint64(n);
        if (e + 16 > directoryEnd)
            break;
        const qint64 image = u32(resource, e + 12);
        // An image offset that falls before the end of its own entry also stops the walk.
        if (image < e + 16)
            break;
        directoryEnd = qMin(directoryEnd, image);
        ++n;
    }
    return n;
}

namespace {
// Each entry's colour count is the 16-bit value at byte 2 of that entry. The first exact match
// with displayColors wins. Otherwise the first entry at or below displayColors is taken and then
// replaced by any later entry with more colours. With no such entry, entry 0 is used. The result
// is -1 only when there are no entries.
int chooseAmong(const QByteArray &resource, int present, int displayColors)
{
    if (present <= 0)
        return -1;
    const auto colours = [&](int i) { return int(u16(resource, 6 + 16 * i + 2)); };
    for (int i = 0; i < present; ++i)
        if (colours(i) == displayColors)
            return i;
    int candidate = -1;
    for (int i = 0; i < present; ++i) {
        if (candidate < 0) {
            if (colours(i) <= displayColors)
                candidate = i;
        } else if (colours(i) > colours(candidate)) {
            candidate = i;
        }
    }
    return candidate < 0 ? 0 : candidate;
}
} // namespace

int Wk::chooseIconEntry(const QByteArray &resource, int displayColors)
{
    if (resource.size() < 6)
        return -1;
    // The count is limited to the entries that fit after the header, without the image-offset
    // check that iconEntryCount makes.
    return chooseAmong(resource, int(qMin<qsizetype>(u16(resource, 4), (resource.size() - 6) / 16)), displayColors);
}

TWkIcon TWkIcon::fromResource(const QByteArray &resource)
{
    TWkIcon icon;
    icon.m_resource = resource;
    // Only reserved 0 with type 1 is accepted, so cursor resources (type 2) are refused here. A
    // refused resource still keeps its bytes but has an empty image.
    if (resource.size() < 6 || u16(resource, 0) != 0 || u16(resource, 2) != 1)
        return icon;
    // A true-colour display: entries of 0 colours (true colour or 256).
    const int entry = chooseAmong(resource, Wk::iconEntryCount(resource), 0);
    if (entry < 0)
        return icon;
    // Within the chosen entry, the image's size sits at byte 8 and its offset at byte 12.
    const qsizetype e = 6 + 16 * qsizetype(entry);
    icon.m_image = decodeIconImage(resource, qsizetype(u32(resource, e + 12)), qsizetype(u32(resource, e + 8)));
    return icon;
}

QByteArray Wk::makeIconResource(const QImage &source, int bits, bool cursor, QPoint hotSpot)
{
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    // The colour rows as a bitmap file, its file header dropped and its
    // height doubled for the mask that follows.
    QImage colourSource = bits == 32 ? argb : argb.convertToFormat(QImage::Format_RGB32);
    // When 8 bits are asked for, an indexed source is written with its own palette rather than
    // through the RGB32 copy.
    if (bits == 8 && source.format() == QImage::Format_Indexed8)
        colourSource = source;
    // Dropping the 14-byte file header leaves the 40-byte info header first. The height at its
    // byte 8 is doubled because the mask rows follow the colour rows.
    QByteArray dib = writeBmp(colourSource, bits).mid(14);
    qToLittleEndian<quint32>(quint32(2 * h), dib.data() + 8);
    // The mask has 1 bit per pixel in rows padded to 4 bytes and stored bottom-up; a 20-pixel
    // width gives a 4-byte stride. A pixel with alpha under 128 sets its bit and so reads back as
    // transparent.
    const qsizetype maskStride = ((qsizetype(w) + 31) / 32) * 4;
    QByteArray mask(maskStride * h, '\0');
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *m = reinterpret_cast<uchar *>(mask.data()) + (h - 1 - y) * maskStride;
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) < 128)
                m[x / 8] |= uchar(0x80 >> (x & 7));
    }
    // The size at byte 20 counts the bytes after the 40-byte header, minus a palette of 4 << bits
    // bytes at 8 bits or fewer (1024 at 8 bits), plus the mask. It is written before the mask is
    // appended, because dib.size() must not include the mask yet.
    qToLittleEndian<quint32>(quint32(dib.size() - 40 - (bits <= 8 ? 4 << bits : 0) + mask.size()), dib.data() + 20);
    dib.append(mask);
    QByteArray out;
    // Header: reserved 0, type 2 for a cursor or 1 for an icon, then one entry.
    put16(out, 0);
    put16(out, cursor ? 2 : 1);
    put16(out, 1);
    // A side of 256 or more is stored as 0.
    out.append(char(w >= 256 ? 0 : w));
    out.append(char(h >= 256 ? 0 : h));
    // The colour count is 2 or 16 below 8 bits and 0 otherwise.
    out.append(char(bits <= 4 ? 1 << bits : 0));
    out.append(char(0));
    // A cursor entry carries its hot spot where an icon entry carries its planes and bit count.
    if (cursor) {
        put16(out, quint16(hotSpot.x()));
        put16(out, quint16(hotSpot.y()));
    } else {
        put16(out, 1);
        put16(out, quint16(bits));
    }
    put32(out, quint32(dib.size()));
    // The single image starts right after the 6-byte header and the one 16-byte entry, at byte 22.
    put32(out, 6 + 16);
    out.append(dib);
    return out;
}

QSize Wk::NaturalIconSize(const TWkIcon &icon)
{
    // An empty icon reports 32x32, so layout code still gets a cell size.
    return icon.isEmpty() ? QSize(32, 32) : icon.image().size();
}

void Wk::DrawNaturalSizeIcon(QPainter &canvas, const TWkIcon &icon, int x, int y)
{
    if (!icon.isEmpty())
        canvas.drawImage(QPoint(x, y), icon.image());
}

// Icon is a shared pointer, so the copy shares the source's icon rather than duplicating it.
void TWkIconFrame::Assign(const TWkIconFrame &source)
{
    Icon = source.Icon;
    IsIcon = source.IsIcon;
    HotSpot = source.HotSpot;
    JiffRate = source.JiffRate;
}

TWkAni::TWkAni(QObject *parent) : TWkGraphic(parent)
{
    // The timer is owned through its Qt parent and ticks every 100 ms until the first step sets
    // its own rate.
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &TWkAni::TimerStep);
}

TWkAni::~TWkAni() = default;

// Resets every field without signalling. A step index of -1 means no step is shown.
void TWkAni::clearAll()
{
    m_icons.clear();
    m_rates.clear();
    m_sequence.clear();
    m_stepCount = 0;
    Title.clear();
    Artist.clear();
    AniHeader = TAniHeader();
    m_colorCount = 0;
    m_stepIndex = -1;
}

// A signal is sent only when frames existed, so clearing an empty animation stays silent.
void TWkAni::Clear()
{
    if (m_icons.empty())
        return;
    clearAll();
    emit OnChange(this);
}

std::shared_ptr<const TWkIcon> TWkAni::Icons(int i) const
{
    if (i < 0 || i >= IconCount())
        return nullptr;
    return m_icons[std::size_t(i)]->Icon;
}

// The header's frame count tracks the list. Without a sequence each frame is one step, so the step
// count follows the frame count.
void TWkAni::addFrame(const TWkIconFrame &frame)
{
    auto copy = std::make_unique<TWkIconFrame>();
    copy->Assign(frame);
    m_icons.push_back(std::move(copy));
    AniHeader.nFrames = quint32(m_icons.size());
    if (m_sequence.isEmpty())
        m_stepCount = IconCount();
}

// An empty sequence makes every frame a step. A current index now past the end drops back to -1
// without a signal.
void TWkAni::setSteps(const QList<quint32> &rates, const QList<quint32> &sequence)
{
    m_rates = rates;
    m_sequence = sequence;
    m_stepCount = sequence.isEmpty() ? IconCount() : int(sequence.size());
    if (m_stepIndex >= m_stepCount)
        m_stepIndex = -1;
}

// The step is mapped to its frame through the sequence. The returned pointer is a member that each
// call overwrites. A step out of range gives null, and a sequence entry naming no frame throws
// EListError. The rate is the step's own when the rate list reaches it, and the header's default
// otherwise.
const TWkIconFrame *TWkAni::Steps(int s)
{
    if (s < 0 || s >= m_stepCount)
        return nullptr;
    const qint64 index = m_sequence.isEmpty() ? s : qint64(m_sequence[s]);
    if (index < 0 || index >= IconCount())
        throw EListError(qsizetype(index));
    const TWkIconFrame &f = *m_icons[std::size_t(index)];
    m_stepFrame.Icon = f.Icon;
    m_stepFrame.IsIcon = f.IsIcon;
    m_stepFrame.HotSpot = f.HotSpot;
    m_stepFrame.JiffRate = s < m_rates.size() ? m_rates[s] : AniHeader.iDispRate;
    return &m_stepFrame;
}

// Values that are out of range or unchanged are ignored, so OnChange fires only on a real move.
void TWkAni::setStepIndex(int value)
{
    if (value >= 0 && value < m_stepCount && value != m_stepIndex) {
        m_stepIndex = value;
        emit OnChange(this);
    }
}

bool TWkAni::Animated() const
{
    return m_timer->isActive();
}

void TWkAni::setAnimated(bool value)
{
    if (value != Animated()) {
        if (value)
            m_timer->start();
        else
            m_timer->stop();
    }
}

// The timer is stopped so the new interval takes effect when it restarts. The index wraps: with 4
// steps, 3 becomes 0, and from -1 the first tick shows step 0.
void TWkAni::TimerStep()
{
    m_timer->stop();
    if (m_stepCount > 0) {
        setStepIndex((m_stepIndex + 1) % m_stepCount);
        const TWkIconFrame *step = nullptr;
        try {
            step = Steps(m_stepIndex);
        } catch (const EListError &) {
        }
        // Rates are 32-bit jiffies: the product is taken in 64 bits.
        const qint64 ms = step ? qint64(step->JiffRate) * 100 / 6 : 0;
        // A rate is in jiffies of 1/60 s, so 6 jiffies give 6 x 100 / 6 = 100 ms. A zero rate, or
        // a step whose sequence entry names no frame, falls back to 100 ms.
        m_timer->setInterval(ms == 0 ? 100 : int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
    }
    m_timer->start();
}

// Self-assignment does nothing, and a null source leaves the object cleared. Frames are copied
// into new frame objects that share the source's icons. The counts, the step index and the running
// state are taken over before one signal is sent.
void TWkAni::Assign(const TWkAni *source)
{
    if (source == this)
        return;
    Clear();
    if (!source)
        return;
    AniHeader = source->AniHeader;
    Title = source->Title;
    Artist = source->Artist;
    m_colorCount = source->m_colorCount;
    m_rates = source->m_rates;
    m_sequence = source->m_sequence;
    for (const auto &f : source->m_icons) {
        auto copy = std::make_unique<TWkIconFrame>();
        copy->Assign(*f);
        m_icons.push_back(std::move(copy));
    }
    m_stepCount = source->m_stepCount;
    m_stepIndex = source->m_stepIndex;
    setAnimated(source->Animated());
    emit OnChange(this);
}

// Before any step is chosen, step 0 is used. Steps can throw EListError when a sequence entry
// names no frame.
TWkIcon TWkAni::toIcon()
{
    if (m_stepCount < 1)
        return {};
    const TWkIconFrame *step = Steps(qMax(0, m_stepIndex));
    return step && step->Icon ? *step->Icon : TWkIcon();
}

// Lays out every step, not every frame, in one row or column of cells sized from the first frame
// (32x32 when it has no icon). The size is computed in 64 bits and checked before allocation: 1000
// steps of 64 pixels make a 64,000-pixel side. Each step is drawn at its natural size, offset by
// its own icon's size. Reduction keeps at least 16 colours, or more when the frames' palettes were
// larger.
TWkBitmap TWkAni::FilmStrip(Qt::Orientation layout, const QColor &background, bool reduce)
{
    TWkBitmap strip;
    if (m_icons.empty() || m_stepCount < 1)
        return strip;
    const QSize cell = m_icons.front()->Icon ? Wk::NaturalIconSize(*m_icons.front()->Icon) : QSize(32, 32);
    const qint64 w = layout == Qt::Horizontal ? qint64(cell.width()) * m_stepCount : cell.width();
    const qint64 h = layout == Qt::Horizontal ? cell.height() : qint64(cell.height()) * m_stepCount;
    if (!Wk::sizeAcceptable(w, h))
        throw EInvalidGraphic(QStringLiteral("Image bitmap incorrecte"));
    QImage image(int(w), int(h), QImage::Format_RGB32);
    image.fill(background);
    {
        QPainter canvas(&image);
        const int saved = m_stepIndex;
        for (int s = 0; s < m_stepCount; ++s) {
            const TWkIconFrame *step = Steps(s);
            if (step && step->Icon) {
                const QPoint at =
                    layout == Qt::Horizontal ? QPoint(s * step->Icon->width(), 0) : QPoint(0, s * step->Icon->height());
                Wk::DrawNaturalSizeIcon(canvas, *step->Icon, at.x(), at.y());
            }
        }
        m_stepIndex = saved;
    }
    strip.setImage(image, TPixelFormat::pf24bit);
    if (reduce)
        ReduceBitmapColors(strip, qMax<int>(m_colorCount, 16));
    return strip;
}

// The current step's icon; none when the step names no frame.
static std::shared_ptr<const TWkIcon> currentIcon(const TWkAni &ani)
{
    if (ani.StepIndex() < 0 || ani.StepIndex() >= ani.StepCount())
        return nullptr;
    const qint64 index = ani.Sequence().isEmpty() ? ani.StepIndex() : qint64(ani.Sequence()[ani.StepIndex()]);
    // Unlike Steps, this returns null rather than throwing, so width, height and Draw do not throw
    // for a bad sequence entry.
    return index >= 0 && index < ani.IconCount() ? ani.frame(int(index)).Icon : nullptr;
}

int TWkAni::width() const
{
    // Both sizes are 0 when no step is shown.
    const auto icon = currentIcon(*this);
    return icon ? icon->width() : 0;
}

int TWkAni::height() const
{
    const auto icon = currentIcon(*this);
    return icon ? icon->height() : 0;
}

void TWkAni::setWidth(int)
{
    // The size comes from the frames' icons, so both size setters always throw.
    throw EInvalidGraphicOperation(noResize);
}

void TWkAni::setHeight(int)
{
    throw EInvalidGraphicOperation(noResize);
}

void TWkAni::LoadFromClipboardFormat()
{
    throw EInvalidGraphicOperation(noClipboard);
}

void TWkAni::SaveToClipboardFormat()
{
    throw EInvalidGraphicOperation(noClipboard);
}

void TWkAni::Draw(QPainter &canvas, const QRect &rect)
{
    if (m_icons.empty())
        return;
    // Painting never throws: a step naming no frame draws nothing.
    const auto icon = currentIcon(*this);
    if (icon && !icon->isEmpty())
        Wk::DrawNaturalSizeIcon(canvas, *icon, rect.left(), rect.top());
}

void TWkAni::LoadFromStream(const QByteArray &bytes)
{
    // An empty stream leaves the animation unchanged. After a read, step 0 is shown, which sends a
    // signal.
    if (bytes.isEmpty())
        return;
    read(bytes);
    if (m_stepCount > 0)
        setStepIndex(0);
}

bool TWkAni::readIconChunk(const QByteArray &data, TWkIconFrame &frame)
{
    // An icon (type 1) or a cursor (type 2) is accepted. A cursor's type is set to 1 in a copy,
    // because fromResource accepts icons only.
    if (data.size() < 6)
        return false;
    QByteArray copy = data;
    const quint16 type = u16(copy, 2);
    if (type == 1) {
        frame.IsIcon = true;
    } else if (type == 2) {
        frame.IsIcon = false;
        qToLittleEndian<quint16>(1, copy.data() + 2);
    } else {
        return false;
    }
    const int present = Wk::iconEntryCount(copy);
    for (int i = 0; i < present; ++i) {
        const qsizetype e = 6 + 16 * qsizetype(i);
        const quint32 at = u32(copy, e + 12);
        if (qint64(at) + 16 <= copy.size() && !isPng(copy, at, copy.size() - at)) {
            // For bitmap images, the bit count at byte 14 of the image header raises m_colorCount
            // to 2, 16 or 256; deeper images count 0. PNG images are skipped because they have no
            // bitmap header.
            const int bits = u16(copy, qsizetype(at) + 14);
            const quint16 colours = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
            m_colorCount = qMax(m_colorCount, colours);
        }
        // The hot spot comes from bytes 4 and 6 of each entry, and the last entry wins. An icon
        // then gets its image's centre instead, so 32x32 gives (16, 16).
        frame.HotSpot = QPoint(u16(copy, e + 4), u16(copy, e + 6));
    }
    auto icon = std::make_shared<TWkIcon>(TWkIcon::fromResource(copy));
    if (icon->isEmpty())
        return false;
    if (frame.IsIcon)
        frame.HotSpot = QPoint(icon->width() / 2, icon->height() / 2);
    frame.Icon = std::move(icon);
    return true;
}

void TWkAni::read(const QByteArray &data)
{
    const qint64 size = data.size();
    // A stream that is not RIFF with form type ACON throws before anything is cleared.
    if (size < 12 || data.mid(0, 4) != "RIFF" || data.mid(8, 4) != "ACON")
        throw EReadError();
    // Clear signals when frames existed. clearAll then resets the fields that Clear skips when
    // there were none.
    Clear();
    clearAll();
    qint64 pos = 12;
    // Each chunk is a 4-byte id, a 32-bit length and its padded data. The walk stops when fewer
    // than 8 bytes remain.
    while (pos + 8 <= size) {
        const QByteArray id = data.mid(pos, 4);
        const quint32 length = u32(data, pos + 4);
        const qint64 start = pos + 8;
        const qint64 end = start + padded(length);
        if (id == "anih") {
            // A header record shorter than 36 bytes refuses the whole file. A record cut off by
            // the end of the data only ends the walk.
            if (length < 36)
                throw EReadError();
            if (start + 36 > size)
                break;
            quint32 f[9];
            for (int i = 0; i < 9; ++i)
                f[i] = u32(data, start + 4 * i);
            AniHeader = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
            // The header must have flag bit 1 set and at least one frame.
            if (!(AniHeader.bfAttributes & 1) || AniHeader.nFrames == 0)
                throw EReadError();
            // Past a longer record, as every chunk is walked by its length.
            pos = qMax<qint64>(start + 36, end);
        } else if (id == "rate" || id == "seq ") {
            // Only whole 32-bit values are read, so length 10 gives 2. A later chunk of the same
            // id replaces an earlier one, and a sequence sets the step count to its length.
            const qint64 n = length / 4;
            if (start + n * 4 > size)
                break;
            QList<quint32> values;
            values.reserve(n);
            for (qint64 i = 0; i < n; ++i)
                values.append(u32(data, start + 4 * i));
            if (id == "rate") {
                m_rates = values;
            } else {
                m_stepCount = int(n);
                m_sequence = values;
            }
            pos = end;
        } else if (id == "LIST") {
            if (start + 4 > size)
                break;
            const QByteArray type = data.mid(start, 4);
            // remaining counts the padded bytes after the list type. The inner walk ends when
            // fewer than a sub-header's 8 bytes remain or the data runs out.
            qint64 remaining = padded(length) - 4;
            qint64 at = start + 4;
            if (type == "fram" || type == "INFO") {
                while (remaining >= 8 && at + 8 <= size) {
                    const QByteArray sub = data.mid(at, 4);
                    const quint32 subLength = u32(data, at + 4);
                    remaining -= 8;
                    const qint64 subStart = at + 8;
                    if (type == "fram" && sub == "icon") {
                        if (subStart + subLength > size)
                            break;
                        auto frame = std::make_unique<TWkIconFrame>(AniHeader.iDispRate);
                        // A frame that fails to read ends this list's walk; the frames read before
                        // it are kept.
                        if (!readIconChunk(data.mid(subStart, subLength), *frame))
                            break;
                        m_icons.push_back(std::move(frame));
                    } else if (type == "INFO" && (sub == "INAM" || sub == "IART")) {
                        if (remaining < qint64(subLength) || subStart + subLength > size)
                            break;
                        // Text is cut at 255 bytes and at its first NUL.
                        QByteArray text = data.mid(subStart, qMin<qint64>(subLength, 255));
                        const qsizetype zero = text.indexOf('\0');
                        if (zero >= 0)
                            text.truncate(zero);
                        (sub == "INAM" ? Title : Artist) = TextCodec::decode(text).text;
                    }
                    remaining -= padded(subLength);
                    at = subStart + padded(subLength);
                }
            }
            // The next chunk starts where this list says it ends, however
            // its walk ended.
            pos = end;
        } else {
            pos = end;
        }
        // A chunk length that runs past the data ends the walk.
        if (pos > size)
            break;
    }
    // Without a sequence each frame is a step. The header's frame count is replaced by the number
    // of frames actually read, and a file with no frames throws after the fields were cleared.
    if (m_stepCount == 0)
        m_stepCount = IconCount();
    AniHeader.nFrames = quint32(IconCount());
    if (m_icons.empty())
        throw EReadError();
}

QByteArray TWkAni::SaveToStream()
{
    // An animation without frames cannot be written. The layout is RIFF ACON, an optional LIST
    // INFO holding INAM and IART, then anih, optional rate and seq, and a LIST fram of icon
    // chunks.
    if (m_icons.empty())
        throw EInvalidGraphicOperation(invalidImage);
    QByteArray out;
    // A chunk is written with a placeholder length, patched at its end.
    const auto begin = [&](const char *id) {
        out.append(id, 4);
        put32(out, 0);
        return out.size();
    };
    const auto finish = [&](qsizetype dataStart) {
        // The pad byte after odd data is not counted in the chunk's own length. It is counted in
        // any enclosing chunk, which is finished later: a 5-byte value gets length 5 and one pad
        // byte.
        const quint32 length = quint32(out.size() - dataStart);
        qToLittleEndian(length, out.data() + dataStart - 4);
        if (length & 1)
            out.append('\0');
    };
    // Text is written in Windows-1252 with a closing NUL, which read cuts at.
    const auto text = [](const QString &value) {
        TextCodec::Format format;
        format.encoding = TextCodec::Encoding::Windows1252;
        QByteArray bytes = TextCodec::encode(value, format);
        bytes.append('\0');
        return bytes;
    };
    const qsizetype riff = begin("RIFF");
    out.append("ACON", 4);
    if (!Title.isEmpty() || !Artist.isEmpty()) {
        const qsizetype list = begin("LIST");
        out.append("INFO", 4);
        if (!Title.isEmpty()) {
            const qsizetype c = begin("INAM");
            out.append(text(Title));
            finish(c);
        }
        if (!Artist.isEmpty()) {
            const qsizetype c = begin("IART");
            out.append(text(Artist));
            finish(c);
        }
        finish(list);
    }
    TAniHeader header = AniHeader;
    // The header record is always written as nine 32-bit fields, 36 bytes.
    header.cbSize = 36;
    header.nFrames = quint32(IconCount());
    // The step count and the icon flag are written as the frames and the
    // sequence make them, not as a stale header says: readers go by the step
    // count, and every reader, ours too, refuses a file without the flag.
    header.nSteps = quint32(m_stepCount);
    header.bfAttributes |= 1;
    {
        const qsizetype c = begin("anih");
        for (quint32 v : {header.cbSize, header.nFrames, header.nSteps, header.iWidth, header.iHeight, header.iBitCount,
                          header.nPlanes, header.iDispRate, header.bfAttributes})
            put32(out, v);
        finish(c);
    }
    if (!m_rates.isEmpty()) {
        const qsizetype c = begin("rate");
        for (quint32 v : std::as_const(m_rates))
            put32(out, v);
        finish(c);
    }
    if (!m_sequence.isEmpty()) {
        const qsizetype c = begin("seq ");
        for (quint32 v : std::as_const(m_sequence))
            put32(out, v);
        finish(c);
    }
    const qsizetype fram = begin("LIST");
    out.append("fram", 4);
    for (const auto &f : m_icons) {
        const qsizetype c = begin("icon");
        // A frame without an icon writes an empty icon chunk.
        QByteArray resource = f->Icon ? f->Icon->resource() : QByteArray();
        // A cursor frame goes back as a cursor, so its hot spot survives.
        if (!f->IsIcon && resource.size() >= 6) {
            qToLittleEndian<quint16>(2, resource.data() + 2);
            const int count = Wk::iconEntryCount(resource);
            // Each directory entry gets the frame's hot spot at bytes 4 and 6, where a cursor
            // entry keeps it. The writes go to a detached local copy, so the stored icon's bytes
            // do not change.
            for (int i = 0; i < count; ++i) {
                qToLittleEndian<quint16>(quint16(f->HotSpot.x()), resource.data() + 6 + 16 * i + 4);
                qToLittleEndian<quint16>(quint16(f->HotSpot.y()), resource.data() + 6 + 16 * i + 6);
            }
        }
        out.append(resource);
        finish(c);
    }
    finish(fram);
    // The RIFF length is the length of what follows it, as every RIFF reader
    // expects; counting its own 8-byte header as well would make the file
    // claim 8 bytes it does not have.
    finish(riff);
    return out;
}
