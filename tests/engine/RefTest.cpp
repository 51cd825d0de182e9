// A pointer that holds a reference: a new object is kept, the old one let go, and storing
// the object already held keeps it alive even when the slot held its only reference.
#include <engine/Ref.h>

#include <gtest/gtest.h>

namespace {

class Counted final : public engine::Ref {
public:
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }

private:
    int* deaths;
};

TEST(SetRetained, KeepsTheNewObjectAndLetsTheOldOneGo) {
    int deaths = 0;
    Counted* slot = nullptr;
    auto* first = new Counted(&deaths);
    engine::setRetained(slot, first);
    first->release(); // the slot holds the only reference now
    ASSERT_EQ(slot, first);
    EXPECT_EQ(first->getReferenceCount(), 1u);

    engine::setRetained(slot, first); // the same object again
    ASSERT_EQ(slot, first);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(first->getReferenceCount(), 1u);

    auto* second = new Counted(&deaths);
    engine::setRetained(slot, second);
    EXPECT_EQ(deaths, 1); // first went with its last reference
    EXPECT_EQ(slot, second);
    EXPECT_EQ(second->getReferenceCount(), 2u);

    engine::setRetained(slot, static_cast<Counted*>(nullptr));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
    EXPECT_EQ(deaths, 2);
}

} // namespace
