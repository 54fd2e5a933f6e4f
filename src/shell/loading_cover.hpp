// What the main window shows from the moment it opens until the page has
// painted: the program's name and a word that it is on its way, in the page's
// own colours, so that the window is never an empty area.
#pragma once

#include <gtk/gtk.h>

namespace hakgeup {

// A new cover, not yet shown; needs gtk_init.
GtkWidget* loading_cover_new();

}  // namespace hakgeup
