// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

class TApplication;

using TObject = class TComponent;

// Anything that can own other components. An owner destroys what it owns; a component freed
// earlier leaves its owner first, so nothing is destroyed twice.
class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  std::string Name;

  // Creates a component owned by this one.
  template <typename T, typename... Args>
  T* Create(Args&&... args) {
    auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
    T* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
  }

  // Destroys this component now, through its owner.
  void Free();

  // The application at the root of the ownership chain, or null.
  virtual TApplication* Application();

 protected:
  // Runs before any destructor, while every derived part is still alive: the place for
  // handlers that must see the whole object (a form's OnDestroy).
  virtual void BeforeDestruction() {}
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<std::unique_ptr<TComponent>> components_;
};
