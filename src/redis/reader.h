// The client's TCP connection to the Redis server: writes commands in the wire encoding and
// decodes the replies, each as it completes, however the bytes are cut into reads.
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

class QSocketNotifier;
class QTcpSocket;

// Lives in the thread of its QtRedis (the main thread in this unit).
class Reader : public QObject
{
    Q_OBJECT
public:
    Reader(const QString& host, int port, QObject* parent = nullptr);
    ~Reader() override;

    void connectHost(const QString& host, int port);
    void disconnectHost();
    bool isConnected() const;
    // Writes one command given as its arguments; false when not connected or not written.
    bool sendArguments(const QStringList& arguments);
    // A reply above this size is answered with an error and the connection is dropped.
    void setMaxReplyBytes(qsizetype bytes) { m_maxReplyBytes = bytes; }

public slots:
    // Splits the text into arguments (quotes keep blanks) and writes it; nothing is written
    // while not connected or when a quote is left open.
    void sendData(const QString& command);
    // Decodes what arrived: every complete reply is emitted as response(), a started one
    // waits for the rest. Text that is not RESP gives an "error" reply and drops the connection.
    void readLine(const QString& data);

signals:
    void response(QVariant reply);
    void connected();
    void disconnected();
    void error(QAbstractSocket::SocketError socketError);

private slots:
    void socketConnected();
    void socketConnectionClosed();
    void socketReadyRead();
    void socketError(QAbstractSocket::SocketError socketError);

private:
    void feed(const QByteArray& bytes);

    QTcpSocket* socket;
    bool reading = false;
    QSocketNotifier* notifier = nullptr; // unused: the socket's own notifications drive reading
    QString host;
    int port;
    QByteArray m_buffer;
    qsizetype m_maxReplyBytes;
};
