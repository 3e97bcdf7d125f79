#pragma once

#include <QObject>
#include <QtGlobal>

// A window's component by its object name, the name its form gives it:
//     named<TRichEdit>(form, "SuperTableau")->setPlainText(text);
// The owner is a pointer, a smart pointer or a QPointer. A component that is
// missing, of another type, or whose name two components share ends the test
// program with that name: a test never runs on with a null or a wrong one.
template <typename T, typename Owner> T *named(const Owner &owner, const char *name)
{
    const QObject *parent = &*owner;
    const QList<T *> found = parent->template findChildren<T *>(QLatin1String(name));
    if (found.size() != 1)
        qFatal("%s \"%s\" has %s %s named \"%s\"", parent->metaObject()->className(), qPrintable(parent->objectName()),
               found.isEmpty() ? "no" : "more than one", T::staticMetaObject.className(), name);
    return found.first();
}
