/*
 * Computes an MD5 digest through QCryptographicHash and keeps it raw and as hexadecimal text;
 * ComputeString only measures its text and hands it to ComputeBuffer.
 */
#include "CMD5.h"

#include <QCryptographicHash>
#include <cstring>

CMD5::CMD5()
{
    m_hex[32] = '\0';
}

CMD5::CMD5(const char *text)
{
    m_hex[32] = '\0';
    ComputeString(text);
}

CMD5::~CMD5() = default;

bool CMD5::ComputeString(const char *text)
{
    // A null text digests as the empty text rather than crashing.
    return ComputeBuffer(reinterpret_cast<const unsigned char *>(text), text ? int(std::strlen(text)) : 0);
}

bool CMD5::ComputeBuffer(const unsigned char *buffer, int length)
{
    m_input = buffer;
    if (!buffer || length < 0)
        length = 0;
    // fromRawData wraps the caller's bytes without copying them.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromRawData(reinterpret_cast<const char *>(buffer), length), QCryptographicHash::Md5);
    std::memcpy(m_digest, digest.constData(), sizeof m_digest);
    static const char hexDigits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // High half first: the byte 0xA7 becomes 'a', then '7'.
        m_hex[2 * i] = hexDigits[m_digest[i] >> 4];
        m_hex[2 * i + 1] = hexDigits[m_digest[i] & 0x0F];
    }
    m_hex[32] = '\0';
    m_valid = true;
    return m_valid;
}

const unsigned char *CMD5::GetDigest() const
{
    // Points into this object, so the next computation overwrites what it shows.
    return m_valid ? m_digest : nullptr;
}

const char *CMD5::GetHexDigest() const
{
    return m_valid ? m_hex : nullptr;
}
