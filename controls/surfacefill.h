#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <vector>

// Filling a surface of one colour, in two steps: first find the pixels of the
// seed's colour connected to it (four neighbours) in the picture as it is,
// then paint them. Finding every area of a picture before painting any keeps
// one fill from leaking into an area an earlier fill gave the same colour,
// and filling a colour with itself simply changes nothing.
class SurfaceMask
{
public:
    SurfaceMask() = default;
    // The surface of the colour found at seed; empty when seed lies outside.
    SurfaceMask(const QImage &picture, QPoint seed);

    bool isEmpty() const { return m_count == 0; }
    int count() const { return m_count; }
    bool contains(QPoint p) const;
    void paint(QImage &target, const QColor &color) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_count = 0;
    std::vector<bool> m_inside;
};
