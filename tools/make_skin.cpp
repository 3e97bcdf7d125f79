// Draws our own skins and the bitmaps the skin data falls back on, at build
// time. Every element is drawn here with QPainter: caption and borders,
// caption buttons, push, check and radio buttons, scroll bars, tabs, track
// bars, combo boxes and the rest, each with the frame count the skin data
// expects. Writes:
//   argv[1]  a C++ source holding the built-in skin and the fallback bitmaps
//   argv[2]  the default skin file (mxskin57.skn)
#include "platform/wholefile.h"
#include "skinarchive.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

const QColor Key(255, 0, 255);

struct Theme
{
    QString name;
    QColor base; // caption and selection
    QColor face; // button face
    QColor light;
    QColor dark;
    QColor text;
};

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t));
}

QByteArray bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

// A strip of `frames` cells of w x h, each drawn by `draw` (frame from 1).
QImage strip(int frames, int w, int h, bool vertical, const std::function<void(QPainter &, QRect, int)> &draw,
             const QColor &ground = Key)
{
    // Drawn on a clear image first: smoothed edges over the key colour would
    // leave pink pixels that no skin painter takes as transparent. A pixel
    // at least half covered is shown whole, any other is the key colour.
    QImage img(vertical ? w : w * frames, vertical ? h * frames : h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    for (int f = 1; f <= frames; ++f) {
        const QRect cell = vertical ? QRect(0, (f - 1) * h, w, h) : QRect((f - 1) * w, 0, w, h);
        p.save();
        p.setClipRect(cell);
        draw(p, cell, f);
        p.restore();
    }
    p.end();
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(ground);
    if (ground == Key) {
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (qAlpha(c) >= 128)
                    out.setPixel(x, y, qRgb(qRed(c), qGreen(c), qBlue(c)));
            }
        }
    } else {
        QPainter over(&out);
        over.drawImage(0, 0, img);
    }
    return out;
}

void vgradient(QPainter &p, const QRect &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void hgradient(QPainter &p, const QRect &r, const QColor &left, const QColor &right)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    p.fillRect(r, g);
}

// A rounded, shaded button face; state 1 normal, 2 hot, 3 pressed, 4 disabled, 5 default.
void face(QPainter &p, const QRect &r, int state, const Theme &t, int radius = 3)
{
    QColor top = t.light, bottom = t.face, border = t.dark;
    if (state == 2) {
        top = mix(t.light, t.base, 0.15);
        bottom = mix(t.face, t.base, 0.25);
        border = t.base.darker(120);
    } else if (state == 3) {
        top = mix(t.face, t.base, 0.35);
        bottom = t.light;
        border = t.base.darker(150);
    } else if (state == 4) {
        top = bottom = mix(t.face, Qt::white, 0.4);
        border = mix(t.dark, Qt::white, 0.5);
    } else if (state == 5) {
        border = t.base.darker(130);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(path, g);
    p.setPen(border);
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The look of `face` for frame `f` of an element that follows the control
// convention: 1 normal, 2 pressed, 3 disabled, 4 hot.
int controlState(int f)
{
    static const int looks[] = {1, 3, 4, 2};
    return looks[(f - 1) % 4];
}

// `smooth` off for an arrow on the key colour: blended edges would show it.
void arrow(QPainter &p, const QRect &r, int direction, const QColor &c, bool smooth = true)
{
    // direction: 0 left, 1 right, 2 up, 3 down
    const QPointF m = QRectF(r).center();
    const double s = qMin(r.width(), r.height()) / 5.0;
    QPolygonF tri;
    switch (direction) {
    case 0:
        tri << QPointF(m.x() - s, m.y()) << QPointF(m.x() + s * 0.7, m.y() - s * 1.3)
            << QPointF(m.x() + s * 0.7, m.y() + s * 1.3);
        break;
    case 1:
        tri << QPointF(m.x() + s, m.y()) << QPointF(m.x() - s * 0.7, m.y() - s * 1.3)
            << QPointF(m.x() - s * 0.7, m.y() + s * 1.3);
        break;
    case 2:
        tri << QPointF(m.x(), m.y() - s) << QPointF(m.x() - s * 1.3, m.y() + s * 0.7)
            << QPointF(m.x() + s * 1.3, m.y() + s * 0.7);
        break;
    default:
        tri << QPointF(m.x(), m.y() + s) << QPointF(m.x() - s * 1.3, m.y() - s * 0.7)
            << QPointF(m.x() + s * 1.3, m.y() - s * 0.7);
        break;
    }
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(tri);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// Caption-button glyphs: 0 close, 1 maximise, 2 minimise, 4 help.
void captionGlyph(QPainter &p, const QRect &r, int kind, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(c, 2);
    p.setPen(pen);
    const QRectF g = QRectF(r).adjusted(5, 5, -5, -5);
    switch (kind) {
    case 0:
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        break;
    case 1:
        p.drawRect(g);
        break;
    case 2:
        p.drawLine(QPointF(g.left(), g.bottom()), QPointF(g.right(), g.bottom()));
        break;
    default: {
        QPainterPath q;
        q.moveTo(g.left() + 1, g.top() + 2);
        q.cubicTo(g.left() + 1, g.top() - 1, g.right() - 1, g.top() - 1, g.right() - 1, g.top() + 2);
        q.cubicTo(g.right() - 1, g.center().y(), g.center().x(), g.center().y(), g.center().x(), g.bottom() - 3);
        p.drawPath(q);
        p.drawPoint(QPointF(g.center().x(), g.bottom()));
        break;
    }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

struct Skin
{
    QList<SkinArchive::Member> members;
    QString ini;

    void add(const QString &name, const QImage &image) { members.append({name, bmp(image)}); }
    void line(const QString &text) { ini += text + QStringLiteral("\r\n"); }
};

QString rgb(const QColor &c)
{
    return QStringLiteral("%1 %2 %3").arg(c.red()).arg(c.green()).arg(c.blue());
}

QByteArray makeSkin(const Theme &t)
{
    Skin s;
    const QColor caption = t.base;
    const QColor inactive = mix(t.base, t.face, 0.65);

    // Borders: Top and Bottom stack their two frames (active, inactive), Left and Right lay them side by side.
    s.add("top.bmp", strip(2, 60, 26, true, [&](QPainter &p, QRect r, int f) {
              const QColor c = f == 1 ? caption : inactive;
              vgradient(p, r, c.lighter(135), c);
              p.setPen(c.darker(140));
              p.drawLine(r.topLeft(), r.topRight());
              p.drawLine(r.topLeft(), r.bottomLeft());
              p.drawLine(r.topRight(), r.bottomRight());
              p.setPen(c.lighter(160));
              p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
          }));
    s.add("bottom.bmp", strip(2, 60, 5, true, [&](QPainter &p, QRect r, int f) {
              const QColor c = f == 1 ? caption : inactive;
              p.fillRect(r, c);
              p.setPen(c.darker(140));
              p.drawLine(r.bottomLeft(), r.bottomRight());
              p.drawLine(r.topLeft(), r.bottomLeft());
              p.drawLine(r.topRight(), r.bottomRight());
          }));
    for (const char *side : {"left", "right"}) {
        const bool left = QByteArray(side) == "left";
        s.add(QString::fromLatin1(side) + ".bmp", strip(2, 5, 40, false, [&](QPainter &p, QRect r, int f) {
                  const QColor c = f == 1 ? caption : inactive;
                  p.fillRect(r, c);
                  p.setPen(c.darker(140));
                  if (left)
                      p.drawLine(r.topLeft(), r.bottomLeft());
                  else
                      p.drawLine(r.topRight(), r.bottomRight());
              }));
    }
    s.add("textback.bmp", strip(2, 30, 18, false, [&](QPainter &p, QRect r, int f) {
              const QColor c = f == 1 ? caption.lighter(115) : inactive.lighter(110);
              // Not antialiased: edge pixels blended with the key colour would show.
              QPainterPath path;
              path.addRoundedRect(QRectF(r).adjusted(0, 2, 0, -2), 6, 6);
              p.fillPath(path, c);
          }));
    // The menu bar's two frames (active, inactive) are stacked.
    s.add("menubar.bmp", strip(2, 20, 20, true, [&](QPainter &p, QRect r, int f) {
              vgradient(p, r, t.light, f == 1 ? t.face : mix(t.face, Qt::white, 0.3));
              p.setPen(t.face.darker(115));
              p.drawLine(r.bottomLeft(), r.bottomRight());
          }));

    // Caption buttons: normal, pressed, hot, disabled.
    const int captionKinds[] = {0, 1, 2, 4};
    const char *captionNames[] = {"close", "maximize", "minimize", "help"};
    for (int i = 0; i < 4; ++i) {
        s.add(QString::fromLatin1(captionNames[i]) + ".bmp", strip(4, 18, 18, false, [&](QPainter &p, QRect r, int f) {
                  const int state = f == 1 ? 1 : f == 2 ? 3 : f == 3 ? 2 : 4;
                  Theme ct = t;
                  if (captionKinds[i] == 0)
                      ct.base = QColor(200, 80, 90);
                  face(p, r.adjusted(0, 0, -1, -1), state, ct, 4);
                  captionGlyph(p, r.adjusted(0, 0, -1, -1), captionKinds[i], state == 4 ? t.dark.lighter(150) : t.text);
              }));
    }

    // Push buttons: normal, pressed, disabled, hot, then focused or default.
    s.add("button.bmp",
          strip(5, 24, 22, false, [&](QPainter &p, QRect r, int f) { face(p, r, f == 5 ? 5 : controlState(f), t); }));
    // Four looks (normal, hot, pressed, disabled) of an empty box, then of a
    // checked one, then, for check boxes, of a partly checked one.
    auto box = [&](bool radio) {
        return strip(radio ? 8 : 12, 13, 13, false, [&, radio](QPainter &p, QRect r, int f) {
            const int state = (f - 1) % 4 + 1;
            const bool checked = f > 4 && f <= 8;
            const bool mixed = f > 8;
            const QRectF b = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
            p.setRenderHint(QPainter::Antialiasing, true);
            QColor fill = state == 4   ? t.face
                          : state == 2 ? mix(Qt::white, t.base, 0.15)
                          : state == 3 ? mix(Qt::white, t.base, 0.3)
                                       : QColor(Qt::white);
            p.setPen(state == 4 ? t.dark.lighter(150) : t.dark);
            p.setBrush(fill);
            if (radio)
                p.drawEllipse(b);
            else
                p.drawRoundedRect(b, 2, 2);
            if (checked) {
                p.setPen(Qt::NoPen);
                p.setBrush(state == 4 ? t.dark.lighter(150) : t.base.darker(130));
                if (radio) {
                    p.drawEllipse(b.center(), 3, 3);
                } else {
                    p.setPen(QPen(state == 4 ? t.dark.lighter(150) : t.base.darker(140), 2));
                    p.drawPolyline(QPolygonF() << QPointF(3, 6.5) + r.topLeft() << QPointF(5.5, 9) + r.topLeft()
                                               << QPointF(10, 3.5) + r.topLeft());
                }
            }
            if (mixed) {
                p.setPen(Qt::NoPen);
                p.setBrush(state == 4 ? t.dark.lighter(150) : t.base.darker(130));
                p.drawRect(QRectF(3, 5.5, 7, 2).translated(r.topLeft()));
            }
            p.setBrush(Qt::NoBrush);
            p.setRenderHint(QPainter::Antialiasing, false);
        });
    };
    s.add("check.bmp", box(false));
    s.add("radio.bmp", box(true));

    s.add("progress.bmp", strip(2, 20, 16, false, [&](QPainter &p, QRect r, int f) {
              if (f == 1) {
                  vgradient(p, r, t.face.darker(108), Qt::white);
                  p.setPen(t.dark);
                  p.drawRect(r.adjusted(0, 0, -1, -1));
              } else {
                  vgradient(p, r, t.base.lighter(150), t.base);
              }
          }));
    s.add("chunk.bmp", strip(1, 10, 14, false, [&](QPainter &p, QRect r, int) {
              vgradient(p, r.adjusted(1, 0, -1, 0), t.base.lighter(160), t.base);
          }));
    s.add("groupboxedge.bmp", strip(2, 20, 20, false, [&](QPainter &p, QRect r, int f) {
              p.setRenderHint(QPainter::Antialiasing, true);
              p.setPen(f == 1 ? t.dark : t.dark.lighter(150));
              p.setBrush(mix(t.face, Qt::white, 0.5));
              p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
          }));
    s.add("groupbox.bmp", strip(1, 20, 18, false, [&](QPainter &p, QRect r, int) {
              vgradient(p, r, t.base.lighter(170), t.base.lighter(130));
          }));
    s.add("tabs.bmp", strip(5, 30, 22, false, [&](QPainter &p, QRect r, int f) {
              // Not antialiased: edge pixels blended with the key colour would show.
              QPainterPath path;
              const QRectF b = QRectF(r).adjusted(0, 0, -1, 4);
              path.addRoundedRect(b, 3, 3);
              p.setRenderHint(QPainter::Antialiasing, false);
              const QColor c = f == 2 ? Qt::white : f == 3 ? mix(t.light, t.base, 0.2) : f == 4 ? t.face : t.light;
              p.fillPath(path, c);
              p.setPen(t.dark);
              p.drawPath(path);
          }));
    // One picture, stretched over the page.
    s.add("tabborder.bmp", strip(1, 30, 22, false, [&](QPainter &p, QRect r, int) {
              p.setPen(t.dark);
              p.drawRect(r.adjusted(0, 0, -1, -1));
          }));
    s.add("statusbaredges.bmp", strip(3, 12, 18, false, [&](QPainter &p, QRect r, int f) {
              vgradient(p, r, t.light, t.face);
              p.setPen(t.face.darker(125));
              if (f != 1)
                  p.drawLine(r.topLeft(), r.bottomLeft());
              p.drawLine(r.topLeft(), r.topRight());
          }));
    s.add("tabpane.bmp", strip(1, 20, 20, false, [&](QPainter &p, QRect r, int) {
              p.fillRect(r, Qt::white);
              p.setPen(t.dark);
              p.drawRect(r.adjusted(0, 0, -1, -1));
          }));
    s.add("toolbars.bmp", strip(5, 22, 22, false, [&](QPainter &p, QRect r, int f) {
              if (f == 1)
                  return;
              face(p, r, f == 2 ? 2 : f == 3 ? 3 : f == 4 ? 4 : 5, t);
          }));
    s.add("combobutton.bmp", strip(4, 17, 21, false, [&](QPainter &p, QRect r, int f) {
              p.fillRect(r, Qt::white);
              face(p, r, controlState(f), t, 2);
              arrow(p, r, 3, f == 3 ? t.dark.lighter(150) : t.text);
          }));
    s.add("sunkedge.bmp", strip(4, 20, 21, false, [&](QPainter &p, QRect r, int f) {
              p.fillRect(r, f == 3 ? t.face : QColor(Qt::white));
              p.setPen(f == 2 || f == 4 ? t.base : f == 3 ? t.dark.lighter(150) : t.dark);
              p.drawRect(r.adjusted(0, 0, -1, -1));
          }));
    s.add("extraimages.bmp", strip(5, 17, 21, false, [&](QPainter &p, QRect r, int f) {
              if (f == 2)
                  p.fillRect(QRect(r.left() + 2, r.top() + 2, r.width() - 4, 2), t.light);
              if (f == 5) {
                  // The size grip: dots in steps towards the corner.
                  for (int row = 0; row < 3; ++row) {
                      for (int col = 2 - row; col < 3; ++col) {
                          const QPoint at(r.right() - 12 + col * 4, r.bottom() - 12 + row * 4);
                          p.fillRect(QRect(at + QPoint(1, 1), QSize(2, 2)), Qt::white);
                          p.fillRect(QRect(at, QSize(2, 2)), t.dark);
                      }
                  }
              }
          }));
    s.add(
        "headerbar.bmp", strip(5, 30, 20, false, [&](QPainter &p, QRect r, int f) {
            vgradient(p, r, Qt::white, f == 2 ? mix(t.face, t.base, 0.2) : f == 3 ? mix(t.face, t.base, 0.4) : t.face);
            p.setPen(t.face.darker(125));
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.bottomRight());
        }));
    s.add("menuitem.bmp", strip(5, 30, 20, false, [&](QPainter &p, QRect r, int f) {
              if (f == 1)
                  return;
              // Frame 4, the selected item, lies under the highlight text. Not
              // antialiased: edge pixels blended with the key colour would show.
              QPainterPath path;
              path.addRoundedRect(QRectF(r).adjusted(0, 0, -1, -1), 3, 3);
              p.fillPath(path, f == 4 ? t.base : mix(t.base, Qt::white, f == 2 ? 0.55 : 0.4));
              p.setPen(t.base.darker(120));
              p.drawPath(path);
          }));
    s.add("menubackground.bmp", strip(1, 30, 30, false, [&](QPainter &p, QRect r, int) {
              hgradient(p, r, mix(t.face, t.base, 0.15), Qt::white);
          }));

    // The scroll bar's 23 frames: four arrows (left, right, up, down) in
    // four states each, then the grips of a horizontal and of a vertical
    // thumb (normal, dragged, hot) on the key colour.
    s.add("scrollbar.bmp", strip(23, 17, 17, false, [&](QPainter &p, QRect r, int f) {
              if (f <= 16) {
                  // Rounded on the bar's own colour: blended edges would show the key colour.
                  const int direction = (f - 1) / 4;
                  p.fillRect(r, t.face);
                  face(p, r, controlState(f), t, 2);
                  arrow(p, r, direction, (f - 1) % 4 == 2 ? t.dark.lighter(150) : t.text);
              } else if (f <= 22) {
                  const bool vertical = f >= 20;
                  p.setPen(f == 18 || f == 21 ? t.base.darker(150) : t.dark);
                  const QPoint c = r.center();
                  for (int k = -2; k <= 2; k += 2) {
                      if (vertical)
                          p.drawLine(c.x() - 3, c.y() + k, c.x() + 3, c.y() + k);
                      else
                          p.drawLine(c.x() + k, c.y() - 3, c.x() + k, c.y() + 3);
                  }
              }
          }));
    s.add("horzscroll.bmp", strip(4, 20, 17, false, [&](QPainter &p, QRect r, int f) {
              vgradient(p, r, t.face.darker(f == 3 ? 115 : 105), mix(t.face, Qt::white, 0.6));
          }));
    s.add("vertscroll.bmp", strip(4, 17, 20, false, [&](QPainter &p, QRect r, int f) {
              hgradient(p, r, t.face.darker(f == 3 ? 115 : 105), mix(t.face, Qt::white, 0.6));
          }));
    // Thumbs: normal, dragged, hot.
    s.add("horzthumb.bmp", strip(3, 30, 17, false, [&](QPainter &p, QRect r, int f) {
              p.fillRect(r, mix(t.face, Qt::white, 0.3));
              face(p, r.adjusted(0, 1, 0, -1), f == 1 ? 1 : f == 2 ? 3 : 2, t, 3);
          }));
    s.add("vertthumb.bmp", strip(3, 17, 30, false, [&](QPainter &p, QRect r, int f) {
              p.fillRect(r, mix(t.face, Qt::white, 0.3));
              face(p, r.adjusted(1, 0, -1, 0), f == 1 ? 1 : f == 2 ? 3 : 2, t, 3);
          }));

    // Track-bar thumbs: normal, hot, pressed, disabled, focused.
    struct Thumb
    {
        const char *file;
        int w, h;
        int point;
    }; // point: -1 none, else arrow direction
    const Thumb thumbs[] = {{"thumbhorz.bmp", 11, 19, -1}, {"thumbvert.bmp", 19, 11, -1}, {"thumbleft.bmp", 19, 11, 0},
                            {"thumbright.bmp", 19, 11, 1}, {"thumbup.bmp", 11, 19, 2},    {"thumbdown.bmp", 11, 19, 3}};
    for (const Thumb &th : thumbs) {
        s.add(th.file, strip(5, th.w, th.h, false, [&](QPainter &p, QRect r, int f) {
                  const int state = f == 5 ? 2 : f;
                  p.setRenderHint(QPainter::Antialiasing, true);
                  QPolygonF shape;
                  const QRectF b = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
                  const double tip = th.point == 0 || th.point == 1 ? b.height() / 2 : b.width() / 2;
                  switch (th.point) {
                  case 0:
                      shape << QPointF(b.left(), b.center().y()) << QPointF(b.left() + tip, b.top()) << b.topRight()
                            << b.bottomRight() << QPointF(b.left() + tip, b.bottom());
                      break;
                  case 1:
                      shape << QPointF(b.right(), b.center().y()) << QPointF(b.right() - tip, b.bottom())
                            << b.bottomLeft() << b.topLeft() << QPointF(b.right() - tip, b.top());
                      break;
                  case 2:
                      shape << QPointF(b.center().x(), b.top()) << QPointF(b.right(), b.top() + tip) << b.bottomRight()
                            << b.bottomLeft() << QPointF(b.left(), b.top() + tip);
                      break;
                  case 3:
                      shape << QPointF(b.center().x(), b.bottom()) << QPointF(b.left(), b.bottom() - tip) << b.topLeft()
                            << b.topRight() << QPointF(b.right(), b.bottom() - tip);
                      break;
                  default:
                      shape << b.topLeft() << b.topRight() << b.bottomRight() << b.bottomLeft();
                      break;
                  }
                  QLinearGradient g(b.topLeft(), b.bottomRight());
                  g.setColorAt(0, state == 4 ? t.face : t.light);
                  g.setColorAt(1, state == 4   ? t.face
                                  : state == 3 ? t.base
                                               : mix(t.face, t.base, state == 2 ? 0.4 : 0.15));
                  p.setBrush(g);
                  p.setPen(state == 4 ? t.dark.lighter(150) : t.dark);
                  p.drawPolygon(shape);
                  p.setRenderHint(QPainter::Antialiasing, false);
              }));
    }
    // Up-down halves: up (or left) then down (or right), four states each.
    s.add("updownhorz.bmp",
          strip(
              8, 16, 16, false, [&](QPainter &p, QRect r, int f) { face(p, r, controlState(f), t, 2); }, Qt::white));
    s.add("updownvert.bmp",
          strip(
              8, 16, 16, false, [&](QPainter &p, QRect r, int f) { face(p, r, controlState(f), t, 2); }, Qt::white));
    s.add("updownhorzglyph.bmp", strip(8, 16, 16, false, [&](QPainter &p, QRect r, int f) {
              arrow(p, r, f <= 4 ? 0 : 1, (f - 1) % 4 == 2 ? t.dark.lighter(150) : t.text, false);
          }));
    s.add("updownvertglyph.bmp", strip(8, 16, 16, false, [&](QPainter &p, QRect r, int f) {
              arrow(p, r, f <= 4 ? 2 : 3, (f - 1) % 4 == 2 ? t.dark.lighter(150) : t.text, false);
          }));
    s.add("track.bmp", strip(1, 20, 8, false, [&](QPainter &p, QRect r, int) {
              vgradient(p, r, t.face.darker(120), Qt::white);
              p.setPen(t.dark);
              p.drawRect(r.adjusted(0, 0, -1, -1));
          }));
    s.add("trackvert.bmp", strip(1, 8, 20, false, [&](QPainter &p, QRect r, int) {
              hgradient(p, r, t.face.darker(120), Qt::white);
              p.setPen(t.dark);
              p.drawRect(r.adjusted(0, 0, -1, -1));
          }));
    // The MDI child's buttons in the menu bar: minimise, restore, close, four states each.
    s.add("mdicontrols.bmp", strip(12, 16, 14, false, [&](QPainter &p, QRect r, int f) {
              const int which = (f - 1) / 4;
              const int state = (f - 1) % 4;
              face(p, r, state == 0 ? 1 : state == 1 ? 3 : state == 2 ? 2 : 4, t, 2);
              captionGlyph(p, r.adjusted(-1, -1, 1, 1), which == 0 ? 2 : which == 1 ? 1 : 0, t.text);
          }));

    s.line(";Pastelmoirine skin, drawn by tools/make_skin");
    s.line("[TitlebarSkin]");
    s.line("SkinName=" + t.name);
    s.line("[Personality]");
    s.line("Top=top.bmp");
    s.line("TopTopHeight=8");
    s.line("TopBotHeight=8");
    s.line("TopFrame=2");
    s.line("TopStretch=1");
    s.line("TopTrans=0");
    s.line("Bottom=bottom.bmp");
    s.line("BottomTopHeight=6");
    s.line("BottomBotHeight=6");
    s.line("BottomFrame=2");
    s.line("Left=left.bmp");
    s.line("LeftTopHeight=4");
    s.line("LeftBotHeight=4");
    s.line("LeftFrame=2");
    s.line("Right=right.bmp");
    s.line("RightTopHeight=4");
    s.line("RightBotHeight=4");
    s.line("RightFrame=2");
    s.line("TextBack=textback.bmp");
    s.line("TextShift=28");
    s.line("TextShiftVert=0");
    s.line("TextRightClip=70");
    s.line("TextAlignment=0");
    s.line("TXTBackleft=8");
    s.line("TXTBackRight=8");
    s.line("menuBar=menubar.bmp");
    s.line("TileLeftMenu=2");
    s.line("TileRightMenu=2");
    s.line("TileMenu=0");
    s.line("[Fonts]");
    s.line("FontHeight=14");
    s.line(QStringLiteral("ActiveTextR=%1").arg(255));
    s.line(QStringLiteral("ActiveTextG=%1").arg(255));
    s.line(QStringLiteral("ActiveTextB=%1").arg(255));
    s.line(QStringLiteral("InActiveTextR=%1").arg(t.text.red()));
    s.line(QStringLiteral("InActiveTextG=%1").arg(t.text.green()));
    s.line(QStringLiteral("InActiveTextB=%1").arg(t.text.blue()));
    s.line("[Colours]");
    s.line("WindowText=" + rgb(t.text));
    s.line("ButtonFace=" + rgb(t.face));
    s.line("Scrollbar=" + rgb(mix(t.face, Qt::white, 0.5)));
    s.line("HilightText=255 255 255");
    s.line("Hilight=" + rgb(t.base));
    s.line("Menubar=" + rgb(t.face));
    s.line("Menu=" + rgb(mix(t.face, Qt::white, 0.6)));
    s.line("MenuText=" + rgb(t.text));
    s.line("ButtonText=" + rgb(t.text));
    s.line("ButtonHilight=" + rgb(t.light));
    s.line("Buttonlight=" + rgb(t.light));
    s.line("ButtonShadow=" + rgb(t.dark));
    s.line("ButtonDkShadow=" + rgb(t.dark.darker(150)));
    s.line("MenuBarText=" + rgb(t.text));
    s.line("TitleTextActive=255 255 255");
    s.line("TitleTextNoActive=" + rgb(t.text));
    s.line("[Customcolors]");
    for (int i = 0; i < 10; ++i)
        s.line(QStringLiteral("Color%1=").arg(i) + rgb(mix(t.base, Qt::white, i / 10.0)));
    // Caption buttons from the right edge: close, maximise, minimise; help
    // only on windows that have nothing else; the window icon on the left.
    struct Caption
    {
        const char *section;
        int action;
        int x;
        int visibility;
        const char *image;
    };
    const Caption buttons[] = {{"BUTTON.CLOSE", 0, 24, 0, "close.bmp"},
                               {"BUTTON.MAXIMIZE", 1, 44, 6, "maximize.bmp"},
                               {"BUTTON.MINIMIZE", 2, 64, 8, "minimize.bmp"},
                               {"BUTTON.HELP", 4, 44, 10, "help.bmp"}};
    for (const Caption &b : buttons) {
        s.line(QStringLiteral("[%1]").arg(QLatin1String(b.section)));
        s.line(QStringLiteral("Action=%1").arg(b.action));
        s.line("Align=1");
        s.line(QStringLiteral("Xcoord=%1").arg(b.x));
        s.line("Ycoord=4");
        s.line(QStringLiteral("Visibility=%1").arg(b.visibility));
        s.line("Visibility1=0");
        s.line("frame=4");
        s.line(QStringLiteral("ButtonImage=%1").arg(QLatin1String(b.image)));
    }
    s.line("[BUTTON.SYSMENU]");
    s.line("Action=3");
    s.line("Align=0");
    s.line("Xcoord=6");
    s.line("Ycoord=5");
    s.line("Visibility=0");
    s.line("[MDICONTROLS]");
    s.line("Image=mdicontrols.bmp");
    s.line("[Buttons]");
    s.line("Bitmap=button.bmp");
    s.line("LeftWidth=4");
    s.line("RightWidth=4");
    s.line("TopHeight=4");
    s.line("BottomHeight=4");
    s.line("Trans=1");
    s.line("Tile=0");
    s.line("CheckButton=check.bmp");
    s.line("RadioButton=radio.bmp");
    s.line("CheckButtonFrame=12");
    s.line("RadioButtonFrame=8");
    s.line("NormalColour2=" + rgb(t.text));
    s.line("MouseOverColour2=" + rgb(t.base.darker(150)));
    s.line("PressedColour2=" + rgb(t.text));
    auto element = [&](const char *section, const char *image, int l, int tp, int rt, int b, int trans, int tile,
                       const QString &extra = QString()) {
        s.line(QStringLiteral("[%1]").arg(QLatin1String(section)));
        s.line(QStringLiteral("Image=%1").arg(QLatin1String(image)));
        s.line(QStringLiteral("LeftWidth=%1").arg(l));
        s.line(QStringLiteral("TopHeight=%1").arg(tp));
        s.line(QStringLiteral("RightWidth=%1").arg(rt));
        s.line(QStringLiteral("BottomHeight=%1").arg(b));
        s.line(QStringLiteral("Trans=%1").arg(trans));
        s.line(QStringLiteral("Tile=%1").arg(tile));
        if (!extra.isEmpty())
            s.line(extra);
    };
    s.line("[Progress]");
    s.line("Bitmap=progress.bmp");
    s.line("Style=0");
    s.line("LeftWidth=2\r\nRightWidth=2\r\nTopHeight=2\r\nBottomHeight=2\r\nTrans=0\r\nTile=0");
    element("Progress.Chunk", "chunk.bmp", 2, 2, 2, 2, 0, 0);
    element("GroupBoxEdge", "groupboxedge.bmp", 5, 5, 5, 5, 1, 0);
    element("GroupBox", "groupbox.bmp", 3, 3, 3, 3, 0, 0,
            "BackgroundAlignment=0\r\nBackgroundLeftShift=4\r\nBackgroundRightShift=4");
    element("Tabs", "tabs.bmp", 5, 5, 5, 3, 1, 0, "Border=tabborder.bmp");
    element("StatusBarEdges", "statusbaredges.bmp", 2, 2, 2, 2, 0, 0);
    element("Tab.Pane", "tabpane.bmp", 2, 2, 2, 2, 0, 0);
    element("ToolBars", "toolbars.bmp", 4, 4, 4, 4, 1, 0);
    element("ComboButton", "combobutton.bmp", 3, 3, 3, 3, 1, 0);
    element("SunkEdge", "sunkedge.bmp", 2, 2, 2, 2, 0, 0);
    element("ExtraImages", "extraimages.bmp", 2, 2, 2, 2, 1, 0);
    element("Headerbar", "headerbar.bmp", 3, 3, 3, 3, 0, 0);
    element("MenuItem", "menuitem.bmp", 4, 4, 4, 4, 1, 0);
    element("MenuBackground", "menubackground.bmp", 0, 0, 0, 0, 0, 0);
    element("Scrollbar", "scrollbar.bmp", 0, 0, 0, 0, 1, 0);
    element("HorzScroll", "horzscroll.bmp", 2, 2, 2, 2, 0, 0);
    element("VertScroll", "vertscroll.bmp", 2, 2, 2, 2, 0, 0);
    element("HorzScrollThumb", "horzthumb.bmp", 5, 3, 5, 3, 1, 0, "FrameCount=3");
    element("VertScrollThumb", "vertthumb.bmp", 3, 5, 3, 5, 1, 0, "FrameCount=3");
    element("Trackbar.ThumbHorz", "thumbhorz.bmp", 0, 0, 0, 0, 1, 0);
    element("Trackbar.ThumbVert", "thumbvert.bmp", 0, 0, 0, 0, 1, 0);
    element("Trackbar.ThumbLeft", "thumbleft.bmp", 0, 0, 0, 0, 1, 0);
    element("Trackbar.ThumbRight", "thumbright.bmp", 0, 0, 0, 0, 1, 0);
    element("Trackbar.ThumbUp", "thumbup.bmp", 0, 0, 0, 0, 1, 0);
    element("Trackbar.ThumbDown", "thumbdown.bmp", 0, 0, 0, 0, 1, 0);
    element("UpDown.Horz", "updownhorz.bmp", 3, 3, 3, 3, 1, 0, "GlyphImage=updownhorzglyph.bmp");
    element("UpDown.Vert", "updownvert.bmp", 3, 3, 3, 3, 1, 0, "GlyphImage=updownvertglyph.bmp");
    element("Track", "track.bmp", 3, 3, 3, 3, 0, 0);
    element("TRACKVERT", "trackvert.bmp", 3, 3, 3, 3, 0, 0);

    s.members.prepend({QStringLiteral("skin.ini"), s.ini.toLatin1()});
    return SkinArchive::pack(20000, s.members);
}

// The menu glyphs: 16 x 16 cells on white (white is transparent).
QImage menuGlyphs(const Theme &t)
{
    return strip(
        8, 16, 16, false,
        [&](QPainter &p, QRect r, int f) {
            const QRect g = r.adjusted(3, 3, -3, -3);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(t.text, 1.5));
            // The system menu's order: restore, maximise, minimise, close.
            switch (f) {
            case 1:
                p.drawRect(g.adjusted(0, 2, -2, 0));
                p.drawRect(g.adjusted(2, 0, 0, -2));
                break;
            case 2:
                captionGlyph(p, r, 1, t.text);
                break;
            case 3:
                captionGlyph(p, r, 2, t.text);
                break;
            case 4:
                captionGlyph(p, r, 0, t.text);
                break;
            case 5:
                arrow(p, r, 1, t.text);
                break;
            case 6:
                p.drawPolyline(QPolygon()
                               << g.topLeft() + QPoint(0, 5) << g.bottomLeft() + QPoint(3, 0) << g.topRight());
                break;
            case 7:
                p.setBrush(t.text);
                p.drawEllipse(QRectF(r).center(), 2.5, 2.5);
                break;
            default:
                arrow(p, r, 3, t.text);
                break;
            }
        },
        Qt::white);
}

void writeArray(QByteArray &out, const char *name, const QByteArray &bytes)
{
    out += "const unsigned char " + QByteArray(name) + "[] = {";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i % 24 == 0)
            out += "\n";
        out += QByteArray::number(uchar(bytes.at(i))) + ",";
    }
    out += "\n};\n";
}

bool save(const QString &path, const QByteArray &bytes)
{
    if (!WholeFiles::write(path, bytes)) {
        std::fprintf(stderr, "make_skin: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_skin <assets.cpp> <mxskin57.skn>\n");
        return 2;
    }
    const Theme lilac{QStringLiteral("Pastelmoirine"), QColor(142, 118, 186), QColor(232, 226, 242),
                      QColor(250, 248, 253),           QColor(128, 116, 150), QColor(40, 34, 56)};
    const Theme sky{QStringLiteral("Pastel ciel"), QColor(92, 138, 196),  QColor(226, 234, 244),
                    QColor(248, 251, 255),         QColor(110, 128, 152), QColor(28, 38, 56)};

    const QImage track = strip(1, 20, 8, false, [&](QPainter &p, QRect r, int) {
        vgradient(p, r, lilac.face.darker(125), Qt::white);
        p.setPen(lilac.dark);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    });
    QImage trackVert = track.transformed(QTransform().rotate(90));

    QByteArray cpp = "// Made by tools/make_skin at build time; do not edit.\n#include "
                     "\"skin/skinassets.h\"\n\n#include <cstring>\n\nnamespace {\n";
    writeArray(cpp, "builtIn", makeSkin(lilac));
    writeArray(cpp, "menuGlyphs", bmp(menuGlyphs(lilac)));
    writeArray(cpp, "track", bmp(track));
    writeArray(cpp, "trackVert", bmp(trackVert));
    cpp +=
        "\ntemplate<std::size_t N>\nQByteArray bytes(const unsigned char (&a)[N])\n{\n"
        "    return QByteArray::fromRawData(reinterpret_cast<const char *>(a), qsizetype(N));\n}\n\n} // namespace\n\n"
        "QByteArray SkinAssets::builtInSkin() { return bytes(builtIn); }\n\n"
        "QByteArray SkinAssets::resource(const char *name)\n{\n"
        "    if (std::strcmp(name, \"MORBANEMENU\") == 0)\n        return bytes(menuGlyphs);\n"
        "    if (std::strcmp(name, \"TRACK\") == 0)\n        return bytes(track);\n"
        "    if (std::strcmp(name, \"TRACKVERT\") == 0)\n        return bytes(trackVert);\n"
        "    return QByteArray();\n}\n";
    if (!save(QString::fromLocal8Bit(argv[1]), cpp))
        return 1;
    return save(QString::fromLocal8Bit(argv[2]), makeSkin(sky)) ? 0 : 1;
}
