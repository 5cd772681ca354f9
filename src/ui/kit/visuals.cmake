# Theme, icons and the visual widgets.
target_sources(tolvanex_ui PRIVATE
    style.h style.cpp
    focusring.h focusring.cpp
    theme.h theme.cpp
    themecatalog.h themecatalog.cpp
    icons.h icons.cpp
    glyphiconengine.h glyphiconengine.cpp
    flowlayout.h flowlayout.cpp
    glassmenu.h glassmenu.cpp
    slideindrawer.h slideindrawer.cpp
    speeddial.h speeddial.cpp
    typeaheadfield.h typeaheadfield.cpp
    easing.h
    huetint.h huetint.cpp
    glowingiconbutton.h glowingiconbutton.cpp
    scrollbutton.h scrollbutton.cpp)

include("${PROJECT_SOURCE_DIR}/cmake/IconFonts.cmake")
tolvanex_add_icon_fonts(tolvanex_ui)
