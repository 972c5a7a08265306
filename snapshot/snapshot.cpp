// Placeholder until the PNG writer lands.
#include "snapshot/snapshot.h"

#include <cstdio>

int snapshotCounter = 0;

void writeSnapshot(const MirrorState&)
{
    ++snapshotCounter;
}
