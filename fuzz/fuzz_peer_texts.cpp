// Texts from other consoles: the field form ("CALL_END*id*conference") and the
// marker form ("J?U?X?KIND$*@field..."), as the receiver splits them; and the
// manager's restore request.

#include "FuzzSupport.h"

#include "LanMessageChannel.h"
#include "ManagerLinkThreads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    ParseRestoreRequest(FuzzBytes(data, size));
    // Received texts are Latin-1, cut at their first NUL and at 1000 bytes.
    QByteArray bytes = FuzzBytes(data, size).left(CLanMessageChannel::MaxText);
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString text = QString::fromLatin1(bytes);

    const QStringList fields = PeerMessage::Fields(text);
    FUZZ_EXPECT(!fields.isEmpty() && fields.join(PeerMessage::FieldSeparator) == text);
    if (fields.size() == 2 && fields[0] == PeerMessage::CallEndKind)
        FUZZ_EXPECT(PeerMessage::CallEnd(fields[1]) == text);
    if (fields.size() == 3 && fields[0] == PeerMessage::CallEndKind)
        FUZZ_EXPECT(PeerMessage::ConferenceCallEnd(fields[1], fields[2]) == text);
    if (text.startsWith(PeerMessage::Marker)) {
        const QStringList marked = text.mid(int(qstrlen(PeerMessage::Marker))).split(PeerMessage::MarkerFieldSeparator);
        FUZZ_EXPECT(PeerMessage::Marked(marked[0], marked.mid(1)) == text);
    }
    return 0;
}
