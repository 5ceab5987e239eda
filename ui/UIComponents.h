// Registers the interface's components for templates: the panels, the interface root, the list
// widgets and the layout fixers, with the fields their templates set. Safe to call again.
#pragma once

namespace Zarn::UI {

void RegisterUIComponents();
// The slot widgets of ui/Slots.h and the idle-reward popup (called by RegisterUIComponents).
void RegisterSlotComponents();

} // namespace Zarn::UI
