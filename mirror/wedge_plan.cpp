/*
 * Lays the wedges out in pairs, each pass turning by two wedge angles and holding a plain copy and
 * its mirrored neighbour, until nbrRef wedges are placed or the passes run out.
 */
#include "mirror/wedge_plan.h"

#include "mirror/mirror_state.h"

int WedgePlan::nbrCopies() const
{
    int total = 0;
    for (int p = 0; p < nbrPasses; ++p)
        total += passes[p].nbrCopies;
    return total;
}

void planWedges(const MirrorState& ms, WedgePlan& plan)
{
    const int n = ms.nbrRef;
    plan.isClipped = ms.isMirrored;
    plan.nbrPasses = 0;
    for (int i = 0; i < n && plan.nbrPasses < kMaxWedgePasses; i += 2) {
        WedgePass& pass = plan.passes[plan.nbrPasses++];
        pass.rotation = static_cast<float>(i * static_cast<double>(ms.angle));
        pass.nbrCopies = 0;
        if (i + 1 < n) {
            const bool isLast = i + 2 == n && ms.isPartial;
            pass.copies[pass.nbrCopies++] = {false, isLast ? PlanePair::Partial : PlanePair::Whole};
        }
        if (!ms.isMirrored)
            break;  // a single plain copy fills the screen
        // With an odd count the last pass has only this copy: 5 wedges give passes of 2, 2 and 1,
        // and the fifth takes the partial planes.
        const bool isLast = i + 1 == n && ms.isPartial;
        pass.copies[pass.nbrCopies++] = {true, isLast ? PlanePair::Partial : PlanePair::Whole};
    }
}
