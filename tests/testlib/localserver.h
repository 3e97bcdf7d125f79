/*
 * Serves fixed bytes over loopback TCP. Each accepted socket is parented to this object and read
 * on readyRead until a blank line ends the request head, whose second word becomes the path. The
 * path is counted whether or not an answer is set. With an answer, the bytes are written and the
 * connection closed; without one, the socket stays open with no reply.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A small web server on the loopback interface: each path gets the raw bytes
// written for it, or no answer at all. It counts the requests per path.
class LocalServer : public QObject
{
public:
    LocalServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    void close() { m_server.close(); }
    quint16 port() const { return m_server.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    // An answer with this status and body.
    void answer(const QString &path, int status, const QByteArray &body)
    {
        // The status text is "OK" only for 200 and "Error" for any other code. Content-Length is
        // the size of the body.
        m_answers[path] = QByteArray("HTTP/1.1 ") + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
                          "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
    }
    void raw(const QString &path, const QByteArray &bytes) { m_answers[path] = bytes; }
    // The connection stays open and silent.
    void silent(const QString &path) { m_answers.remove(path); }
    // A path never requested gives 0.
    int requests(const QString &path) const { return m_requests.value(path); }
    int requests() const
    {
        int n = 0;
        for (int c : m_requests)
            n += c;
        return n;
    }

private:
    void serve(QTcpSocket *socket)
    {
        // Each socket has its own buffer, so a head split across reads is put back together.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // A request line such as "GET /a HTTP/1.1" gives the path "/a". Any body is not read.
        // Clearing the buffer means a later head on the same socket is counted again.
        const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
        ++m_requests[path];
        if (!m_answers.contains(path))
            return;
        // The bytes are sent as stored. raw() lets a test send bytes that are not a valid answer.
        socket->write(m_answers.value(path));
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_answers;
    QHash<QString, int> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
