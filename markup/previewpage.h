#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>
#include <utility>
#include <vector>

// The page the preview converter works on: a list of lines whose whole text is
// folded by some rules. A fold over the whole text assigns it back, which splits
// every item holding line breaks (a block a rule has just put into one item)
// into several items; the items behind move down. The converter relies on that
// shifting, so every implementation must give exactly this result.
class PreviewPage
{
public:
    virtual ~PreviewPage() = default;
    virtual int count() const = 0;
    virtual QString at(int i) const = 0;
    // Keeps line breaks inside the item until the next fold over the page.
    virtual void set(int i, const QString &s) = 0;
    // Every occurrence of from in the whole text, in any case, replaced by to;
    // then the whole text is assigned back.
    virtual void foldAll(const QString &from, const QString &to) = 0;
    // Exact test on the whole text (from has no line break).
    virtual bool textContains(const QString &s) const = 0;
    virtual void append(const QString &s) = 0;
    // The items as they stand, line breaks inside items kept.
    virtual QStringList lines() const = 0;

    // Every item followed by CR LF.
    QString text() const;
};

// The page for real use: a fold touches only the items it changes. Each item
// knows which of the converter's page folds would change it; that knowledge is
// refreshed only for items written since the last fold, and the splitting of
// items is done where a rule put line breaks. Folds it was not told about fall
// back to visiting every item.
class IndexedPreviewPage final : public PreviewPage
{
public:
    using Fold = std::pair<QString, QString>;
    IndexedPreviewPage(const QStringList &lines, const QList<Fold> &folds);

    int count() const override { return int(m_order.size()); }
    QString at(int i) const override { return m_items[size_t(m_order[size_t(i)])].text; }
    void set(int i, const QString &s) override;
    void foldAll(const QString &from, const QString &to) override;
    bool textContains(const QString &s) const override;
    void append(const QString &s) override;
    QStringList lines() const override;

private:
    static constexpr size_t MaxFolds = 128;
    using Bits = std::bitset<MaxFolds>;

    struct Rule
    {
        QString from;
        QString to;
        int key = -1;            // a character every match must hold (not a letter), or -1
        std::vector<int> listed; // items whose bit may be set
    };
    struct Item
    {
        QString text;
        Bits active; // the folds that would change the item
        Bits listed; // the rules whose list holds the item
        bool dirty = true;
    };

    int newItem(const QString &text);
    void markDirty(int id);
    void refresh(int id);
    void refreshDirty();
    void splitPending();
    void splitAt(int position);
    void foldEverywhere(const QString &from, const QString &to);

    std::vector<Item> m_items; // by id
    std::vector<int> m_order;  // ids by position
    std::vector<int> m_dirty;
    std::vector<int> m_pendingSplits; // positions
    std::vector<Rule> m_rules;
    std::vector<QChar> m_keys;
    // Rules by the folded ASCII character they begin with; the others are
    // looked for one by one.
    std::vector<int> m_byFirst[128];
    std::vector<int> m_scanned;
    QHash<QString, int> m_ruleIndex;
};
