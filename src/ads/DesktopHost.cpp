#include "ads/DesktopHost.h"

#include <memory>
#include <string>

#include "ads/UtilsAndroid.h"
#include "platform/HostBridge.h"

void InstallDesktopHost(engine::HostBridge& bridge, engine::Scene* scene) {
  bridge.Register(std::string(UtilsAndroid::JavaClassName),
                  std::make_unique<engine::DesktopUtils>(scene));
}
