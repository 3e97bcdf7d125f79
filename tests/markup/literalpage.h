#pragma once

#include "markup/previewline.h"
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

// The line exactly as the word rules describe it: every question and every fold
// reads the whole text.
class LiteralPreviewLine final : public PreviewLine
{
public:
    void assign(const QString &s) override { change(s); }
    const QString &text() const override { return m_text; }
    quint64 version() const override { return m_version; }
    bool contains(const QString &s) const override { return m_text.contains(s); }
    const std::vector<qsizetype> &positions(const QString &sep) const override
    {
        m_positions.clear();
        for (qsizetype pos = m_text.indexOf(sep); !sep.isEmpty() && pos >= 0;
             pos = m_text.indexOf(sep, pos + sep.size()))
            m_positions.push_back(pos);
        return m_positions;
    }
    qsizetype indexOf(const QString &s, qsizetype from) const override { return m_text.indexOf(s, from); }
    bool fold(const QString &from, const QString &to) override { return change(PreviewText::fold(m_text, from, to)); }
    bool foldFirst(const QString &from, const QString &to) override
    {
        return change(PreviewText::foldFirst(m_text, from, to));
    }
    bool foldText(const QString &from, const QString &to) override
    {
        return change(PreviewText::foldText(m_text, from, to));
    }
    bool foldFirstText(const QString &from, const QString &to) override
    {
        return change(PreviewText::foldFirstText(m_text, from, to));
    }
    void prepend(QChar c) override { change(c + m_text); }

private:
    bool change(const QString &s)
    {
        if (s == m_text && m_version > 0)
            return false;
        m_text = s;
        ++m_version;
        return true;
    }
    QString m_text;
    quint64 m_version = 0;
    mutable std::vector<qsizetype> m_positions;
};
