#pragma once
// Opens the social page set on the component, for a control of the scene to call.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/HostBridge.h"

class Open : public engine::Component {
 public:
  std::string pageId;    // scene
  std::string pageName;  // scene

  engine::HostResult OpenPage() const;
};
