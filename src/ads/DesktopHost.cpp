/*
 * Puts a DesktopUtils behind the class name that UtilsAndroid looks up, handing its ownership to
 * the bridge.
 */
#include "ads/DesktopHost.h"

#include <memory>
#include <string>

#include "ads/DeploySettings.h"
#include "ads/DesktopUtils.h"
#include "ads/UtilsAndroid.h"
#include "platform/services/HostBridge.h"

void InstallDesktopHost(engine::HostBridge& bridge, engine::Scene* scene) {
  bridge.Register(
      std::string(UtilsAndroid::JavaClassName),
      std::make_unique<DesktopUtils>(scene, DeploySettings::LoadFromAssets().pageBaseUrl));
}
