#pragma once

// MD5 digest (RFC 1321) of a text or a byte buffer, kept as 16 raw bytes and as 32
// lowercase hexadecimal characters. Each computation replaces the previous digest.
class CMD5
{
public:
    CMD5();
    // Digests the text at once, up to its terminating NUL.
    explicit CMD5(const char *text);
    virtual ~CMD5();

    // Digests the text up to its first NUL. Always true.
    bool ComputeString(const char *text);
    // Digests exactly `length` bytes, NULs included. Always true.
    bool ComputeBuffer(const unsigned char *buffer, int length);
    bool ComputeBuffer(const char *buffer, int length)
    {
        return ComputeBuffer(reinterpret_cast<const unsigned char *>(buffer), length);
    }

    // The 16 raw bytes, or null before the first computation.
    const unsigned char *GetDigest() const;
    // The 32 hexadecimal characters (NUL-terminated), or null before the first computation.
    const char *GetHexDigest() const;

private:
    bool m_valid = false;
    unsigned char m_digest[16] = {};
    char m_hex[33] = {};
    const void *m_input = nullptr;   // the caller's data of the last computation, borrowed
};
