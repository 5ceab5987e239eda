// A component whose alpha an animation clip can drive: canvas groups, pictures and figures. The
// animator binds a clip's alpha curve to the one of an object that reaches furthest (a group
// fades the object and everything under it, a figure all of its shapes, a picture itself).
#pragma once

namespace Engine {

class AnimatedAlpha {
public:
    // Lower reaches further; on a tie the first component of the object takes the curve.
    enum class Reach { Subtree = 0, Figure = 1, Picture = 2 };

    virtual Reach alphaReach() const = 0;
    virtual void SetAnimatedAlpha(float alpha) = 0;

protected:
    ~AnimatedAlpha() = default;
};

} // namespace Engine
