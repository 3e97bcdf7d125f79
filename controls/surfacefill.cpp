/*
 * Fills a region of one colour in two separate steps. The constructor floods out from the seed
 * over four-neighbour pixels of exactly the seed's value and records them in a bit per pixel.
 * paint then writes one colour over the recorded pixels of a picture of the same size.
 */
#include "controls/surfacefill.h"

SurfaceMask::SurfaceMask(const QImage &picture, QPoint seed)
{
    // Every pixel() read below yields a full ARGB value, so the equality test also covers alpha,
    // whatever the source format.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    m_width = image.width();
    m_height = image.height();
    m_inside.assign(size_t(m_width) * size_t(m_height), false);
    // A seed outside the picture leaves every bit false and m_count at 0, so isEmpty() is true and
    // paint changes nothing.
    if (!image.rect().contains(seed))
        return;
    const QRgb surface = image.pixel(seed);
    // An explicit stack, marked as pixels are pushed: every pixel is visited
    // once, whatever the colours.
    std::vector<QPoint> pending{seed};
    m_inside[size_t(seed.y()) * size_t(m_width) + size_t(seed.x())] = true;
    m_count = 1;
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        const QPoint next[] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
        for (const QPoint &n : next) {
            if (n.x() < 0 || n.y() < 0 || n.x() >= m_width || n.y() >= m_height)
                continue;
            const size_t index = size_t(n.y()) * size_t(m_width) + size_t(n.x());
            // A pixel joins only on exact equality with the seed's value; near colours stop the
            // fill.
            if (m_inside[index] || image.pixel(n) != surface)
                continue;
            m_inside[index] = true;
            ++m_count;
            pending.push_back(n);
        }
    }
}

bool SurfaceMask::contains(QPoint p) const
{
    if (p.x() < 0 || p.y() < 0 || p.x() >= m_width || p.y() >= m_height)
        return false;
    return m_inside[size_t(p.y()) * size_t(m_width) + size_t(p.x())];
}

void SurfaceMask::paint(QImage &target, const QColor &color) const
{
    // A target of another size is left untouched rather than painted at shifted indices.
    if (target.width() != m_width || target.height() != m_height)
        return;
    const QRgb value = color.rgba();
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (m_inside[size_t(y) * size_t(m_width) + size_t(x)])
                target.setPixel(x, y, value);
}
