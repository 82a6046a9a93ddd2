/*
 * Forwards the component's two page fields to the host bridge.
 */
#include "ads/Open.h"

#include "ads/UtilsAndroid.h"

engine::HostResult Open::OpenPage() const { return UtilsAndroid::OpenFacebook(pageId, pageName); }
