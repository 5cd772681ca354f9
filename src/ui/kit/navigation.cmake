target_sources(tolvanex_ui PRIVATE
    page.h page.cpp)
