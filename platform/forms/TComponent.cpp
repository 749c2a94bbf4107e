// SPDX-License-Identifier: GPL-3.0-or-later
#include "TComponent.h"

#include <algorithm>

// An owned component is destroyed by its owner or earlier through Free; both take it off the
// owner's list before calling BeforeDestruction and deleting it.
TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() { DestroyComponents(); }

void TComponent::DestroyComponents() {
  // Newest first, as owned components may refer to older ones.
  while (!components_.empty()) {
    std::unique_ptr<TComponent> last = std::move(components_.back());
    components_.pop_back();
    last->BeforeDestruction();
  }
}

void TComponent::Free() {
  if (!owner_) {
    BeforeDestruction();
    delete this;
    return;
  }
  auto& siblings = owner_->components_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& component) { return component.get() == this; });
  // Already off the list, so its destruction is under way: a Free called from BeforeDestruction
  // stops here instead of deleting twice.
  if (it == siblings.end()) return;
  std::unique_ptr<TComponent> self = std::move(*it);
  siblings.erase(it);
  self->BeforeDestruction();
}

TApplication* TComponent::Application() { return owner_ ? owner_->Application() : nullptr; }
