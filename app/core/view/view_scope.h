#pragma once

#include <memory>

namespace rt {
class ProviderContainer;
}

namespace app {

class AppRouter;
class DialogHost;
class SnackBarHost;

// What the view tree reaches C++ state through: the provider container, the
// router and the two root hosts. The start-up creates one around its
// container before the root view loads and destroys it after the root view
// is gone (before the container); a test creates one around its own
// container. At most one exists at a time.
class ViewScope {
 public:
  explicit ViewScope(rt::ProviderContainer& container);
  ~ViewScope();
  ViewScope(const ViewScope&) = delete;
  ViewScope& operator=(const ViewScope&) = delete;

  // The scope that exists; throws std::logic_error when there is none.
  static ViewScope& current();
  static bool exists();

  rt::ProviderContainer& container() const { return container_; }
  AppRouter& router() const { return *router_; }
  DialogHost& dialogs() const { return *dialogs_; }
  SnackBarHost& snackBars() const { return *snackBars_; }

 private:
  rt::ProviderContainer& container_;
  std::unique_ptr<AppRouter> router_;
  std::unique_ptr<DialogHost> dialogs_;
  std::unique_ptr<SnackBarHost> snackBars_;
};

}  // namespace app
