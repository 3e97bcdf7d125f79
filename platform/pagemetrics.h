#pragma once

#include <QPaintDevice>
#include <QSize>

#include <optional>

// The measures of a page that is not the screen (a printer's page, a page of
// twips, a test's page): what a paint device of that size in pixels and that
// density answers to QPaintDevice::metric.
class PageMetrics
{
public:
    PageMetrics(QSize size, int dpiX, int dpiY);

    // Sizes in pixels and millimetres, densities; none for what a page does
    // not decide (colours, depth, pixel ratio).
    std::optional<int> pageMetric(QPaintDevice::PaintDeviceMetric metric) const;
    // Every measure: the rest those of a 32-bit device at pixel ratio 1.
    int metric(QPaintDevice::PaintDeviceMetric metric) const;

private:
    QSize m_size;
    int m_dpiX;
    int m_dpiY;
};
