// Told when the object pool hands an object out and takes it back. Implemented by components;
// the pool tells every component of the object that implements it, in order of adding.
#pragma once

namespace ThirdPart::Utility {

class IReusable {
public:
    virtual ~IReusable() = default;
    // The object was just taken from the pool: active and under its new parent.
    virtual void OnSpawn() = 0;
    // The object is being given back; it is made inactive right after.
    virtual void OnUnSpawn() = 0;

protected:
    IReusable() = default;
    IReusable(const IReusable&) = default;
    IReusable& operator=(const IReusable&) = default;
};

} // namespace ThirdPart::Utility
