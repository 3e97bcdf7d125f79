#include "processmemory.h"
#include "testenv.h"

#include "platform/http.h"

#include <QObject>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A web server on the loopback interface, on a thread of its own, answering
// every request with a chunked body of `total` bytes, written as fast as the
// connection takes them. It says when it wrote the whole body, or when the
// client stopped taking it.
class FloodServer
{
public:
    explicit FloodServer(qint64 total) : m_total(total) {}
    ~FloodServer()
    {
        m_stopping = true;
        if (m_listener >= 0)
            ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    bool listen()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
        return true;
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/version.txt").arg(m_port)); }

    // Waits until the body is all written, or the client has taken nothing for a while.
    bool waitUntilWrittenOrStalled(std::chrono::seconds bound)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, bound, [this] { return m_written || m_stalled; });
    }
    bool written() const { return m_written; }

private:
    void run()
    {
        for (;;) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            // A client that stops reading makes a write wait this long at most.
            const timeval wait{0, 100 * 1000};
            ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            serve(connection);
            ::close(connection);
        }
    }

    void serve(int connection)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
        if (!write(connection, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n"
                               "Connection: close\r\n\r\n"))
            return;
        const size_t chunkSize = 64 * 1024;
        const std::string chunk = "10000\r\n" + std::string(chunkSize, 'x') + "\r\n";
        for (qint64 left = m_total; left > 0; left -= qint64(chunkSize))
            if (!write(connection, chunk))
                return;
        if (write(connection, "0\r\n\r\n"))
            tell(m_written);
    }

    // False once the client closed the connection, or took nothing for the
    // write's wait (then the server waits on until it closes or the test ends).
    bool write(int connection, const std::string &bytes)
    {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !m_stopping) {
                tell(m_stalled);
                continue;
            }
            return false;
        }
        return true;
    }

    void tell(std::atomic<bool> &what)
    {
        {
            std::lock_guard lock(m_mutex);
            what = true;
        }
        m_changed.notify_all();
    }

    const qint64 m_total;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_written{false};
    std::atomic<bool> m_stalled{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace

// HTTP requests against servers on 127.0.0.1.
class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    // A fast chunked answer far past the limit ends the request at once,
    // and memory stays flat however much the server sends while the main
    // thread is busy elsewhere.
    void chunkedFloodEndsAtTheLimit()
    {
        // The request ended, nothing reads from it any more.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("device not open")));
        FloodServer server(qint64(400) * 1024 * 1024);
        QVERIFY(server.listen());
        QVERIFY(resetPeakMemory());
        const qint64 before = processMemoryKb("VmRSS");
        QObject context;
        bool done = false;
        Http::Reply reply;
        Http::get(server.url(), Http::Options{}, &context, [&](const Http::Reply &r) {
            reply = r;
            done = true;
        });
        // As a start-up busy elsewhere: nothing read on this thread until the
        // server wrote everything or its client stopped taking it.
        QVERIFY2(server.waitUntilWrittenOrStalled(std::chrono::seconds(120)),
                 "the server neither wrote its whole answer nor saw its client stop reading");
        PM_TRY_VERIFY2(done, "the request's end");
        QVERIFY(!reply.complete);
        QVERIFY(reply.body.isEmpty());
        QCOMPARE(reply.error, QStringLiteral("answer too large"));
        const qint64 grown = processMemoryKb("VmHWM") - before;
        QVERIFY2(grown < 8 * 1024, qPrintable(QStringLiteral("memory grew by %1 KB").arg(grown)));
        QVERIFY(!server.written());
    }
};

PM_TEST_MAIN(TestHttp)
#include "tst_http.moc"
