// The seven rosettes. Each is painted back to front: enamel ground,
// then rings of motifs, then the stones at the centre.
#include "tools/make_images/motifs.h"
#include "tools/make_images/ornaments.h"

namespace {

const Rgb kPearl = hexColour(0xf2ecdc);

// The ground goes first in every design: it fills the whole disc and replaces height and material,
// so it would wipe out anything painted before it.
void ground(Canvas& c, Rgb colour, double tone) { enamel(c, c.r() - 1, colour, tone); }

// Small, order 12: rubies and emeralds.
void rubyRose(Canvas& c)
{
    Vec2 p = c.p;
    ground(c, hexColour(0x3c0010), wavesTone(p, 160, 12, 2.0));
    bezel(c, 0.045, 60);
    enamelBand(c, 0.8, 0.905, hexColour(0x7a0818), basketTone(p, 24, 60));
    goldRing(c, 0.8, 0.011);
    goldRing(c, 0.905, 0.011);
    // The radius is the middle of the band from 0.8 to 0.905, which leaves equal room to both gold
    // rings.
    gemRing(c, 24, 0.5, 0.8525, 0.026, hexColour(0x12b45a));
    // Half a repeat is 15 degrees at order 12, so the green petals show between the red ones,
    // which are painted next and overlap them.
    petalRing(c, {12, 0.5, 0.36, 0.72, 0.07, hexColour(0x03472a), hexColour(0x1fb86a), hexColour(0xa8f5c8), 0.011},
              wavesTone(p, 120, 12, 1));
    petalRing(c, {12, 0, 0.21, 0.79, 0.12, hexColour(0x8a0018), hexColour(0xff2e4e), hexColour(0xffb0c2), 0.014},
              wavesTone(p, 140, 0, 0));
    // The ring and the star cover the inner ends of the petals, which start at 0.21, so both have
    // to follow them.
    goldRing(c, 0.215, 0.012);
    starGem(c, 8, 0, 0.2, 0.11, hexColour(0xff1030));
    cabochon(c, p, {0, 0}, 0.05, kPearl, false);
}

// Small, order 8: sapphire, turquoise and pearls.
void sapphireStar(Canvas& c)
{
    Vec2 p = c.p;
    ground(c, hexColour(0x0a1a5a), spiralTone(p, 48, 30));
    bezel(c, 0.04, 48);
    goldRing(c, 0.84, 0.009);
    // The pearls reach from 0.859 to 0.911 and just fit between the ring at 0.84 and the bezel,
    // whose enamel starts at 0.912.
    gemRing(c, 32, 0, 0.885, 0.026, kPearl, false);
    scallops(c, 16, 0.5, 0.755, 0.07, hexColour(0x10a8bc), 0.011, wavesTone(p, 150, 0, 0));
    circleFlower(c, 8, 0, 0.38, 0.26, hexColour(0x1a44d8), hexColour(0x8cc4ff), 0.011, spiralTone(p, 40, -60));
    // Neighbouring circles of the flower cross at about 0.567 on the line between them. Half a
    // repeat of phase puts these gems on that line, where they cover the crossings.
    gemRing(c, 8, 0.5, 0.6, 0.04, hexColour(0xe4f2ff));
    goldRing(c, 0.25, 0.011);
    starGem(c, 8, 0.5, 0.24, 0.13, hexColour(0x3c8cff));
    // Being gold wire, the bead adds its dome to the height of the star below, where a cabochon
    // would replace it.
    goldBead(c, p, {0, 0}, 0.05);
}

// Small, order 6: emerald flower with amethysts.
void emeraldFlower(Canvas& c)
{
    Vec2 p = c.p;
    ground(c, hexColour(0x022a18), wavesTone(p, 150, 6, 3));
    bezel(c, 0.045, 54);
    enamelBand(c, 0.78, 0.88, hexColour(0x2e9c5c), spiralTone(p, 120, 0));
    zigzag(c, 36, 0, 0.88, 0.78, 0.009);
    // Gems and zigzag share order and phase, so one gem sits in each tooth.
    gemRing(c, 36, 0, 0.815, 0.017, hexColour(0xa040f0));
    goldRing(c, 0.78, 0.01);
    goldRing(c, 0.88, 0.01);
    gemRing(c, 6, 0.5, 0.695, 0.045, hexColour(0xa040f0));
    // Six centres at radius 0.4 are also 0.4 apart, less than the circles' diameter of 0.58, so
    // neighbours overlap and the second colour shows.
    circleFlower(c, 6, 0, 0.4, 0.29, hexColour(0x0e9a4c), hexColour(0xa45ae8), 0.012, spiralTone(p, 36, 50));
    starGem(c, 6, 0.5, 0.2, 0.1, hexColour(0x30ff90));
    cabochon(c, p, {0, 0}, 0.05, hexColour(0xa040f0));
}

// Small, orders 5 and 10: amethyst and rose.
void amethystStar(Canvas& c)
{
    Vec2 p = c.p;
    ground(c, hexColour(0x26083a), spiralTone(p, 30, -40));
    bezel(c, 0.045, 50);
    enamelBand(c, 0.74, 0.88, hexColour(0xe0d4f4), spiralTone(p, 120, 0));
    goldRing(c, 0.74, 0.01);
    goldRing(c, 0.88, 0.01);
    gemRing(c, 20, 0, 0.81, 0.03, hexColour(0xff4fa0));
    // Half a repeat at order 20 is 9 degrees, which sets the beads midway between the gems.
    beadRing(c, 20, 0.5, 0.81, 0.016);
    petalRing(c, {10, 0.5, 0.3, 0.72, 0.1, hexColour(0x5a1090), hexColour(0xd070ff), hexColour(0xffd0f0), 0.012},
              wavesTone(p, 140, 10, 1.5));
    // The five broad petals stand 72 degrees apart and the ten narrow ones at 18, 54, 90 and so
    // on, so a narrow petal shows 18 degrees to either side of a broad one.
    petalRing(c, {5, 0, 0.2, 0.72, 0.19, hexColour(0x90103a), hexColour(0xff5a9a), hexColour(0xffe0f0), 0.014},
              spiralTone(p, 60, 0));
    starGem(c, 5, 0, 0.25, 0.11, hexColour(0xb040ff));
    cabochon(c, p, {0, 0}, 0.05, hexColour(0xffc020));
}

// Large, orders 16 and 32: a rose window in blue, crimson and gold.
void roseWindow(Canvas& c)
{
    Vec2 p = c.p;
    ground(c, hexColour(0x06103a), basketTone(p, 64, 90));
    bezel(c, 0.03, 96);
    enamelBand(c, 0.86, 0.93, hexColour(0x8a0820), wavesTone(p, 420, 32, 2));
    goldRing(c, 0.86, 0.006);
    goldRing(c, 0.93, 0.006);
    gemRing(c, 32, 0, 0.895, 0.02, kPearl, false);
    // These lie half a repeat, 11.25 degrees, from the blue petals and go first, so that only the
    // parts between the blue ones stay visible.
    petalRing(c, {16, 0.5, 0.68, 0.845, 0.04, hexColour(0x03472a), hexColour(0x1fb86a), hexColour(0xa8f5c8), 0.006},
              wavesTone(p, 300, 0, 0));
    petalRing(c, {16, 0, 0.62, 0.855, 0.075, hexColour(0x0c2aa0), hexColour(0x4a90ff), hexColour(0xff2040), 0.008},
              spiralTone(p, 96, 200));
    goldRing(c, 0.615, 0.008);
    beadRing(c, 64, 0, 0.59, 0.009);
    enamelBand(c, 0.38, 0.57, hexColour(0x0a1a60), wavesTone(p, 380, 16, 3));
    scallops(c, 16, 0.5, 0.5, 0.062, hexColour(0x9a0a24), 0.007, spiralTone(p, 80, 0));
    // Order, phase and radius equal those of the scallops, so each gem sits at the centre of a
    // lobe; change them together.
    gemRing(c, 16, 0.5, 0.5, 0.026, hexColour(0xffc030));
    zigzag(c, 32, 0, 0.565, 0.535, 0.0035);
    zigzag(c, 32, 0.5, 0.425, 0.395, 0.0035);
    gemRing(c, 16, 0, 0.48, 0.016, hexColour(0xf4f8ff));
    goldRing(c, 0.38, 0.008);
    petalRing(c, {16, 0, 0.13, 0.37, 0.05, hexColour(0x6a7cd0), hexColour(0xf0f4ff), hexColour(0x80c0ff), 0.006},
              wavesTone(p, 360, 0, 0));
    // The star's tips reach 0.15 and cover the petals' inner ends at 0.13.
    starGem(c, 8, 0, 0.15, 0.085, hexColour(0xff1838));
    cabochon(c, p, {0, 0}, 0.04, hexColour(0xf4f8ff));
}

// Large, orders 24 and 12: peacock feathers and leaves.
void peacock(Canvas& c)
{
    Vec2 p = c.p;
    ground(c, hexColour(0x021e22), wavesTone(p, 300, 24, 4));
    bezel(c, 0.03, 120);
    petalRing(c, {24, 0, 0.69, 0.93, 0.075, hexColour(0x0a6a70), hexColour(0x18d0b0), hexColour(0x1020a0), 0.007},
              spiralTone(p, 144, 0));
    gemRing(c, 24, 0, 0.8, 0.02, hexColour(0x2850ff));
    // Half a repeat of phase puts the beads in the gaps between the feather tips.
    beadRing(c, 24, 0.5, 0.915, 0.012);
    goldRing(c, 0.68, 0.007);
    enamelBand(c, 0.56, 0.68, hexColour(0x0b7a3a), spiralTone(p, 72, 80));
    // The tips and notches lie on the band's two borders. The ring at 0.56 follows and covers the
    // inner corners.
    zigzag(c, 24, 0.5, 0.68, 0.56, 0.006);
    gemRing(c, 24, 0, 0.595, 0.014, hexColour(0xffc840));
    goldRing(c, 0.56, 0.007);
    petalRing(c, {12, 0.5, 0.3, 0.52, 0.05, hexColour(0x08707a), hexColour(0x30e8e0), hexColour(0xe0fff8), 0.006},
              wavesTone(p, 320, 0, 0));
    petalRing(c, {12, 0, 0.2, 0.55, 0.09, hexColour(0x0a5a20), hexColour(0x64e060), hexColour(0xe0ffb0), 0.008},
              wavesTone(p, 260, 12, 1));
    starGem(c, 12, 0, 0.2, 0.12, hexColour(0x30e0e0));
    cabochon(c, p, {0, 0}, 0.06, hexColour(0x18c060));
}

// Large, orders 18 and 9: a sunburst of flames, garnets and topaz.
void sunburst(Canvas& c)
{
    Vec2 p = c.p;
    ground(c, hexColour(0x4a0a06), spiralTone(p, 144, 0));
    bezel(c, 0.03, 108);
    // The tone is the same as the ground's, so the straight rays run on unbroken across the band's
    // edge.
    enamelBand(c, 0.86, 0.94, hexColour(0x6a1004), spiralTone(p, 144, 0));
    // Lobes of 0.04 round 0.9 span 0.86 to 0.94, exactly the band's width.
    scallops(c, 36, 0, 0.9, 0.04, hexColour(0xe05a0a), 0.005, wavesTone(p, 500, 0, 0));
    gemRing(c, 36, 0, 0.9, 0.014, hexColour(0xb00a28));
    spokes(c, 36, 0, 0.86, 0.94, 0.0035);
    goldRing(c, 0.86, 0.007);
    petalRing(c, {18, 0, 0.4, 0.85, 0.085, hexColour(0xc01008), hexColour(0xffa010), hexColour(0xffd23c), 0.007},
              wavesTone(p, 300, 18, 1));
    // At order 9 a repeat is 40 degrees, so phases 0.25 and 0.75 put the two colours at 10 and 30
    // degrees. They alternate in the gaps between the 18 petals, which stand 20 degrees apart.
    gemRing(c, 9, 0.25, 0.78, 0.034, hexColour(0xa00830));
    gemRing(c, 9, 0.75, 0.78, 0.034, hexColour(0xffc040));
    goldRing(c, 0.4, 0.008);
    enamelBand(c, 0.28, 0.4, hexColour(0xfff0dc), wavesTone(p, 400, 18, 2));
    beadRing(c, 36, 0, 0.34, 0.012);
    goldRing(c, 0.28, 0.008);
    enamelBand(c, 0, 0.28, hexColour(0x8a0a10), spiralTone(p, 90, 0));
    starGem(c, 9, 0, 0.27, 0.14, hexColour(0xffb000));
    cabochon(c, p, {0, 0}, 0.07, hexColour(0xe01020));
}

// renderOrnaments pairs this table with kPlaces by index, so the four small designs must come
// first and the three large ones last. It calls them from several threads and three times per
// sample, so a design may depend on nothing but its Canvas.
const Design kDesigns[7] = {rubyRose, sapphireStar, emeraldFlower, amethystStar, roseWindow, peacock, sunburst};

}  // namespace

const Design* rosetteDesigns() { return kDesigns; }
