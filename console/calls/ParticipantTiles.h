#pragma once
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"

#include <QIcon>
#include <QList>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>

// The participant tiles of a call page, cell by cell, row by row.
inline QList<ConferenceParticipantWidget *> TilesOf(const CallPage *page)
{
    QList<ConferenceParticipantWidget *> tiles;
    const QTableWidget *table = page ? page->m_pParticipantsTable : nullptr;
    for (int r = 0; table && r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (auto *tile = dynamic_cast<ConferenceParticipantWidget *>(table->cellWidget(r, c)))
                tiles << tile;
        }
    }
    return tiles;
}

// A tile's participant is heard (on air) until its speaker is switched off;
// the flag is the tile's property "OnAir".
inline bool TileOnAir(const ConferenceParticipantWidget *tile)
{
    const QVariant v = tile->property("OnAir");
    return !v.isValid() || v.toBool();
}

inline void SetTileOnAir(ConferenceParticipantWidget *tile, bool heard)
{
    tile->setProperty("OnAir", heard);
    QToolButton *speaker = tile->GetSpeakerButton();
    speaker->setIcon(QIcon(heard ? QStringLiteral(":/ORVI/Images/speakerIcon.png")
                                 : QStringLiteral(":/ORVI/Images/speakerMuteIcon.png")));
    speaker->setToolTip(heard ? QStringLiteral("Mute") : QStringLiteral("Unmute"));
}
