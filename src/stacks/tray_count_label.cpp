/*
 * Looks the label up in the scene anew on each call.
 */
#include "stacks/tray_count_label.h"

#include "platform/core/world.h"
#include "stacks/scene_search.h"

namespace bistro {

TrayCountLabel* TrayCountLabel::Find() { return FindInterface<TrayCountLabel>(world().scene); }

}  // namespace bistro
