/*
 * Declares a label that acts as a link: entering it saves its own font and text colour and puts on
 * the active ones, and leaving gives back the saved ones. A left press released inside it emits
 * clicked and may open the URL. The caption, URL, active font and colour are form properties held
 * as plain fields.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A link label: under the mouse it takes its active font (blue, underlined by
// default); a click opens its URL in the browser or the mail program.
class TLabelURL : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setCaption)
    Q_PROPERTY(QString URL READ url WRITE setURL)
    Q_PROPERTY(QFont ActiveFont READ activeFont WRITE setActiveFont)
    Q_PROPERTY(QColor ActiveFontColor READ activeFontColor WRITE setActiveFontColor)

public:
    explicit TLabelURL(QWidget *parent = nullptr);

    void setCaption(const QString &caption) { setText(caption); }
    QString url() const { return m_url; }
    void setURL(const QString &url) { m_url = url; }
    QFont activeFont() const { return m_activeFont; }
    void setActiveFont(const QFont &font) { m_activeFont = font; }
    QColor activeFontColor() const { return m_activeFontColor; }
    void setActiveFontColor(const QColor &color) { m_activeFontColor = color; }

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    virtual void click();

private:
    void takeFont(const QFont &font, const QColor &color);

    QString m_url;
    QFont m_activeFont;
    QColor m_activeFontColor;
    QFont m_savedFont;
    QColor m_savedFontColor;
    bool m_hovered = false;
    // Armed by a left press; only a release inside the label while armed counts as a click, and a
    // double click disarms it.
    bool m_clickArmed = false;
};
