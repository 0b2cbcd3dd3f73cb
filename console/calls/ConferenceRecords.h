#pragma once
#include "CallRules.h"

// Takes participant j out of a conference record's three lists alike.
inline void RemoveParticipantAt(ConfCallParticipant &record, int j)
{
    for (QStringList *list : {&record.Identities, &record.BackendIndexes, &record.States}) {
        if (j >= 0 && j < list->size())
            list->removeAt(j);
    }
}
