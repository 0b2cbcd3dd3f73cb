/*
 * Shifts bytes by a constant and offers RC4 and XOR with a configured key text, through one shared
 * helper created on first use. Both shift directions run the same loop with opposite signs, and
 * Decrypt is simply Encrypt applied again.
 */
#include "CryptHelper.h"

#include "Config.h"

#include <QCryptographicHash>

namespace {
CCryptHelper *g_cryptHelper = nullptr;

// The sum wraps modulo 256: with delta 5 the byte 254 becomes 3, and with -5 it returns to 254.
// For count 3 the result is out + 3, where the NUL stands.
char *shift(const char *source, int count, char *out, int delta)
{
    if (count < 1) {
        out[0] = '\0';
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
        out[i] = char(quint8(quint8(source[i]) + delta));
    out[count] = '\0';
    return out + count;
}
}

CCryptHelper::CCryptHelper()
    // The key text was built into the program; it is a setting now, with the same default.
    : m_keyText(Config::text("Crypto/KeyText", "JUX").toLatin1())
{
    // There is no per-user key container to prepare on this platform; the routines
    // below derive their keys from the key text alone.
    m_ready = 1;
}

CCryptHelper *CCryptHelper::instance()
{
    if (!g_cryptHelper)
        g_cryptHelper = new CCryptHelper;
    return g_cryptHelper;
}

void CCryptHelper::ReleaseInstance()
{
    // Pointers got from instance() dangle after this; the next instance() builds a new helper and
    // reads the key text again.
    delete g_cryptHelper;
    g_cryptHelper = nullptr;
}

char *CCryptHelper::ShiftBytes(const char *source, int count, char *out) const
{
    return shift(source, count, out, ShiftConstant);
}

char *CCryptHelper::ReverseShiftBytes(const char *source, int count, char *out) const
{
    return shift(source, count, out, -int(ShiftConstant));
}

QByteArray CCryptHelper::Rc4(const QByteArray &key, const QByteArray &data)
{
    if (key.isEmpty())
        return data;
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), '\0');
    // The state is rebuilt on each call, so a second pass with the same key restores the data.
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = char(quint8(data[n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

QByteArray CCryptHelper::Encrypt(const QByteArray &text) const
{
    if (!m_ready)
        return text;
    QByteArray key = QCryptographicHash::hash(m_keyText, QCryptographicHash::Md5).left(5);
    key.append(11, '\0');
    return Rc4(key, text);
}

QByteArray CCryptHelper::Decrypt(const QByteArray &text) const
{
    return Encrypt(text);
}

QByteArray CCryptHelper::Xor(const QByteArray &text) const
{
    QByteArray out = text;
    // With a key text of three characters, byte 4 meets character 1; an empty one ends the loop
    // before the modulo.
    for (int i = 0; i < out.size() && !m_keyText.isEmpty(); ++i)
        out[i] = char(out[i] ^ m_keyText[i % m_keyText.size()]);
    return out;
}
