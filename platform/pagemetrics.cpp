/*
 * Answers paint-device metric queries for a page of a given pixel size and density. Page measures
 * come from pageMetric(), and metric() adds fixed device defaults for the rest.
 */
#include "platform/pagemetrics.h"

#include <algorithm>

// Densities are held at 1 or more, so the millimetre division never divides by zero.
PageMetrics::PageMetrics(QSize size, int dpiX, int dpiY)
    : m_size(size), m_dpiX(std::max(dpiX, 1)), m_dpiY(std::max(dpiY, 1))
{
}

std::optional<int> PageMetrics::pageMetric(QPaintDevice::PaintDeviceMetric metric) const
{
    switch (metric) {
    case QPaintDevice::PdmWidth:
        return m_size.width();
    case QPaintDevice::PdmHeight:
        return m_size.height();
    case QPaintDevice::PdmWidthMM:
        // Integer millimetres, truncated: 2480 px at 300 dpi gives 2480 × 254 / 3000 = 209.
        return m_size.width() * 254 / (m_dpiX * 10);
    case QPaintDevice::PdmHeightMM:
        return m_size.height() * 254 / (m_dpiY * 10);
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmPhysicalDpiX:
        return m_dpiX;
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiY:
        return m_dpiY;
    default:
        return std::nullopt;
    }
}

int PageMetrics::metric(QPaintDevice::PaintDeviceMetric metric) const
{
    // Page measures first; any metric neither switch names reads 0.
    if (const std::optional<int> value = pageMetric(metric))
        return *value;
    switch (metric) {
    case QPaintDevice::PdmNumColors:
        return 0x7fffffff;
    case QPaintDevice::PdmDepth:
        return 32;
    case QPaintDevice::PdmDevicePixelRatio:
        return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}
