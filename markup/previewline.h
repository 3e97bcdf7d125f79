#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <bitset>
#include <vector>

// The line the word rules of the preview work on. Those rules run once for
// every word of the line and each asks whether the line holds some tag, so on a
// long paragraph without breaks the line would be scanned again for every word.
// Here the tags asked about are counted once and the counts are kept up to date
// through every edit by looking only around the edited places; a fold that finds
// nothing costs nothing, and the positions of a separator are found once for
// every state of the text.
class PreviewLine
{
public:
    virtual ~PreviewLine() = default;

    virtual void assign(const QString &s) = 0;
    virtual const QString &text() const = 0;
    // Changes whenever the text does, and never comes back to an old value.
    virtual quint64 version() const = 0;

    // Exact test.
    virtual bool contains(const QString &s) const = 0;
    // Non-overlapping exact occurrences of sep, from the left.
    virtual const std::vector<qsizetype> &positions(const QString &sep) const = 0;
    // The first exact occurrence of s at or after from, or -1.
    virtual qsizetype indexOf(const QString &s, qsizetype from) const = 0;

    // Every occurrence of from, in any letter case, replaced by to; false when
    // the text stays as it was.
    virtual bool fold(const QString &from, const QString &to) = 0;
    // The same for the first occurrence only.
    virtual bool foldFirst(const QString &from, const QString &to) = 0;
    // fold and foldFirst for the post's text only: an occurrence that would
    // cut a tag stays (PreviewText::foldText, foldFirstText).
    virtual bool foldText(const QString &from, const QString &to) = 0;
    virtual bool foldFirstText(const QString &from, const QString &to) = 0;
    virtual void prepend(QChar c) = 0;
};

class IndexedPreviewLine final : public PreviewLine
{
public:
    // counted: the texts whose presence is asked for (exactly and ignoring case).
    explicit IndexedPreviewLine(const QStringList &counted);

    void assign(const QString &s) override;
    const QString &text() const override { return m_text; }
    quint64 version() const override { return m_version; }
    bool contains(const QString &s) const override;
    const std::vector<qsizetype> &positions(const QString &sep) const override;
    qsizetype indexOf(const QString &s, qsizetype from) const override;
    bool fold(const QString &from, const QString &to) override { return foldEvery(from, to, false); }
    bool foldFirst(const QString &from, const QString &to) override { return foldOne(from, to, false); }
    bool foldText(const QString &from, const QString &to) override { return foldEvery(from, to, true); }
    bool foldFirstText(const QString &from, const QString &to) override { return foldOne(from, to, true); }
    void prepend(QChar c) override;

private:
    struct Counted
    {
        QString text;
        qsizetype exact = 0;
        qsizetype anyCase = 0;
    };
    struct Range
    {
        qsizetype start;
        qsizetype length;
    };

    // Where a search for a text could still find something: every occurrence
    // starting before `from` lies in one of the windows. Kept for the texts
    // searched lately, and moved along with every edit.
    struct Unsearched
    {
        qsizetype from = 0;
        std::vector<Range> windows;
    };
    // False when the text cannot hold from: nothing to fold.
    bool mayHold(const QString &from) const;
    // The folds; textOnly leaves in place an occurrence that would cut a tag.
    bool foldEvery(const QString &from, const QString &to, bool textOnly);
    bool foldOne(const QString &from, const QString &to, bool textOnly);
    // Occurrences in any letter case, non-overlapping from the left.
    std::vector<qsizetype> find(const QString &s, bool firstOnly);
    void moveUnsearched(const std::vector<Range> &old, const std::vector<Range> &fresh);
    void recount();
    // Replaces each range of the current text by to.
    void replaceRanges(const std::vector<Range> &ranges, const QString &to);
    // The occurrences of c starting where an edit of ranges could have made or
    // broken one.
    static void countAround(const QString &text, const std::vector<Range> &ranges, const QString &c, qsizetype &exact,
                            qsizetype &anyCase);
    const Counted *counted(const QString &s) const;

    QString m_text;
    quint64 m_version = 0;
    std::vector<Counted> m_counted;
    QHash<QString, int> m_countedIndex;
    QHash<QString, Unsearched> m_unsearched;
    std::vector<std::bitset<128>> m_folded; // the counted texts' characters
    qsizetype m_longest = 0;
    QString m_scratch;
    mutable QHash<QString, std::vector<qsizetype>> m_positions;
    mutable quint64 m_positionsVersion = 0;
};
