// Cached lookups: each kind of registry item is found in its own table, the registry is asked
// once, and a failed lookup leaves the pointer null so that a later use asks again.
#include "framework/Cached.h"

#include "framework/Architecture.h"
#include "framework/MisuseError.h"
#include "framework/Roles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Framework::MisuseError;

class Store : public Framework::IUtility {};
class IWallet : public Framework::IModel {};
class Wallet final : public IWallet {};
class IShop : public Framework::ISystem {};
class Shop final : public IShop {};
class IRadio : public Framework::ISystem {};
class Radio final : public IRadio {};

class Registry : public Framework::Architecture<Registry> {
    friend class Framework::Architecture<Registry>;

public:
    void AddRadio() { RegisterSystem<IRadio>(std::make_unique<Radio>()); }

protected:
    void Init() override {
        RegisterUtility<Store>(std::make_unique<Store>());
        RegisterModel<IWallet>(std::make_unique<Wallet>());
        RegisterSystem<IShop>(std::make_unique<Shop>());
    }
};

// A controller that counts how often it hands out its registry.
class Counter : public Framework::IController {
public:
    Framework::ArchitectureBase& GetArchitecture() const override {
        ++asked;
        return Registry::Interface();
    }
    mutable int asked = 0;
};

class CachedTest : public ::testing::Test {
protected:
    void TearDown() override { Registry::ResetForTests(); }
};

TEST_F(CachedTest, EachKindIsFoundInItsOwnTable) {
    Registry& registry = Registry::Interface();
    Store* store = nullptr;
    IWallet* wallet = nullptr;
    IShop* shop = nullptr;
    EXPECT_EQ(&Framework::Cached(store, registry), &registry.GetUtility<Store>());
    EXPECT_EQ(&Framework::Cached(wallet, registry), &registry.GetModel<IWallet>());
    EXPECT_EQ(&Framework::Cached(shop, registry), &registry.GetSystem<IShop>());
    EXPECT_EQ(store, &registry.GetUtility<Store>());
    EXPECT_EQ(wallet, &registry.GetModel<IWallet>());
    EXPECT_EQ(shop, &registry.GetSystem<IShop>());
}

TEST_F(CachedTest, TheOwnersRegistryIsAskedOnlyOnFirstUse) {
    const Counter owner;
    IWallet* wallet = nullptr;
    IWallet& first = Framework::Cached(wallet, owner);
    IWallet& second = Framework::Cached(wallet, owner);
    EXPECT_EQ(&first, &Registry::Interface().GetModel<IWallet>());
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(owner.asked, 1);
}

TEST_F(CachedTest, AFailedLookupThrowsAndAsksAgainNextTime) {
    const Counter owner;
    IRadio* radio = nullptr;
    EXPECT_THROW(Framework::Cached(radio, owner), MisuseError);
    EXPECT_EQ(radio, nullptr);

    Registry::Interface().AddRadio();
    EXPECT_EQ(&Framework::Cached(radio, owner), &Registry::Interface().GetSystem<IRadio>());
    EXPECT_EQ(owner.asked, 2);
}

} // namespace
