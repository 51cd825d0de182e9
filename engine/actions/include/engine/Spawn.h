#pragma once
// Runs actions side by side; lasts as long as the longest of them.
#include <initializer_list>
#include <vector>

#include "engine/Action.h"

namespace engine {

class Spawn final : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    /// The arguments in order; a null argument ends the list.
    template <typename... Rest> static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> list{first, rest...};
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i]) {
                list.resize(i);
                break;
            }
        return create(list);
    }

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    Spawn() = default;

private:
    struct Entry {
        RefPtr<FiniteTimeAction> action;
        bool finished = false;
    };
    std::vector<Entry> _entries;
    bool _running = false;
};

} // namespace engine
