#pragma once

#include "markup/htmlconverter.h"

#include <QTest>

// The four ways the converter runs, as the rows of a test's data table: both
// dialect families, each with and without the toolbar's cbVGB (addresses of
// images become images).
namespace ConverterRows {

// The columns vrNews and images, a row for each way.
inline void add()
{
    QTest::addColumn<bool>("vrNews");
    QTest::addColumn<bool>("images");
    QTest::newRow("other dialects") << false << false;
    QTest::newRow("other dialects, cbVGB") << false << true;
    QTest::newRow("VRNews") << true << false;
    QTest::newRow("VRNews, cbVGB") << true << true;
}

// The converter's options of the current row.
inline HtmlConverter::Options options()
{
    QFETCH(bool, vrNews);
    QFETCH(bool, images);
    HtmlConverter::Options o;
    o.vrNews = vrNews;
    o.imagesFromAddresses = images;
    return o;
}

// A random generator's seed of the current row's own, made from base.
inline quint32 seed(quint32 base)
{
    const HtmlConverter::Options o = options();
    return base + (o.vrNews ? 1 : 0) + (o.imagesFromAddresses ? 2 : 0);
}

} // namespace ConverterRows
