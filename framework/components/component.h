#pragma once

#include <vector>

// The root of the component classes. A component may have an owner; an owner frees every
// component it owns when it is itself freed, or when told to.
class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::vector<TComponent*>& Components() const { return components_; }

  // Frees the owned components, the most recently added first.
  void DestroyComponents();

 protected:
  // Called by the owner just before it frees this component, while the component is still
  // whole: the last point at which the overrides of a derived class run.
  virtual void BeforeDestruction() {}

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};
