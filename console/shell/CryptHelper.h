#pragma once
#include <QByteArray>

// The console's small crypto helper. Its one live service is the byte shift of
// the per-user local-login file: every stored byte is lowered by ShiftConstant
// (modulo 256) and ShiftBytes raises it back. The constant is part of that file's
// format.
class CCryptHelper
{
public:
    static constexpr quint8 ShiftConstant = 5;

    static CCryptHelper *instance();
    static void ReleaseInstance();

    // Writes count unshifted bytes and a NUL into out (at least count + 1 bytes).
    // Returns a pointer just past the last byte written, or null when count < 1
    // (out is then the empty text).
    char *ShiftBytes(const char *source, int count, char *out) const;
    // The storing direction: lowers every byte by the constant.
    char *ReverseShiftBytes(const char *source, int count, char *out) const;

    // Not used by the console. RC4 of a text with a key derived from the key text
    // (its MD5, cut to a 40-bit key with eleven zero bytes of salt, as the base
    // provider derives it); nothing happens while the helper is not ready.
    QByteArray Encrypt(const QByteArray &text) const;
    QByteArray Decrypt(const QByteArray &text) const;
    // The text XORed with the key text, repeated over its length.
    QByteArray Xor(const QByteArray &text) const;

    bool Ready() const { return m_ready != 0; }

    // RC4 of data under key (both directions are the same).
    static QByteArray Rc4(const QByteArray &key, const QByteArray &data);

private:
    CCryptHelper();

    int m_ready = 0;
    QByteArray m_keyText;
};
