#pragma once
// One message of the SFTP file protocol (version 3, the one every server
// speaks): built field by field for a request, taken apart field by field
// when a reply has arrived. Numbers travel big-endian; a string is its
// length in 32 bits followed by its bytes.
//
// On the channel each message is framed by its length: framed() gives the
// bytes to send, and TakeFramed() cuts one whole reply off the front of
// what has been received so far.

#include <QByteArray>

namespace velmora {

class SftpMessage
{
public:
    enum Type : quint8 {
        Init = 1,
        Version = 2,
        Open = 3,
        Close = 4,
        Read = 5,
        Write = 6,
        OpenDir = 11,
        ReadDir = 12,
        Remove = 13,
        MakeDir = 14,
        Stat = 17,
        Rename = 18,
        StatusReply = 101,
        HandleReply = 102,
        DataReply = 103,
        NameReply = 104,
        AttributesReply = 105,
        Extended = 200,
    };
    // The status codes of a StatusReply that the session tells apart;
    // the last two come from later versions of the protocol, and some
    // servers send them to version 3 clients too.
    enum Status : quint32 {
        Ok = 0,
        EndOfFile = 1,
        NoSuchFile = 2,
        PermissionDenied = 3,
        Failure = 4,
        Unsupported = 8,
        NoSpace = 14,
        QuotaExceeded = 15,
    };
    enum OpenFlag : quint32 { ForReading = 0x01, ForWriting = 0x02, Create = 0x08, Truncate = 0x10 };
    // What a file's attributes hold: the flags say which fields follow.
    struct Attributes {
        qint64 size = -1;
        quint32 permissions = 0;
        bool hasPermissions = false;
        bool isDirectory() const { return hasPermissions && (permissions & 0170000) == 0040000; }
    };

    // A request of `type`; its first field is usually the id that pairs it
    // with its reply.
    explicit SftpMessage(quint8 type) : m_bytes(1, char(type)) { }
    // A received message: its type byte and what follows.
    static SftpMessage Received(const QByteArray &payload);

    SftpMessage &add32(quint32 value);
    SftpMessage &add64(quint64 value);
    SftpMessage &addString(const QByteArray &text);
    // No attributes: the server's defaults apply.
    SftpMessage &addNoAttributes() { return add32(0); }
    QByteArray framed() const;

    quint8 type() const { return m_bytes.isEmpty() ? 0 : quint8(m_bytes.at(0)); }
    // Each take reads the next field; past the end, or on a malformed
    // field, it yields nothing and broken() turns true.
    quint32 take32();
    quint64 take64();
    QByteArray takeString();
    Attributes takeAttributes();
    bool broken() const { return m_broken; }
    bool atEnd() const { return m_read >= m_bytes.size(); }

    // One whole framed message cut off the front of `received`, its payload
    // in `payload`; false when it has not all arrived yet. `outOfStep` turns
    // true for a length no server sends: what arrives makes no sense.
    static bool TakeFramed(QByteArray &received, QByteArray &payload, bool &outOfStep);

private:
    const char *need(qsizetype bytes);

    QByteArray m_bytes;  // the type byte and the fields
    qsizetype m_read = 1;
    bool m_broken = false;
};

}  // namespace velmora
