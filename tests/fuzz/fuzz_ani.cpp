// Feeds arbitrary bytes to the animated-cursor reader. What it accepts is
// stepped through, drawn, laid out as a film strip and written back, and
// the written file must read again with the same frames and steps.
#include "imageformats/wkani.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Most inputs should get past the signature.
    QByteArray bytes("RIFF\0\0\0\0ACON", 12);
    bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
    TWkAni ani;
    try {
        ani.LoadFromStream(bytes);
    } catch (const EWkGraphicError &) {
        return 0;
    }
    if (ani.IconCount() == 0 || ani.StepCount() == 0)
        abort();
    QImage canvas(64, 64, QImage::Format_RGB32);
    {
        QPainter painter(&canvas);
        for (int s = 0; s < ani.StepCount() && s < 64; ++s) {
            try {
                ani.setStepIndex(s);
                ani.Draw(painter, QRect(0, 0, 64, 64));
                ani.TimerStep();
            } catch (const EListError &) {
            }
        }
    }
    try {
        if (ani.StepCount() <= 16 && ani.width() <= 64 && ani.height() <= 64)
            ani.FilmStrip(Qt::Horizontal, Qt::white);
    } catch (const EWkGraphicError &) {
    }
    // The file written must read again with the same frames, steps, rates and sequence.
    TWkAni again;
    try {
        again.LoadFromStream(ani.SaveToStream());
    } catch (const EWkGraphicError &e) {
        fprintf(stderr, "the written file does not read again: %s\n", qPrintable(e.message()));
        abort();
    }
    if (again.IconCount() != ani.IconCount() || again.StepCount() != ani.StepCount() || again.Rates() != ani.Rates() ||
        again.Sequence() != ani.Sequence())
        abort();
    for (int i = 0; i < ani.IconCount(); ++i) {
        const TWkIconFrame &a = ani.frame(i);
        const TWkIconFrame &b = again.frame(i);
        if (a.IsIcon != b.IsIcon || a.HotSpot != b.HotSpot || !a.Icon != !b.Icon ||
            (a.Icon && a.Icon->image() != b.Icon->image()))
            abort();
    }
    return 0;
}
