#pragma once

#include "print/paper.h"
#include "print/units.h"

#include <QPageLayout>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;
class QPainter;
class TPrintPreview;

// The print preview's paper: its size in the preview's units, type and
// orientation, the conversions between units, and what the printer is told
// of the paper or tells of its own (paper, forms, printable area).
class PreviewPaper
{
public:
    explicit PreviewPaper(TPrintPreview &preview);

    TUnits units() const { return m_units; }
    // Goes over to other units: a table paper is taken afresh from the table,
    // so no rounding piles up; another size is converted.
    void setUnits(TUnits units);

    TPaperType PaperType() const { return m_paperType; }
    void setPaperType(TPaperType type);
    void SetPaperSize(int Width, int Height);
    QPageLayout::Orientation Orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation);
    void SetPaperSizeOrientation(int Width, int Height, QPageLayout::Orientation Orientation);
    TPaperType FindPaperTypeBySize(int Width, int Height) const;
    bool GetPaperTypeSize(TPaperType type, int &Width, int &Height, TUnits OutUnits) const;
    QSize pageExtent() const { return m_pageExtent; }
    QSize deviceExtent() const { return m_deviceExtent; }
    void UpdateExtends();

    int ConvertX(int Value, TUnits InUnits, TUnits OutUnits) const;
    int ConvertY(int Value, TUnits InUnits, TUnits OutUnits) const;

    QRect PrinterPageBounds() const;
    // The printer's page in its pixels, from the corner of its printable area.
    QRect GetPrinterPageRect() const;
    void GetPrinterOptions();
    void SetPrinterOptions();
    QString GetFormName();

    // Maps the units onto the device, whose drawable area starts at offset
    // (device pixels) on the sheet; point sizes of font are meant in the units.
    void ScaleCanvas(QPainter *canvas, const QFont &font, QPoint offset) const;

private:
    int fromPrinterPixels(int Value, int printerDpi, int screenDpi) const;
    TPaperType unrotatedType(QSize size, QPageLayout::Orientation orientation) const;

    TPrintPreview &m_preview;
    TUnits m_units = mmHiMetric;
    TPaperType m_paperType = pA4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QSize m_pageExtent{21000, 29700};
    QSize m_deviceExtent;
};
