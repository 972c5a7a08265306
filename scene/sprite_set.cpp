/*
 * Allocates the scene's sprites and walks them in index order; when the allocation fails the
 * pointer is null and the walks do nothing.
 */
#include "scene/pattern_scene.h"
#include "scene/sprite.h"

#include <new>

void PatternScene::createSprites()
{
    sprites = new (std::nothrow) Sprite[kNbrSprites];
}

void PatternScene::initSprites()
{
    if (sprites == nullptr)
        return;
    for (int i = 0; i < kNbrSprites; ++i)
        sprites[i].init(*this, i);
}

void PatternScene::updateSprites()
{
    if (sprites == nullptr)
        return;
    // A sprite reborn here steps the drift, and the sprites after it already see the result.
    for (int i = 0; i < kNbrSprites; ++i)
        sprites[i].update(*this);
}

void PatternScene::drawSprites()
{
    if (sprites == nullptr)
        return;
    for (int i = 0; i < kNbrSprites; ++i)
        sprites[i].draw();
}
