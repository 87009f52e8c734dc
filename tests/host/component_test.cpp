#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/component.h"

namespace {

// A component that writes down the steps of its end. Freeing one twice, or one that is gone,
// is caught by the address sanitizer.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, std::string name, std::vector<std::string>& steps)
      : TComponent(owner), name_(std::move(name)), steps_(steps) {}
  ~Probe() override { steps_.push_back(name_ + " freed"); }

 protected:
  void BeforeDestruction() override { steps_.push_back(name_ + " about to be freed"); }

 private:
  std::string name_;
  std::vector<std::string>& steps_;
};

TEST(ComponentOwnership, AnOwnerFreesWhatItOwnsOnceTheNewestFirst) {
  std::vector<std::string> steps;
  {
    TComponent owner(nullptr);
    auto* first = new Probe(&owner, "first", steps);
    new Probe(first, "grandchild", steps);
    new Probe(&owner, "second", steps);
    EXPECT_EQ(owner.Components().size(), 2u);
  }
  // A component's own destructor runs before it frees what it owns in turn.
  EXPECT_EQ(steps, (std::vector<std::string>{"second about to be freed", "second freed",
                                             "first about to be freed", "first freed",
                                             "grandchild about to be freed", "grandchild freed"}));
}

TEST(ComponentOwnership, AComponentFreedByHandLeavesItsOwner) {
  std::vector<std::string> steps;
  TComponent owner(nullptr);
  auto* kept = new Probe(&owner, "kept", steps);
  delete new Probe(&owner, "freed by hand", steps);
  EXPECT_EQ(owner.Components(), (std::vector<TComponent*>{kept}));

  owner.DestroyComponents();
  EXPECT_TRUE(owner.Components().empty());
  EXPECT_EQ(steps, (std::vector<std::string>{"freed by hand freed", "kept about to be freed",
                                             "kept freed"}));
}

}  // namespace
