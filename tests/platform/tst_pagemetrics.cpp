#include "testenv.h"

#include "platform/pagemetrics.h"

#include <QPainter>
#include <QPicture>

// What a page that is not the screen answers for its measures, and what a
// painter on it makes of them.
class TestPageMetrics : public QObject
{
    Q_OBJECT

    // A page device that answers only through PageMetrics, as the program's own do.
    class Page : public QPicture
    {
    public:
        Page(QSize size, int dpiX, int dpiY) : m_metrics(size, dpiX, dpiY) {}

    protected:
        int metric(PaintDeviceMetric m) const override { return m_metrics.metric(m); }

    private:
        PageMetrics m_metrics;
    };

private slots:
    void measures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<int>("widthMM");
        QTest::addColumn<int>("heightMM");
        // clang-format off
        QTest::newRow("A4 at 600 dpi") << QSize(4960, 7016) << 600 << 600 << 209 << 297;
        QTest::newRow("twips") << QSize(144000, 144000) << 1440 << 1440 << 2540 << 2540;
        QTest::newRow("unequal densities") << QSize(300, 300) << 300 << 150 << 25 << 50;
        // A density of 0 would divide by zero: the page counts it as 1.
        QTest::newRow("no density") << QSize(10, 20) << 0 << -5 << 254 << 508;
        // clang-format on
    }
    void measures()
    {
        QFETCH(QSize, size);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(int, widthMM);
        QFETCH(int, heightMM);
        const PageMetrics page(size, dpiX, dpiY);
        QCOMPARE(page.pageMetric(QPaintDevice::PdmWidth), size.width());
        QCOMPARE(page.pageMetric(QPaintDevice::PdmHeight), size.height());
        QCOMPARE(page.pageMetric(QPaintDevice::PdmWidthMM), widthMM);
        QCOMPARE(page.pageMetric(QPaintDevice::PdmHeightMM), heightMM);
        QCOMPARE(page.pageMetric(QPaintDevice::PdmDpiX), std::max(dpiX, 1));
        QCOMPARE(page.pageMetric(QPaintDevice::PdmPhysicalDpiX), std::max(dpiX, 1));
        QCOMPARE(page.pageMetric(QPaintDevice::PdmDpiY), std::max(dpiY, 1));
        QCOMPARE(page.pageMetric(QPaintDevice::PdmPhysicalDpiY), std::max(dpiY, 1));
        // The rest is left to the device, or is a plain 32-bit one's.
        QCOMPARE(page.pageMetric(QPaintDevice::PdmDepth), std::nullopt);
        QCOMPARE(page.metric(QPaintDevice::PdmDepth), 32);
        QCOMPARE(page.metric(QPaintDevice::PdmNumColors), 0x7fffffff);
        QCOMPARE(page.metric(QPaintDevice::PdmDevicePixelRatio), 1);
        QCOMPARE(page.metric(QPaintDevice::PdmDevicePixelRatioScaled), int(QPaintDevice::devicePixelRatioFScale()));
        QCOMPARE(page.metric(QPaintDevice::PdmWidth), size.width());
    }

    // A painter sets fonts and scales by the page's density, not the screen's.
    void painterSeesThePage()
    {
        Page page(QSize(4960, 7016), 600, 300);
        QCOMPARE(page.width(), 4960);
        QCOMPARE(page.heightMM(), 594);
        QCOMPARE(page.logicalDpiX(), 600);
        QCOMPARE(page.logicalDpiY(), 300);
        QCOMPARE(page.devicePixelRatio(), 1.0);
        QPainter painter(&page);
        QFont font(QStringLiteral("Sans"));
        font.setPointSize(12);
        painter.setFont(font);
        // 12 points at 300 dpi are 50 pixels high.
        QCOMPARE(painter.fontInfo().pixelSize(), 50);
    }
};

PM_TEST_MAIN(TestPageMetrics)
#include "tst_pagemetrics.moc"
