#pragma once
// A desktop stand-in for a host application's helper class (registered under the class name
// the game calls):
//   openFacebook(pageId, pageName)  opens the social page in the browser
//   showToast(message)              a message over the game for two seconds
//   finishActivity()                quits
//   isAppInstalled(name)            whether a program of that name is on PATH
//   openApp(name)                   starts that program, without a shell
// Program names and page ids are limited to letters, digits, '.', '_' and '-'.
#include <string>
#include <string_view>

#include "platform/services/HostBridge.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

class DesktopUtils : public engine::HostClass {
 public:
  static constexpr double kToastSeconds = 2.0;

  // `scene` holds the toast's canvas (built on first use); without one the toast is logged.
  // `pageBaseUrl` is the social network's address that a page id is appended to.
  DesktopUtils(engine::Scene* scene, std::string pageBaseUrl)
      : scene_(scene), pageBaseUrl_(std::move(pageBaseUrl)) {}

  engine::HostResult CallStatic(std::string_view method, const engine::HostArgs& args) override;

  static bool ValidProgramName(std::string_view name);
  // Full path of an executable named so on PATH, or empty.
  static std::string FindOnPath(std::string_view name);
  // The social page's address, or empty when the id is not a plain page id.
  [[nodiscard]] std::string PageUrl(std::string_view pageId) const;

  [[nodiscard]] engine::SceneObject* toastObject() const { return toast_; }

 private:
  engine::HostResult ShowToast(std::string_view message);
  engine::Scene* scene_;
  std::string pageBaseUrl_;
  engine::SceneObject* toast_ = nullptr;
};
