# What only the screen saver needs: its settings, their dialog, one run at
# a time and the full-screen window that input ends.
add_library(tamberlo_saver_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/saver_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/saver_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/saver_instance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/saver_screen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/saver_store.cpp)
target_link_libraries(tamberlo_saver_platform PUBLIC tamberlo_core comctl32 ole32 shell32 uuid)
