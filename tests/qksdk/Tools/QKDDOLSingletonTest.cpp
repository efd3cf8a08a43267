// The behaviour singleton on "DDOL": found or made, reused, and made again once its
// object is gone.
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "platform/kestle/GameObject.h"
#include "qksdk/Tools/QKDDOLSingleton.h"

using QKSDK::Tools::QKDDOLSingleton;

namespace {

// The type passes itself to the base, so Instance() returns a Manager. value tells one object from
// another.
struct Manager : QKDDOLSingleton<Manager> {
    int value = 0;
};

struct QKDDOLSingletonTest : sdktest::SdkTest {};

TEST_F(QKDDOLSingletonTest, LivesOnDdolAndComesBackAfterItsObjectIsDestroyed) {
    Manager& m = Manager::Instance();
    m.value = 5;
    kestle::GameObject* ddol = kestle::GameObject::find("DDOL");
    ASSERT_NE(ddol, nullptr);
    EXPECT_EQ(ddol->getComponent<Manager>(), &m);
    EXPECT_EQ(&Manager::Instance(), &m);

    // Takes effect at once, without a frame in between. From here on m refers to a destroyed
    // object and must not be used.
    kestle::destroyImmediate(ddol);
    EXPECT_FALSE(Manager::HasInstance());
    Manager& again = Manager::Instance();
    // 0 and not 5: this is a new object, not the old one found again.
    EXPECT_EQ(again.value, 0);
    EXPECT_NE(kestle::GameObject::find("DDOL"), nullptr);
}

TEST_F(QKDDOLSingletonTest, ExistingDdolObjectIsReused) {
    auto* ddol = kestle::GameObject::create("DDOL");
    // Attached by hand before the first Instance() call, which must find this component and not
    // add a second.
    auto* existing = ddol->addComponent<Manager>();
    existing->value = 9;
    EXPECT_EQ(&Manager::Instance(), existing);
}

} // namespace
