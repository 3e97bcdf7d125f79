#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

// One HTTP GET over Qt Network, never blocking: the answer comes to a
// callback on the GUI thread. Always asked of the network (no cache), with a
// bounded number of redirects, a bounded answer and a deadline for the whole
// exchange, so a server that dribbles or never answers ends the request too.
namespace Http {

struct Reply
{
    // An HTTP answer came back (whatever its status).
    bool answered = false;
    // The status of that answer, 0 without one.
    int status = 0;
    // The whole body: only when the status is 200 and the body fits the limit.
    bool complete = false;
    QByteArray body;
    // What went wrong, for the developer's eyes; empty on success.
    QString error;
};

struct Options
{
    QByteArray userAgent;
    qint64 maxBytes = 64 * 1024;
    int timeoutMs = 10000;
    int maxRedirects = 5;
};

// Calls done(reply) once, unless context is destroyed first.
void get(const QUrl &url, const Options &options, QObject *context, std::function<void(const Reply &)> done);

} // namespace Http
