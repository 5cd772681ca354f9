# Theme, icons and the visual widgets.
target_sources(tolvanex_ui PRIVATE
    theme.h theme.cpp
    themecatalog.h themecatalog.cpp)
