/*
 * Wraps one QTcpSocket: connectHost() starts a connection, socket notifications feed the bytes
 * that arrive into m_buffer, and feed() hands the buffer to RespCodec::decode, emitting one
 * response() per complete reply. Outgoing commands go through RespCodec::encode, or first through
 * splitCommand for raw text. The `reading` flag is set only by socketConnected(), and it guards
 * both isConnected() and the single disconnected() signal per connection.
 */
#include "reader.h"

#include "respcodec.h"

#include <QLoggingCategory>
#include <QTcpSocket>

Q_LOGGING_CATEGORY(lcRedisReader, "redis.reader")

Reader::Reader(const QString& hostName, int portNumber, QObject* parent)
    : QObject(parent), socket(new QTcpSocket(this)), host(hostName), port(portNumber),
      m_maxReplyBytes(RespCodec::DefaultMaxReplyBytes)
{
    connect(socket, &QTcpSocket::connected, this, &Reader::socketConnected);
    connect(socket, &QTcpSocket::disconnected, this, &Reader::socketConnectionClosed);
    connect(socket, &QTcpSocket::readyRead, this, &Reader::socketReadyRead);
    connect(socket, &QTcpSocket::errorOccurred, this, &Reader::socketError);
}

Reader::~Reader()
{
    // The socket is a child; its disconnected() must not reach a half-destroyed owner.
    socket->disconnect(this);
}

void Reader::connectHost(const QString& hostName, int portNumber)
{
    // A call made while connecting or connected is ignored, so host and port keep their earlier
    // values.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        return;
    host = hostName;
    port = portNumber;
    // Bytes of a half-received reply from an earlier connection must not be joined to the new
    // stream.
    m_buffer.clear();
    socket->connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite);
}

void Reader::disconnectHost()
{
    socket->abort();
    m_buffer.clear();
    // Whichever of this and socketConnectionClosed() runs first clears `reading` and emits
    // disconnected(); the flag keeps it to one signal.
    if (reading) {
        reading = false;
        emit disconnected();
    }
}

bool Reader::isConnected() const
{
    // `reading` turns true only in socketConnected(), so a socket that is still connecting counts
    // as not connected.
    return reading && socket->state() == QAbstractSocket::ConnectedState;
}

bool Reader::sendArguments(const QStringList& arguments)
{
    if (!isConnected() || arguments.isEmpty())
        return false;
    const QByteArray bytes = RespCodec::encode(arguments);
    // A short write reports failure even though part of the command may already be queued.
    if (socket->write(bytes) != bytes.size())
        return false;
    socket->flush();
    return true;
}

void Reader::sendData(const QString& command)
{
    const std::optional<QStringList> arguments = RespCodec::splitCommand(command);
    if (!arguments) {
        qCWarning(lcRedisReader) << "command with an open quote not sent";
        return;
    }
    sendArguments(*arguments);
}

void Reader::readLine(const QString& data)
{
    // Text is encoded as UTF-8 and decoded exactly like bytes from the socket.
    feed(data.toUtf8());
}

void Reader::feed(const QByteArray& bytes)
{
    m_buffer += bytes;
    // One read may hold several replies. For example, "+OK\r\n:1\r\n" emits ["string","OK"] and
    // then ["integer","1"], while a trailing "$5\r\nhel" stays buffered.
    while (!m_buffer.isEmpty()) {
        const RespCodec::Result result = RespCodec::decode(m_buffer, m_maxReplyBytes);
        if (result.status == RespCodec::INCOMPLETE)
            return;
        if (result.status != RespCodec::COMPLETE) {
            // Where this reply ends cannot be known, so neither can where the next begins:
            // the waiting command gets the error and the connection starts afresh.
            qCWarning(lcRedisReader).noquote() << "reply refused:" << result.error;
            m_buffer.clear();
            emit response(
                QVariant(QStringList{QStringLiteral("error"), QStringLiteral("ERR ") + result.error}));
            disconnectHost();
            return;
        }
        m_buffer.remove(0, result.consumed);
        // The bytes are removed before the emit, so a slot that calls back into feed() sees only
        // the rest.
        emit response(QVariant(result.reply));
    }
}

void Reader::socketConnected()
{
    reading = true;
    emit connected();
}

void Reader::socketConnectionClosed()
{
    m_buffer.clear();
    if (!reading)
        return;
    reading = false;
    emit disconnected();
}

void Reader::socketReadyRead()
{
    feed(socket->readAll());
}

void Reader::socketError(QAbstractSocket::SocketError socketError)
{
    qCDebug(lcRedisReader) << "socket error" << socketError << socket->errorString();
    emit error(socketError);
}
