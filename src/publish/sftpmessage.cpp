/*
 * Builds SFTP requests by appending big-endian fields to a byte array that starts with the type
 * byte, and reads replies through a cursor that starts just past that byte. Every read goes
 * through need(), which either advances the cursor or marks the message broken. A caller can
 * therefore take all the fields it expects and check broken() once at the end. TakeFramed comes
 * before Received: it cuts one whole length-prefixed payload off the receive buffer, and Received
 * wraps that payload for reading.
 */
#include "publish/sftpmessage.h"

#include <QtEndian>

namespace velmora {

namespace {

// No reply of the few kinds asked for comes near this; OpenSSH's own limit
// on a message is 256 KB.
constexpr quint32 LongestMessage = 1024 * 1024;

// The attribute flags: which fields follow.
enum AttributeFlag : quint32 {
    HasSize = 0x1,
    HasOwner = 0x2,
    HasPermissions = 0x4,
    HasTimes = 0x8,
    HasExtended = 0x80000000,
};

}  // namespace

SftpMessage SftpMessage::Received(const QByteArray &payload)
{
    // The constructor stores a type byte and m_read starts at 1, so replacing m_bytes with the
    // payload leaves the cursor on the first field after the received type byte.
    SftpMessage message(0);
    message.m_bytes = payload;
    // An empty payload has no type byte, so type() gives 0 and every take on it fails at once.
    message.m_broken = payload.isEmpty();
    return message;
}

SftpMessage &SftpMessage::add32(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    m_bytes.append(bytes, 4);
    return *this;
}

SftpMessage &SftpMessage::add64(quint64 value)
{
    char bytes[8];
    qToBigEndian(value, bytes);
    m_bytes.append(bytes, 8);
    return *this;
}

SftpMessage &SftpMessage::addString(const QByteArray &text)
{
    // The length prefix counts the bytes of the QByteArray, not characters.
    add32(quint32(text.size()));
    m_bytes.append(text);
    return *this;
}

QByteArray SftpMessage::framed() const
{
    char length[4];
    // The frame length covers the type byte and the fields but not its own four bytes, so a 9-byte
    // message goes out as 13 bytes.
    qToBigEndian(quint32(m_bytes.size()), length);
    return QByteArray(length, 4) + m_bytes;
}

const char *SftpMessage::need(qsizetype bytes)
{
    // Once broken, every later need fails too, so reads after a short field yield zeros instead of
    // misaligned data; comparing the remaining bytes avoids overflowing m_read + bytes.
    if (m_broken || bytes < 0 || m_bytes.size() - m_read < bytes) {
        m_broken = true;
        return nullptr;
    }
    const char *at = m_bytes.constData() + m_read;
    m_read += bytes;
    return at;
}

quint32 SftpMessage::take32()
{
    const char *at = need(4);
    // A short read gives 0, which only broken() tells apart from a real zero.
    return at ? qFromBigEndian<quint32>(at) : 0;
}

quint64 SftpMessage::take64()
{
    const char *at = need(8);
    return at ? qFromBigEndian<quint64>(at) : 0;
}

QByteArray SftpMessage::takeString()
{
    const quint32 length = take32();
    // A length beyond what remains, such as 0xFFFFFFFF, fails in need before any copy is made.
    const char *at = need(qsizetype(length));
    return at ? QByteArray(at, qsizetype(length)) : QByteArray();
}

SftpMessage::Attributes SftpMessage::takeAttributes()
{
    Attributes attributes;
    const quint32 flags = take32();
    // Fields must be read in flag order: size, owner (uid and gid, 8 bytes skipped), permissions,
    // times (two 32-bit values skipped), then extended name/value pairs.
    if (flags & HasSize)
        attributes.size = qint64(take64());
    if (flags & HasOwner)
        need(8);
    if (flags & HasPermissions) {
        attributes.permissions = take32();
        attributes.hasPermissions = true;
    }
    if (flags & HasTimes)
        need(8);
    if (flags & HasExtended) {
        const quint32 count = take32();
        // The broken check stops a huge count from looping on after the data has run out.
        for (quint32 i = 0; i < count && !m_broken; ++i) {
            takeString();
            takeString();
        }
    }
    // A size of 2^63 or more turns negative in the cast and is reported as -1, the same as no
    // size.
    if (attributes.size < 0)
        attributes.size = -1;
    return attributes;
}

bool SftpMessage::TakeFramed(QByteArray &received, QByteArray &payload, bool &outOfStep)
{
    outOfStep = false;
    // Fewer than four bytes means even the length has not all arrived.
    if (received.size() < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(received.constData());
    // A zero length cannot hold a type byte, and a length over the limit means the stream has lost
    // its place rather than that a message is still coming.
    if (length == 0 || length > LongestMessage) {
        outOfStep = true;
        return false;
    }
    // Widened to 64 bits so 4 + length cannot overflow; with length 10, 14 bytes must be buffered
    // before the message is cut.
    if (quint64(received.size()) < 4 + quint64(length))
        return false;
    payload = received.mid(4, qsizetype(length));
    // Removing the consumed bytes leaves any following message at the front for the next call.
    received.remove(0, 4 + qsizetype(length));
    return true;
}

}  // namespace velmora
