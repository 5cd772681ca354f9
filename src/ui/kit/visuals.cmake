# Theme, icons and the visual widgets.
