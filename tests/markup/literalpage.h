#pragma once

#include "markup/previewpage.h"
#include "markup/previewstrings.h"

// The page exactly as the converter's rules describe it: every fold over the
// page joins the items into one text, replaces in it and splits it again. Slow
// on purpose; the fast page is checked against it.
class LiteralPreviewPage final : public PreviewPage
{
public:
    explicit LiteralPreviewPage(const QStringList &lines) : m_items(lines) {}

    int count() const override { return int(m_items.size()); }
    QString at(int i) const override { return m_items.at(i); }
    void set(int i, const QString &s) override { m_items[i] = s; }
    void foldAll(const QString &from, const QString &to) override
    {
        const QString whole = PreviewText::joinPage(m_items);
        m_items = PreviewText::splitPage(PreviewText::fold(whole, from, to));
    }
    bool textContains(const QString &s) const override { return PreviewText::joinPage(m_items).contains(s); }
    void append(const QString &s) override { m_items.append(s); }
    QStringList lines() const override { return m_items; }

private:
    QStringList m_items;
};
