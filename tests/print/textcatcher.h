#pragma once

#include "platform/pagemetrics.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextItem>

// A paint device that keeps the text drawn on it, with where it landed in
// device pixels, and the rectangles of the images drawn: enough to read a
// recorded page back.
class TextCatcher : public QPaintDevice
{
public:
    struct Item
    {
        QString text;
        QPointF at;
    };

    explicit TextCatcher(QSize size = QSize(794, 1123), int dpi = 96) : m_metrics(size, dpi, dpi) {}

    QList<Item> items;
    QList<QRectF> images;

    // The words in drawing order. Text of one line may come in several items
    // (the shaper cuts long runs): items on the same baseline join up.
    QStringList words() const
    {
        QString text;
        qreal baseline = -1e9;
        for (const Item &item : items) {
            if (!qFuzzyCompare(item.at.y() + 1, baseline + 1))
                text += QLatin1Char('\n');
            text += item.text;
            baseline = item.at.y();
        }
        return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override { return m_metrics.metric(m); }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextCatcher *owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
        {
            m_owner->images << painter()->transform().mapRect(r);
        }
        void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
        {
            m_owner->images << painter()->transform().mapRect(r);
        }
        void drawTextItem(const QPointF &p, const QTextItem &ti) override
        {
            m_owner->items << Item{ti.text(), painter()->transform().map(p)};
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        Type type() const override { return User; }

    private:
        TextCatcher *m_owner;
    };

    PageMetrics m_metrics;
    mutable Engine m_engine{this};
};
