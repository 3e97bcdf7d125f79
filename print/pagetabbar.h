#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QTabBar>

// A tab bar with one tab a page, for documents of thousands of pages: it
// looks and behaves as QTabBar does, but what it costs follows the tabs in
// view and the tabs added, not all its tabs. QTabBar measures every tab
// through the style each time it lays them out, and prepares every tab for
// the style each time it paints, also the thousands out of view.
class PageTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit PageTabBar(QWidget *parent = nullptr);

    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

protected:
    void initStyleOption(QStyleOptionTab *option, int tabIndex) const override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Whether a tab's size may hang on its neighbours or its state, not on
    // its text alone: the first and last tabs, the current one and those
    // beside it are measured each time.
    bool measuredEachTime(int index) const;

    mutable QHash<QString, QSize> m_sizes;
    mutable QHash<QString, QSize> m_minimumSizes;
    mutable bool m_measuringMinimum = false;
    bool m_painting = false;
};
