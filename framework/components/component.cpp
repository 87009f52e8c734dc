/*
 * Keeps an owner's list and each component's owner pointer in step, so that a component freed
 * directly leaves the list, and one freed by its owner shortens the list that DestroyComponents
 * loops over.
 */
#include "components/component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Each owned component removes itself from the list while it is freed.
  while (!components_.empty()) {
    // Read afresh each round, since freeing one component may change the list.
    TComponent* component = components_.back();
    component->BeforeDestruction();
    delete component;
  }
}

void TComponent::InsertComponent(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
  components_.erase(std::remove(components_.begin(), components_.end(), component),
                    components_.end());
  component->owner_ = nullptr;
}
