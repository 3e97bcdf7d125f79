#include "platform/http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace Http {

void get(const QUrl &url, const Options &options, QObject *context, std::function<void(const Reply &)> done)
{
    // One manager per request: it goes with its reply, and nothing lingers
    // between two checks.
    auto *manager = new QNetworkAccessManager(context);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(options.maxRedirects);
    if (!options.userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);
    QNetworkReply *reply = manager->get(request);
    // Qt's network thread takes in no more than this until the reply is read
    // here: a fast answer far past the limit never piles up in memory while
    // this thread is busy elsewhere, and ends once read past the limit.
    reply->setReadBufferSize(options.maxBytes + 1);

    struct State
    {
        QByteArray body;
        QString error;
        bool finished = false;
    };
    auto state = std::make_shared<State>();

    auto fail = [reply, state](const QString &why) {
        if (state->error.isEmpty())
            state->error = why;
        reply->abort();
    };
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [fail] { fail(QStringLiteral("no answer in time")); });
    deadline->start(options.timeoutMs);

    const qint64 limit = options.maxBytes;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, fail] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit)
            fail(QStringLiteral("answer too large"));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, limit, fail, state] {
        // An aborted reply is closed: what was still on its way is dropped.
        if (!reply->isOpen())
            return;
        state->body += reply->readAll();
        if (state->body.size() > limit)
            fail(QStringLiteral("answer too large"));
    });
    QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, state, guard, done] {
        if (state->finished)
            return;
        state->finished = true;
        if (reply->isOpen())
            state->body += reply->readAll();
        Reply r;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        r.status = status.isValid() ? status.toInt() : 0;
        r.answered = r.status > 0;
        r.error = state->error;
        if (r.error.isEmpty() && reply->error() != QNetworkReply::NoError)
            r.error = reply->errorString();
        if (r.error.isEmpty() && r.status != 200)
            r.error = QStringLiteral("HTTP status %1").arg(r.status);
        r.complete = r.error.isEmpty();
        if (r.complete)
            r.body = state->body;
        // Leave the reply's own signal before the caller possibly opens a window.
        manager->deleteLater();
        if (guard)
            done(r);
    });
}

} // namespace Http
